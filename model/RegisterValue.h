#pragma once

#include "model/RegisterTable.h"

#include <cstdint>
#include <string>

// The checks and conversions of register values shared by the validated read, the write
// accessors and the configuration file.
class RegisterValue {
public:
    static bool IsNumeric(RegisterKind kind) { return kind == RegisterKind::Choice || kind == RegisterKind::Number; }
    // Cuts the text before its first non-digit; true when nothing was cut.
    static bool CutAtNonDigit(std::string& text);
    // The decimal value of a digit string; an empty text is 0, a value too large for 32 bits
    // stays above every limit.
    static uint64_t DecimalValue(const std::string& digits);
    // Pads with "*" up to the minimum length or cuts to the maximum; true when it already fit.
    static bool FitLength(const RegisterDescriptor& row, std::string& text);
    // Whether a value text may be written to the register as it stands: digits within the
    // limits for numbers, digits of an allowed length for digit strings, a text of an allowed
    // length without control characters.
    static bool Fits(const RegisterDescriptor& row, const std::string& value);
    // The value that the register table keeps for a raw value read from register `index`:
    // S50 becomes a SwitchType and S71 an OperatingMode (0 for an unlisted raw value).
    static int32_t Decode(int index, uint64_t raw);
};
