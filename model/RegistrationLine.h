#pragma once

#include <array>
#include <string>
#include <vector>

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
    std::vector<int> RestoreCallModes();

private:
    // A register of the operating mode as the router held it before the call.
    struct KeptMode {
        int index = 0;
        bool read = false;
        std::string raw;
        int readError = 0; // why the read failed
    };

    RouterDevice& device; // not owned: the device this line belongs to
    std::array<char, kReceiveBufferSize> receiveBuffer{};
    int receiveLength = 0;
    bool callModesKept = false;
    std::array<KeptMode, 2> keptModes {}; // S71 and S73, in the order read
};
