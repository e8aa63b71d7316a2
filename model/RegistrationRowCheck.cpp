#include "model/RegistrationRowCheck.h"

#include <algorithm>
#include <cstring>

RegistrationRowCheck::Result RegistrationRowCheck::Check(const RegistrationRecord& record)
{
    if (!IsFileNameText(record[kRegistrationSerialNumber]))
        return Result::SerialNumberRefused;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row) {
        const std::string& value = record[row];
        if (!IsHereDocumentText(value) || RowLine(row, value).size() > kMaxRowLineLength)
            return Result::RowRefused;
    }
    return Result::Accepted;
}

// The serial number names the file at the far end: nothing that a shell or a path would read
// as more than a name.
bool RegistrationRowCheck::IsFileNameText(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'
            || c == '.';
    });
}

// A row becomes a line of a shell here-document. Control bytes would end it early (^C, ^D),
// edit the line (^U), reach the telnet escape (^]) or start a line of their own (CR, LF), and
// "$", "`" and "\" would be expanded inside it.
bool RegistrationRowCheck::IsHereDocumentText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || std::strchr("$`\\", c) != nullptr;
    });
}

std::string RegistrationRowCheck::CreateFileCommand(const std::string& serialNumber)
{
    return "cat > cv7registration." + serialNumber + " << " + kEndMarker;
}

std::string RegistrationRowCheck::RowLine(size_t row, const std::string& value)
{
    const RegistrationKey& key = RegistrationKeyTable[row];
    return std::string("[") + key.section + "] " + key.key + "=" + value;
}
