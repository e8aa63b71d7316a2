#pragma once

#include "model/RegistrationLine.h"
#include "model/RegistrationRecord.h"

#include <cstddef>
#include <string>

// The check of a registration record before the call, and the lines of the shell here-document
// at the far end that the upload writes the record through: every value must stay plain text there.
class RegistrationRowCheck {
public:
    static constexpr const char* kEndMarker = "EndOfRegistrationFile";

    enum class Result { Accepted, SerialNumberRefused, RowRefused };

    // The longest here-document line whose echo the call can wait for: the receive buffer,
    // less room for the far end's prompt and line end before it.
    static constexpr size_t kMaxRowLineLength = RegistrationLine::kReceiveBufferSize - 1 - 64;

    // The serial number is checked first: it names the file the rows go to. A row is refused
    // for what it holds and for a line too long for its echo to be seen.
    static Result Check(const RegistrationRecord& record);
    static bool IsFileNameText(const std::string& text);
    static bool IsHereDocumentText(const std::string& text);

    // The line that opens the here-document into the serial number's file.
    static std::string CreateFileCommand(const std::string& serialNumber);
    // The here-document line of one row.
    static std::string RowLine(size_t row, const std::string& value);
};
