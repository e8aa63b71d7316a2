// The registration rows check against the far end's real shell: a record the check accepts,
// uploaded line by line as the send page does, leaves exactly one file cv7registration.<serial>
// holding the 21 rows and nothing else; a record it refuses holds a byte the here-document
// would not keep as plain text.
//
// The input's lines are the record: the first the serial number, the next the other rows in
// the order of the key table (missing ones empty). A value never holds a line feed that way;
// the other control bytes stand for it. Values are kept to 200 bytes, well inside what a
// terminal line and a file name can take.
#include "fuzz/FuzzSupport.h"

#include "model/RegistrationRowCheck.h"
#include "sim/SandboxShell.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

constexpr size_t kMaxValue = 200;
constexpr const char* kPrompt = "(corvreg 1) ";

RegistrationRecord RecordOf(std::string_view text)
{
    RegistrationRecord record;
    for (size_t row = 0; row < kRegistrationFieldCount && !text.empty(); ++row) {
        size_t end = std::min(text.find('\n'), text.size());
        record[row] = std::string(text.substr(0, std::min(end, kMaxValue)));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return record;
}

// What the check must refuse, said independently of it.
bool IsUnsafeRowByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F || byte == '$' || byte == '`' || byte == '\\';
}

bool IsNameByte(unsigned char byte)
{
    return std::isalnum(byte) || byte == '-' || byte == '_' || byte == '.';
}

bool HoldsUnsafeRowByte(const RegistrationRecord& record)
{
    for (const std::string& value : record.fields)
        for (char c : value)
            if (IsUnsafeRowByte(static_cast<unsigned char>(c)))
                return true;
    return false;
}

// One shell for the whole run: starting one per input would cost more than the upload itself.
// Its folder is emptied before each upload.
SandboxShell& Shell()
{
    static std::unique_ptr<SandboxShell> shell;
    if (!shell || !shell->IsRunning()) {
        SandboxShellOptions options;
        options.prompt = kPrompt;
        options.parentDir = FuzzFolder();
        options.settleMs = 2;
        shell = std::make_unique<SandboxShell>(options);
        FUZZ_CHECK(shell->Start(), "the sandbox shell did not start");
    }
    return *shell;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void Upload(SandboxShell& shell, const RegistrationRecord& record)
{
    shell.TakeOutput();
    FUZZ_CHECK(shell.Write(RegistrationRowCheck::CreateFileCommand(record[kRegistrationSerialNumber]) + "\r"),
               "the shell took no command");
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        FUZZ_CHECK(shell.Write(RegistrationRowCheck::RowLine(row, record[row]) + "\r"), "the shell took no row");
    FUZZ_CHECK(shell.Write(std::string(RegistrationRowCheck::kEndMarker) + "\r"), "the shell took no end marker");
    // The prompt is back once the file is complete and the here-document has ended.
    std::string said;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!EndsWith(said += shell.TakeOutput(), kPrompt)) {
        FUZZ_CHECK(shell.IsRunning(), "the shell ended during the upload");
        FUZZ_CHECK(std::chrono::steady_clock::now() < deadline, "the here-document did not end");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RegistrationRecord record = RecordOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string& serial = record[kRegistrationSerialNumber];
    switch (RegistrationRowCheck::Check(record)) {
    case RegistrationRowCheck::Result::SerialNumberRefused:
        FUZZ_CHECK(serial.empty()
                       || std::any_of(serial.begin(), serial.end(),
                                      [](char c) { return !IsNameByte(static_cast<unsigned char>(c)); }),
                   "a plain serial number was refused: " + serial);
        return 0;
    case RegistrationRowCheck::Result::RowRefused:
        FUZZ_CHECK(HoldsUnsafeRowByte(record), "a record of plain rows was refused");
        return 0;
    case RegistrationRowCheck::Result::Accepted:
        break;
    }

    SandboxShell& shell = Shell();
    namespace fs = std::filesystem;
    const fs::path folder = shell.Directory();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    Upload(shell, record);

    std::string expected;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        expected += RegistrationRowCheck::RowLine(row, record[row]) + "\n";
    const std::string name = "cv7registration." + serial;
    int entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        ++entries;
        FUZZ_CHECK(entry.path().filename() == name, "the upload made " + entry.path().filename().string());
    }
    FUZZ_CHECK(entries == 1, "the upload left no file " + name);
    FUZZ_CHECK(fs::is_regular_file(folder / name), name + " is no plain file");
    const std::string written = ReadFuzzFile((folder / name).string());
    FUZZ_CHECK(written == expected, name + " does not hold the 21 rows:\n" + written);
    return 0;
}
