#pragma once

#include <optional>
#include <string>
#include <vector>

// What `corvane` was asked to do, as its command line and CORVANE_PORTS say.
struct CliOptions {
    enum class Command { None, Ports, Show, Save, Restore, Flash, Call, Configure, Register, At };

    // The options of configure, kept for the command that runs them.
    struct Configure {
        bool automatic = false;           // --auto
        std::optional<int> switchType;    // --switch, as SwitchType
        std::optional<std::string> number1, number2, spid1, spid2;
        std::optional<bool> channel1, channel2, phonePort1, phonePort2;
        std::optional<int> mode;          // --mode, as OperatingMode
        bool testCall = false;            // --test-call
        std::optional<std::string> testNumber; // its NUMBER, when given
        bool noSave = false;
        std::optional<int> timeoutSeconds;
    };

    Command command = Command::None;
    std::vector<std::string> arguments; // FILE, IMAGE, NUMBER or the LINEs
    std::vector<std::string> ports;     // CORVANE_PORTS, then --port, in the order given
    int portOptions = 0;                // how many --port: two or more make a bench
    bool systemPorts = true;
    int speed = 0; // 0: the search's falling speeds
    int jobs = 0;  // 0: every port at once
    bool json = false;
    std::string logPath;
    std::optional<bool> quick; // --quick, --no-quick; unset: the setting, else quick
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string outsideLinePrefix; // call
    std::string callWaitingPrefix; // call
    std::string recordPath;        // register
    Configure configure;

    // Whether the job runs on each named port at once.
    bool IsBench() const { return portOptions >= 2; }
};
