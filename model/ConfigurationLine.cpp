#include "model/ConfigurationLine.h"

#include "model/OperatingMode.h"
#include "model/RegisterTable.h"
#include "model/RegisterValue.h"
#include "model/SwitchType.h"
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

std::string ConfigurationLine::Format(unsigned index, const RegisterEntry& entry)
{
    const RegisterDescriptor& row = RegisterTable[index];
    if (!row.saved || !entry.valid)
        return {};
    // A text read from the router may hold line breaks, which would start lines of their own.
    if (RegisterValue::IsNumeric(row.kind))
        return FormatText("%s=%ld\r\n", row.name, long(entry.number));
    return FormatText("%s=%s\r\n", row.name, ProfileFile::OnOneLine(entry.text).c_str());
}

bool ConfigurationLine::Parse(const std::string& line, int& index, RegisterEntry& entry)
{
    size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    index = FindRegister(line.substr(0, equals));
    if (index < 0)
        return false;
    const RegisterDescriptor& row = RegisterTable[index];
    if (!row.restorable) {
        index = -1;
        return true;
    }

    std::string value = line.substr(equals + 1);
    switch (row.kind) {
    case RegisterKind::Choice:
    case RegisterKind::Number: {
        uint32_t minimum, maximum;
        FileLimits(index, minimum, maximum);
        int64_t number = FileNumber(value);
        if (number < int64_t(minimum) || number > int64_t(maximum))
            return false;
        entry.valid = 1;
        entry.number = int32_t(number);
        return true;
    }
    case RegisterKind::Digits:
        if (!AllDigits(value) || value.size() < row.minimum || value.size() > row.maximum)
            return false;
        entry.valid = 1;
        entry.text = value;
        return true;
    case RegisterKind::Text:
        if (value.size() < row.minimum || value.size() > row.maximum)
            return false;
        entry.valid = 1;
        entry.text = value;
        return true;
    case RegisterKind::Skipped:
        break;
    }
    return false;
}
