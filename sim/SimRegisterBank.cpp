/*
 * Keeps each register as text and judges values and names against one constant table of index
 * ranges. FormOf, Accepts and FactoryDefaults all find their row through RangeOf, so a limit or
 * factory value is changed in the table alone. Accepts only judges: the setters in the header
 * store whatever they are given, so the caller must ask first. Working values and the stored
 * profile are two separate arrays, and the read-only entries stay out of the copy that Restore
 * makes between them.
 */
#include "sim/SimRegisterBank.h"

#include "platform/os/TextFormat.h"

#include <cctype>
#include <cstdlib>

namespace {

struct RegisterRange {
    int first;
    int last;
    SimRegisterBank::Form form;
    uint32_t minimum; // for numbers the value, for texts the length
    uint32_t maximum;
    const char* factoryValue;
};

using enum SimRegisterBank::Form;

// The router's registers, their forms, limits and factory values, in index order.
constexpr RegisterRange kRegisterRanges[] = {
    {0, 1, Number, 0, 255, "0"},
    {2, 2, Number, 0, 255, "43"},  // escape character '+'
    {3, 3, Number, 0, 255, "13"},  // line end CR
    {4, 4, Number, 0, 255, "10"},  // line feed
    {5, 5, Number, 0, 255, "8"},   // backspace
    {6, 6, Number, 0, 255, "2"},
    {7, 7, Number, 0, 255, "50"},
    {8, 8, Number, 0, 255, "2"},
    {9, 9, Number, 0, 255, "6"},
    {10, 10, Number, 0, 255, "14"},
    {11, 11, Number, 0, 255, "95"},
    {12, 12, Number, 0, 255, "50"}, // escape guard time in 1/50 s
    {13, 41, Number, 0, 255, "0"},
    {42, 42, Number, 0, 4, "0"},    // line status, kept by the line
    {43, 49, Number, 0, 255, "0"},
    {50, 50, Number, 0, 4, "2"},
    {51, 51, Digits, 0, 24, ""},
    {52, 52, Digits, 0, 20, ""},
    {53, 53, Digits, 0, 24, ""},
    {54, 54, Digits, 0, 20, ""},
    {55, 55, Number, 0, 1, "0"},
    {56, 56, Number, 0, 2, "1"},
    {57, 57, Number, 0, 2, "2"},
    {58, 58, Number, 1, 3, "1"},
    {59, 61, Number, 0, 1, "0"},
    {62, 67, Number, 0, 255, "0"},
    {68, 68, Number, 56, 64, "64"},
    {69, 70, Number, 0, 255, "0"},
    {71, 71, Number, 0, 8, "0"},
    {72, 72, Number, 0, 255, "0"},
    {73, 73, Number, 0, 1, "1"},
    {74, 74, Number, 240, 256, "256"},
    {75, 81, Number, 0, 255, "0"},
    {82, 82, Number, 3, 128, "30"},
    {83, 94, Number, 0, 255, "0"},
    {95, 95, Number, 0, 47, "0"},
    {96, 110, Number, 0, 255, "0"},
    {SimRegisterBank::kI0, SimRegisterBank::kI0, Text, 0, 20, ""},
    {SimRegisterBank::kI3, SimRegisterBank::kI3, Text, 0, 40, ""},
    {SimRegisterBank::kI7, SimRegisterBank::kI7, Text, 7, 7, ""},
};

// Linear search; the rows cover 0 to 113 without gaps or overlaps, and a new index needs a row
// here.
const RegisterRange& RangeOf(int index)
{
    for (const RegisterRange& range : kRegisterRanges)
        if (index >= range.first && index <= range.last)
            return range;
    // An index outside the table gets the limits of S0, so callers have to check the range
    // themselves, as Accepts does.
    return kRegisterRanges[0];
}

} // namespace

SimRegisterBank::SimRegisterBank()
{
    FactoryDefaults();
    // The profile starts equal to the factory state, so a Restore before any Store brings back
    // factory values and not empty texts.
    stored = values;
}

int SimRegisterBank::IndexOf(const std::string& name)
{
    // One letter and one to three digits: "S7" and "S007" both give 7, while "S1000" is refused by
    // its length.
    if (name.size() < 2 || name.size() > 4 || !AllDigits(name.substr(1)))
        return -1;
    int number = std::atoi(name.c_str() + 1);
    char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter == 'S')
        return number <= 110 ? number : -1;
    if (letter == 'I')
        return number == 0 ? kI0 : number == 3 ? kI3 : number == 7 ? kI7 : -1;
    return -1;
}

std::string SimRegisterBank::NameOf(int index)
{
    if (index == kI0)
        return "I0";
    if (index == kI3)
        return "I3";
    if (index == kI7)
        return "I7";
    return "S" + std::to_string(index);
}

SimRegisterBank::Form SimRegisterBank::FormOf(int index)
{
    return RangeOf(index).form;
}

bool SimRegisterBank::IsReadOnly(int index)
{
    // The information items sit at the end of the index range, so one comparison covers them all.
    return index == 42 || index >= kI0;
}

bool SimRegisterBank::Accepts(int index, const std::string& value)
{
    if (index < 0 || index >= kCount)
        return false;
    const RegisterRange& range = RangeOf(index);
    switch (range.form) {
    case Number: {
        // Ten digits at most, leading zeros included, keep the conversion below far from overflow.
        if (!AllDigits(value) || value.size() > 10)
            return false;
        // An empty text counts as 0 and then meets the limits like any number: S58, with a minimum
        // of 1, refuses it.
        unsigned long long number = value.empty() ? 0 : std::strtoull(value.c_str(), nullptr, 10);
        return number >= range.minimum && number <= range.maximum;
    }
    case Digits:
        return AllDigits(value) && value.size() >= range.minimum && value.size() <= range.maximum;
    case Text:
        return value.size() >= range.minimum && value.size() <= range.maximum;
    }
    return false;
}

void SimRegisterBank::Restore()
{
    // The line status and the information items are the router's, not the profile's.
    for (int index = 0; index < kCount; ++index)
        if (!IsReadOnly(index))
            values[index] = stored[index];
}

// Changes the working values only; the stored profile keeps its content until Store. S42 is reset
// although commands cannot write it, while I0, I3 and I7 keep the texts put there for this router.
void SimRegisterBank::FactoryDefaults()
{
    for (int index = 0; index < kCount; ++index)
        if (!IsReadOnly(index) || index == 42)
            values[index] = RangeOf(index).factoryValue;
}
