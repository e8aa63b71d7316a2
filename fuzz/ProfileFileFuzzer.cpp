// The profile reader and writer: a key set, written and read back, has its value, and every other
// key of the file reads as it did before.
#include "fuzz/FuzzSupport.h"

#include "platform/files/ProfileFile.h"
#include "platform/os/LastError.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <strings.h>

namespace {

// A name the writer can hold: letters, digits and underscores (a name with "=", "]" or line
// breaks is no name in this format).
std::string Name(FuzzedDataProvider& input)
{
    std::string name;
    for (char c : input.ConsumeRandomLengthString(12))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            name += c;
    return name.empty() ? "Key" : name;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

struct Probe {
    std::string section, key;
    bool found = false;
    std::string value;
};

// Every (section, key) the file's lines look like they hold; what Find makes of each is
// compared, so a probe that is no key does no harm.
std::vector<Probe> ProbesOf(const std::string& text)
{
    std::vector<Probe> probes;
    std::string section;
    size_t start = 0;
    while (start < text.size() && probes.size() < 200) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos)
            section = Trimmed(line.substr(1, line.find(']') - 1));
        else if (size_t equals = line.find('='); equals != std::string::npos)
            probes.push_back({section, Trimmed(line.substr(0, equals))});
    }
    // Names with a NUL or other control byte are not names a caller passes.
    std::erase_if(probes, [](const Probe& p) {
        for (char c : p.section + p.key)
            if (static_cast<unsigned char>(c) < 0x20)
                return true;
        return false;
    });
    return probes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string section = Name(input);
    const std::string key = Name(input);
    const std::string value = input.ConsumeRandomLengthString(300);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const std::string path = WriteFuzzFile("profile.ini", text);

    ProfileFile profile;
    if (!profile.Load(path)) {
        FUZZ_CHECK(GetLastError() == EFBIG,
                   "a regular file was refused: " + SystemErrorText(GetLastError()));
        FUZZ_CHECK(profile.Text().empty(), "a refused file left lines");
        return 0;
    }
    std::vector<Probe> probes = ProbesOf(text);
    for (Probe& probe : probes)
        probe.found = profile.Find(probe.section, probe.key, probe.value);

    profile.SetString(section, key, value);
    FUZZ_CHECK(profile.Save(path), "saving failed: " + SystemErrorText(GetLastError()));
    ProfileFile reread;
    FUZZ_CHECK(reread.Load(path), "the saved file is not read back");
    FUZZ_CHECK(reread.Text() == profile.Text(), "the file read back differs from what was written");

    std::string got;
    FUZZ_CHECK(reread.Find(section, key, got), "the key set is missing: [" + section + "] " + key);
    std::string written = ProfileFile::OnOneLine(value);
    bool plain = Trimmed(written) == written &&
                 !(written.size() >= 2 && (written.front() == '"' || written.front() == '\'') &&
                   written.back() == written.front());
    if (plain) {
        FUZZ_CHECK(got == written, "the value read back differs: '" + got + "' for '" + written + "'");
    }
    for (const Probe& probe : probes) {
        if (strcasecmp(probe.section.c_str(), section.c_str()) == 0 && strcasecmp(probe.key.c_str(), key.c_str()) == 0)
            continue;
        std::string now;
        bool found = reread.Find(probe.section, probe.key, now);
        FUZZ_CHECK(found == probe.found && (!found || now == probe.value),
                   "another key changed: [" + probe.section + "] " + probe.key);
    }
    return 0;
}
