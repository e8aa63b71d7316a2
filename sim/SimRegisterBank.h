#pragma once

#include <array>
#include <cstdint>
#include <string>

// The router's own registers: S0 to S110 (index = number) and the information items I0, I3 and
// I7 (indices 111 to 113), each kept as its text, with a stored profile for AT&W and ATZ.
class SimRegisterBank {
public:
    static constexpr int kCount = 114;
    static constexpr int kI0 = 111;
    static constexpr int kI3 = 112;
    static constexpr int kI7 = 113;

    enum class Form { Number, Digits, Text };

    SimRegisterBank();

    // "S42" -> 42, "I7" -> 113 (either case); -1 for a name the router does not have.
    static int IndexOf(const std::string& name);
    static std::string NameOf(int index);
    static Form FormOf(int index);
    // A register the computer can only read: S42 and the information items.
    static bool IsReadOnly(int index);

    const std::string& Value(int index) const { return values[index]; }
    // Sets the value as the router itself does, without the checks of a command.
    void Put(int index, const std::string& value) { values[index] = value; }
    // Sets the value in the working registers and the stored profile, as a router configured and
    // saved earlier holds it (ATZ keeps it).
    void Preset(int index, const std::string& value) { values[index] = stored[index] = value; }
    // True when `value` is a valid setting for the register under its form and limits.
    static bool Accepts(int index, const std::string& value);

    void Store() { stored = values; }
    void Restore();
    void FactoryDefaults();

private:
    std::array<std::string, kCount> values;
    std::array<std::string, kCount> stored;
};
