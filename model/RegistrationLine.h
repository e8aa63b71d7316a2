#pragma once

#include <array>
#include <string>
#include <vector>

class RegisterCache;

// The registration call through the router's own line: the dial line that switches the router
// to V.120 for the call, lines to the far end and waits for its prompts over the raw link, and
// the router's operating mode kept across the call. Holds the receive buffer, which outlives
// one wait: text after a match stays for the next.
class RegistrationLine {
public:
    static constexpr int kReceiveBufferSize = 4096; // at most 4095 bytes are kept

    explicit RegistrationLine(RegisterCache& registers) : registers(registers) {}
    RegistrationLine(const RegistrationLine&) = delete;
    RegistrationLine& operator=(const RegistrationLine&) = delete;

    // The check SendDial makes before it sends.
    static bool IsDialUsable(
        const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number);
    // The registration call's dial line: the router's echo and result-code options, V.120
    // (S71 = 2, S73 = 0, not stored) and the dial of the prefixes and the number, sent with
    // SendLine. False without sending anything when a prefix or the number holds anything but
    // dial characters, the number is empty, or the line would be longer than the link allows.
    bool SendDial(
        const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number);
    // Sends `text` and a carriage return through the link, the port's input purged first; an
    // empty text sends the carriage return alone. False as soon as a write fails.
    bool SendLine(const std::string& text);
    // Waits until `text` has arrived (`clear` empties the receive buffer first): true once it
    // is there, with everything up to it removed; false after `seconds` without a byte, or when
    // 4095 bytes came without it. Any byte value (NUL included) is ordinary text.
    bool WaitForText(const std::string& text, bool clear, int seconds);
    // Before a call that switches the operating mode: keeps S71 and S73 as the router holds
    // them. After the hang-up, RestoreCallModes writes back each that was read (S73 first) and
    // updates its entry; an entry that could not be read is marked invalid. Returns the
    // registers not put back (not read, or their write failed), S73 before S71, with the last
    // error of the first; empty when both went back.
    void KeepCallModes();
    std::vector<int> RestoreCallModes();

private:
    // A register of the operating mode as the router held it before the call.
    struct KeptMode {
        int index = 0;
        bool read = false;
        std::string raw;
        int readError = 0; // why the read failed
    };

    RegisterCache& registers; // not owned: the device's, which also holds the link
    std::array<char, kReceiveBufferSize> receiveBuffer{};
    int receiveLength = 0;
    bool callModesKept = false;
    std::array<KeptMode, 2> keptModes {}; // S71 and S73, in the order read
};
