// The router device's configuration-file lines: one "name=value" line per saved register, and
// the check of such lines into a scratch device whose values are then written back.
#include "model/RouterDevice.h"

#include "platform/window/ErrorReporter.h"
#include "platform/window/Desktop.h"
#include "model/RegisterValue.h"
#include "platform/files/ProfileFile.h"
#include "platform/os/TextFormat.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

// The limits a file value is checked against. S50 and S71 hold the decoded switch type and
// operating mode, so their file values are those codes rather than raw register values.
void FileLimits(int index, uint32_t& minimum, uint32_t& maximum)
{
    minimum = RegisterTable[index].minimum;
    maximum = RegisterTable[index].maximum;
    if (index == kSwitchTypeRow) {
        minimum = 0;
        maximum = uint32_t(std::size(SwitchTypeTable) - 1);
    } else if (index == kOperatingModeRow) {
        minimum = 0;
        maximum = uint32_t(std::size(OperatingModeTable) - 1);
    }
}

// Reads a decimal integer the way the file always has: leading white space skipped, an optional
// sign, digits up to the first other character, 0 when there are none. A value beyond 32 bits
// is kept beyond every limit.
int64_t FileNumber(const std::string& value)
{
    size_t at = 0;
    while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at])))
        ++at;
    bool negative = false;
    if (at < value.size() && (value[at] == '+' || value[at] == '-'))
        negative = value[at++] == '-';
    int64_t number = int64_t(RegisterValue::DecimalValue(value.substr(at)));
    return negative ? -number : number;
}

int FindRegister(const std::string& name)
{
    for (unsigned index = 0; index < kRegisterCount; ++index) {
        if (name == RegisterTable[index].name)
            return int(index);
    }
    return -1;
}

} // namespace

int RouterDevice::FormatNextLine(unsigned& index, std::string& line)
{
    if (index >= kRegisterCount)
        return 0;
    const RegisterDescriptor& row = RegisterTable[index];
    const RegisterEntry& entry = entries[index];
    line.clear();
    if (row.saved && entry.valid) {
        // A text read from the router may hold line breaks, which would start lines of their own.
        if (RegisterValue::IsNumeric(row.kind))
            line = FormatText("%s=%ld\r\n", row.name, long(entry.number));
        else
            line = FormatText("%s=%s\r\n", row.name, ProfileFile::OnOneLine(entry.text).c_str());
    }
    ++index;
    return 1;
}

int RouterDevice::ParseLine(const std::string& line)
{
    size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0)
        return 0;
    int index = FindRegister(line.substr(0, equals));
    if (index < 0)
        return 0;
    const RegisterDescriptor& row = RegisterTable[index];
    if (!row.restorable)
        return 1;

    std::string value = line.substr(equals + 1);
    RegisterEntry& entry = entries[size_t(index)];
    switch (row.kind) {
    case RegisterKind::Choice:
    case RegisterKind::Number: {
        uint32_t minimum, maximum;
        FileLimits(index, minimum, maximum);
        int64_t number = FileNumber(value);
        if (number < int64_t(minimum) || number > int64_t(maximum))
            return 0;
        entry.valid = 1;
        entry.number = int32_t(number);
        return 1;
    }
    case RegisterKind::Digits:
        if (!AllDigits(value) || value.size() < row.minimum || value.size() > row.maximum)
            return 0;
        entry.valid = 1;
        entry.text = value;
        return 1;
    case RegisterKind::Text:
        if (value.size() < row.minimum || value.size() > row.maximum)
            return 0;
        entry.valid = 1;
        entry.text = value;
        return 1;
    case RegisterKind::Skipped:
        break;
    }
    return 0;
}

int RouterDevice::RestoreFrom(RouterDevice& scratch)
{
    int result = 1;
    for (unsigned index = 0; index < kRegisterCount; ++index) {
        const RegisterDescriptor& row = RegisterTable[index];
        const RegisterEntry& restored = scratch.entries[index];
        if (!row.restorable || row.kind == RegisterKind::Skipped || !restored.valid)
            continue;
        bool numeric = RegisterValue::IsNumeric(row.kind);
        std::string value = numeric ? std::to_string(restored.number) : restored.text;
        bool ok;
        if (index == unsigned(kSwitchTypeRow))
            ok = SetSwitchType(restored.number);
        else if (index == unsigned(kOperatingModeRow))
            ok = SetOperatingMode(restored.number);
        else
            ok = WriteEntry(int(index), value, restored.number);
        if (!ok) {
            reporter->Format("Unable to restore register %s to %s", row.name, value.c_str());
            reporter->ShowLastError(TheDesktop().MainWindow());
            result = 0;
        }
    }
    return result;
}
