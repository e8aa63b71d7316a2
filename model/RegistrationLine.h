#pragma once

#include <array>
#include <string>

class RouterDevice;

// The registration call through the router's own line: the dial line that switches the router
// to V.120 for the call, lines to the far end and waits for its prompts over the raw link, and
// the router's operating mode kept across the call. Holds the receive buffer, which outlives
// one wait: text after a match stays for the next.
class RegistrationLine {
public:
    static constexpr int kReceiveBufferSize = 4096; // at most 4095 bytes are kept

    explicit RegistrationLine(RouterDevice& device)
        : device(device)
    {
    }
    RegistrationLine(const RegistrationLine&) = delete;
    RegistrationLine& operator=(const RegistrationLine&) = delete;

    // The device's operations of the same names (see there).
    static bool IsDialUsable(
        const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number);
    bool SendDial(
        const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number);
    bool SendLine(const std::string& text);
    bool WaitForText(const std::string& text, bool clear, int seconds);
    void KeepCallModes();
    void RestoreCallModes();

private:
    RouterDevice& device; // not owned: the device this line belongs to
    std::array<char, kReceiveBufferSize> receiveBuffer{};
    int receiveLength = 0;
    bool callModesKept = false;
    bool callModesRead = false;
    std::string keptOperatingMode; // S71, raw
    std::string keptV120Setting;   // S73, raw
};
