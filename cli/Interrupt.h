#pragma once

// Ctrl-C and SIGTERM as the popups' Cancel: the handler only raises a flag, which the running
// jobs look at between their ticks and answer as Cancel would. A second signal changes nothing,
// so the port is always put back.
class Interrupt {
public:
    // Installs the handler of SIGINT and SIGTERM.
    static void Install();
    static bool Raised();
    // For tests, and the handler itself.
    static void Raise();
};
