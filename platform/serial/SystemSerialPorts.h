#pragma once

#include <string>
#include <utility>
#include <vector>

// The serial ports the system lists under sysfs (/sys/class/tty/*/device), as device paths.
// Left out: ttys without a driver, 8250 ports whose type is unknown, and active consoles
// (probing a console would write AT commands onto it). Each step returns 0 or an errno value.
class SystemSerialPorts {
public:
    // A tty of the listing that Next passed over, and why.
    struct LeftOutPort {
        std::string name; // ttyS0
        const char* reason;
    };
    static constexpr char kNoDriver[] = "no driver";
    static constexpr char kConsole[] = "console";
    static constexpr char kUnknownUart[] = "unknown UART type";

    // `root` is prefixed to /sys and /proc paths; "" reads the running system.
    explicit SystemSerialPorts(std::string root = "") : root(std::move(root)) {}

    void SetRoot(std::string newRoot) { root = std::move(newRoot); }
    // Opens the tty class listing.
    int Open();
    // Reads all entries (sorted in natural order) and the active consoles.
    int QueryInfo();
    // The next usable port's device path, or kNoMoreItems (-1) at the end.
    int Next(std::string& path);
    // The ttys Next has passed over so far, in listing order.
    const std::vector<LeftOutPort>& LeftOut() const { return leftOut; }
    void Close();

    // "ttyS2" before "ttyS10": digit runs compare by value.
    static bool NaturalLess(const std::string& a, const std::string& b);
    // The name of the group owning the device file, or "" when unknown.
    static std::string OwningGroup(const std::string& devicePath);

private:
    std::string root;
    void* directory = nullptr; // DIR*, open between Open and QueryInfo
    std::vector<std::string> names;
    std::vector<std::string> consoles;
    std::vector<LeftOutPort> leftOut;
    size_t index = 0;
};
