/*
 * Turns the digit texts of register replies into numbers and decides what fits a register's
 * limits. The two halves differ in strictness: CutAtNonDigit and FitLength repair a text in place
 * and report that they had to, while Fits only accepts or refuses a value and never changes it.
 * Decode comes last, once the text is a number. Nothing here keeps state.
 */
#include "model/RegisterValue.h"

#include "platform/os/TextFormat.h"
#include "model/OperatingMode.h"
#include "model/SwitchType.h"

#include <limits>

namespace {

// The row's position is the decoded value, and the first matching row wins. Rows with a negative
// rawValue are skipped, since the cast would turn them into huge numbers that a raw value could
// equal.
template <typename Row, size_t N>
int32_t DecodeBy(const Row (&table)[N], uint64_t raw)
{
    for (size_t value = 0; value < N; ++value) {
        if (table[value].rawValue >= 0 && uint64_t(table[value].rawValue) == raw)
            return int32_t(value);
    }
    return 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace


bool RegisterValue::CutAtNonDigit(std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsDigit(text[i])) {
            text.resize(i);
            return false;
        }
    }
    return true;
}

uint64_t RegisterValue::DecimalValue(const std::string& digits)
{
    constexpr uint64_t kCeiling = uint64_t(std::numeric_limits<uint32_t>::max()) + 1;
    uint64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c))
            break;
        value = value * 10 + uint64_t(c - '0');
        // Clamping after each digit keeps the next multiplication far from overflowing 64 bits:
        // "99999999999" stops at 4294967296 and stays there.
        if (value > kCeiling)
            value = kCeiling;
    }
    return value;
}

bool RegisterValue::FitLength(const RegisterDescriptor& row, std::string& text)
{
    if (text.size() < row.minimum) {
        text.append(row.minimum - text.size(), '*');
        return false;
    }
    if (text.size() > row.maximum) {
        text.resize(row.maximum);
        return false;
    }
    return true;
}

bool RegisterValue::Fits(const RegisterDescriptor& row, const std::string& value)
{
    switch (row.kind) {
    case RegisterKind::Choice:
    case RegisterKind::Number: {
        // Emptiness is tested separately because DecimalValue gives 0 for an empty text, which a
        // minimum of 0 would let through.
        if (value.empty() || !AllDigits(value))
            return false;
        uint64_t number = DecimalValue(value);
        return number >= row.minimum && number <= row.maximum;
    }
    case RegisterKind::Digits:
        return AllDigits(value) && value.size() >= row.minimum && value.size() <= row.maximum;
    case RegisterKind::Text:
        for (char c : value) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return false;
        }
        return value.size() >= row.minimum && value.size() <= row.maximum;
    case RegisterKind::Skipped:
        break;
    }
    return false;
}

int32_t RegisterValue::Decode(int index, uint64_t raw)
{
    if (index == kSwitchTypeRow)
        return DecodeBy(SwitchTypeTable, raw);
    if (index == kOperatingModeRow)
        return DecodeBy(OperatingModeTable, raw);
    return int32_t(raw);
}
