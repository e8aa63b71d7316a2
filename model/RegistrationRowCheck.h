#pragma once

#include "model/RegistrationRecord.h"

#include <string>

// The check of a registration record before the call, and the lines of the shell here-document
// at the far end that the upload writes the record through: every value must stay plain text there.
class RegistrationRowCheck {
public:
    static constexpr const char* kEndMarker = "EndOfRegistrationFile";

    enum class Result { Accepted, SerialNumberRefused, RowRefused };

    // The serial number is checked first: it names the file the rows go to.
    static Result Check(const RegistrationRecord& record);
    static bool IsFileNameText(const std::string& text);
    static bool IsHereDocumentText(const std::string& text);

    // The line that opens the here-document into the serial number's file.
    static std::string CreateFileCommand(const std::string& serialNumber);
    // The here-document line of one row.
    static std::string RowLine(size_t row, const std::string& value);
};
