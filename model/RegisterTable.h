#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The kind of value a router register holds. Choice and Number are treated alike everywhere.
enum class RegisterKind : int {
    // Only the range is checked when a file is loaded, not the single codes: S68 accepts 60 as
    // well as 56 and 64.
    Choice = 1,  // one of a small range of setting codes: minimum <= number <= maximum
    // Such rows are there to keep index and register number equal; without S13, S14 would sit at
    // index 13.
    Skipped = 2, // never read, never written to a file, never restored
    Number = 3,  // minimum <= number <= maximum
    // Kept as text, so leading zeros survive and the limits count characters.
    Digits = 4,  // decimal digits only: minimum <= length <= maximum
    // The rows of this kind, I0, I3 and I7, are not restorable, so loading a file passes over
    // their lines without a length check.
    Text = 5,    // minimum <= length <= maximum
};

// One register of the router. Limits are compared without sign, so a negative number is above
// every maximum.
struct RegisterDescriptor {
    // Written before the equals sign and compared exactly, including case, on loading; the first
    // match wins, so names have to be unique.
    const char* name;
    // Independent of restorable: S46 is written to the file but passed over on loading, while S0
    // is never written but accepted if a file has it.
    int saved;      // written to a configuration file
    // When 0, a line for the register is still accepted, with its value unchecked and unused; a
    // name that is not in the table makes the line an error.
    int restorable; // a configuration-file line for it is accepted and written back
    // Also selects the field of RegisterEntry in use: number for Choice and Number, text for
    // Digits and Text.
    RegisterKind kind;
    // A value without digits reads as 0, so an empty value is refused for S58, whose minimum is 1,
    // but accepted for S55, whose minimum is 0.
    uint32_t minimum;
    uint32_t maximum;
};

// Every register of the router, S0 to S110 and then I0, I3, I7. A row's index is the register's
// number everywhere in the program.
inline constexpr RegisterDescriptor RegisterTable[] = {
    {"S0", 0, 1, RegisterKind::Number, 0, 255},
    {"S1", 0, 0, RegisterKind::Number, 0, 255},
    {"S2", 0, 1, RegisterKind::Number, 0, 255},
    {"S3", 0, 1, RegisterKind::Number, 0, 255},
    {"S4", 0, 1, RegisterKind::Number, 0, 255},
    {"S5", 0, 1, RegisterKind::Number, 0, 255},
    {"S6", 0, 1, RegisterKind::Number, 0, 255},
    {"S7", 0, 1, RegisterKind::Number, 0, 255},
    {"S8", 0, 1, RegisterKind::Number, 0, 255},
    {"S9", 0, 1, RegisterKind::Number, 0, 255},
    {"S10", 0, 1, RegisterKind::Number, 0, 255},
    {"S11", 0, 1, RegisterKind::Number, 0, 255},
    {"S12", 0, 1, RegisterKind::Number, 0, 255},
    {"S13", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S14", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S15", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S16", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S17", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S18", 0, 1, RegisterKind::Number, 0, 255},
    {"S19", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S20", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S21", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S22", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S23", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S24", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S25", 0, 1, RegisterKind::Number, 0, 255},
    {"S26", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S27", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S28", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S29", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S30", 0, 1, RegisterKind::Number, 0, 255},
    {"S31", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S32", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S33", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S34", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S35", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S36", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S37", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S38", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S39", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S40", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S41", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S42", 0, 0, RegisterKind::Choice, 0, 4},
    {"S43", 0, 0, RegisterKind::Number, 0, 255},
    {"S44", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S45", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S46", 1, 0, RegisterKind::Number, 0, 255},
    {"S47", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S48", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S49", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S50", 1, 1, RegisterKind::Choice, 0, 4},
    {"S51", 1, 1, RegisterKind::Digits, 0, 24},
    {"S52", 1, 1, RegisterKind::Digits, 0, 20},
    {"S53", 1, 1, RegisterKind::Digits, 0, 24},
    {"S54", 1, 1, RegisterKind::Digits, 0, 20},
    {"S55", 1, 1, RegisterKind::Choice, 0, 1},
    {"S56", 1, 1, RegisterKind::Choice, 0, 2},
    {"S57", 1, 1, RegisterKind::Choice, 0, 2},
    {"S58", 1, 1, RegisterKind::Choice, 1, 3},
    {"S59", 1, 1, RegisterKind::Choice, 0, 1},
    {"S60", 1, 1, RegisterKind::Choice, 0, 1},
    {"S61", 1, 1, RegisterKind::Choice, 0, 1},
    {"S62", 1, 1, RegisterKind::Number, 0, 255},
    {"S63", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S64", 1, 1, RegisterKind::Number, 0, 255},
    {"S65", 1, 1, RegisterKind::Number, 0, 255},
    {"S66", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S67", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S68", 1, 1, RegisterKind::Choice, 56, 64},
    {"S69", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S70", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S71", 1, 1, RegisterKind::Choice, 0, 8},
    {"S72", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S73", 1, 1, RegisterKind::Choice, 0, 1},
    {"S74", 1, 1, RegisterKind::Number, 240, 256},
    {"S75", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S76", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S77", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S78", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S79", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S80", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S81", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S82", 1, 0, RegisterKind::Choice, 3, 128},
    {"S83", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S84", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S85", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S86", 0, 0, RegisterKind::Number, 0, 255},
    {"S87", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S88", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S89", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S90", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S91", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S92", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S93", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S94", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S95", 1, 1, RegisterKind::Choice, 0, 47},
    {"S96", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S97", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S98", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S99", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S100", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S101", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S102", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S103", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S104", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S105", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S106", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S107", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S108", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S109", 0, 0, RegisterKind::Skipped, 0, 255},
    {"S110", 0, 0, RegisterKind::Skipped, 0, 255},
    {"I0", 1, 0, RegisterKind::Text, 0, 20},
    {"I3", 1, 0, RegisterKind::Text, 0, 40},
    {"I7", 1, 0, RegisterKind::Text, 7, 7},
};

// Taken from the table, so loops over the registers follow when a row is added.
inline constexpr unsigned kRegisterCount = std::size(RegisterTable);

// Rows the program names.
inline constexpr int kLineStatusRow = 42;     // S42
inline constexpr int kSwitchTypeRow = 50;     // S50
inline constexpr int kPhoneNumber1Row = 51;   // S51
inline constexpr int kSpid1Row = 52;          // S52
inline constexpr int kPhoneNumber2Row = 53;   // S53
inline constexpr int kSpid2Row = 54;          // S54
inline constexpr int kPhonePort1Row = 56;     // S56
inline constexpr int kPhonePort2Row = 57;     // S57
inline constexpr int kOperatingModeRow = 71;  // S71
inline constexpr int kV120SettingRow = 73;    // S73
inline constexpr int kModelRow = 111;         // I0: the model, as the router names itself
inline constexpr int kFirmwareRow = 112;      // I3: the firmware's name and version
inline constexpr int kSerialNumberRow = 113;  // I7

namespace RegisterTableCheck {
constexpr unsigned CountKind(RegisterKind kind)
{
    unsigned count = 0;
    for (const RegisterDescriptor& row : RegisterTable)
        count += row.kind == kind;
    return count;
}
constexpr unsigned CountSaved()
{
    unsigned count = 0;
    for (const RegisterDescriptor& row : RegisterTable)
        count += row.saved != 0;
    return count;
}
constexpr unsigned CountRestorable()
{
    unsigned count = 0;
    for (const RegisterDescriptor& row : RegisterTable)
        count += row.restorable != 0;
    return count;
}
static_assert(kRegisterCount == 114);
// The five counts add up to 114, so every row has one of the named kinds. Two rows changing places
// would not alter any count; the order has to be kept by hand.
static_assert(CountKind(RegisterKind::Skipped) == 70 && CountKind(RegisterKind::Number) == 23 &&
              CountKind(RegisterKind::Choice) == 14 && CountKind(RegisterKind::Digits) == 4 &&
              CountKind(RegisterKind::Text) == 3);
// 20 rows have both flags. S46, S82, I0, I3 and I7 are only saved, which gives 25; S0, S2 to S12,
// S18, S25 and S30 are only restorable, which gives 35.
static_assert(CountSaved() == 25 && CountRestorable() == 35);
} // namespace RegisterTableCheck
