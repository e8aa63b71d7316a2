// The restore of a configuration file: the line named in error is a line of the file and every
// line before it is accepted; a file restored whole, saved again and read back gives the very
// same file.
#include "fuzz/FuzzSupport.h"

#include "model/ConfigurationFile.h"
#include "model/RegisterCache.h"

using Outcome = ConfigurationFile::Outcome;

namespace {

std::string Restored(const std::string& name, RegisterCache& scratch)
{
    int error = 0;
    std::string path = FuzzFolder() + "/" + name;
    FUZZ_CHECK(ConfigurationFile::Save(path, scratch, error) == Outcome::Done, "saving a restored file failed");
    return ReadFuzzFile(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteFuzzFile("restore.cfg", text);
    RegisterCache scratch;
    long line = -1;
    int error = 0;
    Outcome outcome = ConfigurationFile::Load(path, scratch, line, error);
    if (size > ConfigurationFile::kMaxBytes) {
        FUZZ_CHECK(outcome == Outcome::CannotRead, "an oversized file was not refused");
        return 0;
    }
    if (outcome == Outcome::LineInError) {
        FUZZ_CHECK(line >= 1 && line <= std::max(1L, LineCount(text)),
                   "error at line " + std::to_string(line) + " of " + std::to_string(LineCount(text)));
        if (line > 1) {
            RegisterCache before;
            long beforeLine = 0;
            std::string prefix = WriteFuzzFile("prefix.cfg", FirstLines(text, line - 1));
            FUZZ_CHECK(ConfigurationFile::Load(prefix, before, beforeLine, error) == Outcome::Done,
                       "the lines before line " + std::to_string(line) + " are not accepted on their own");
        }
        return 0;
    }
    FUZZ_CHECK(outcome == Outcome::Done, "a regular file in bounds gave neither Done nor a line in error");
    FUZZ_CHECK(text.starts_with(ConfigurationFile::kHeader), "a file without the header was restored");

    // What was restored, saved and read back, saves to the same bytes again.
    std::string first = Restored("first.cfg", scratch);
    RegisterCache again;
    Outcome reread = ConfigurationFile::Load(FuzzFolder() + "/first.cfg", again, line, error);
    FUZZ_CHECK(reread == Outcome::Done, "a saved file is not restored (line " + std::to_string(line) + ")");
    FUZZ_CHECK(Restored("second.cfg", again) == first, "a restored file saved and read back differs");
    return 0;
}
