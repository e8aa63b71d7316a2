#pragma once

#include "platform/serial/SystemSerialPorts.h"

#include <string>
#include <vector>

// The serial ports the search may try: the system's own, by name in natural order, then the
// ports named by the user (--port, CORVANE_PORTS) in their order. Walked like a registry key:
// Open, QueryInfo, then Next until kNoMoreItems; each step returns 0 or the system's error code.
// A failure of the system's list ends that list only (as far as it got): the directory stays
// open and Next goes on with the named ports.
class PortDirectory {
public:
    static constexpr int kNoMoreItems = -1;

    // The ports the program's start-up chose; by default none at all.
    struct Choice {
        std::vector<std::string> namedPorts; // --port, CORVANE_PORTS, or the demo's port
        bool systemPorts = false;            // the system's own ports come first
        std::string systemRoot;              // where the system's lists are read ("" is the system)
    };

    explicit PortDirectory(Choice choice) : choice(std::move(choice)) {}

    bool IsOpen() const { return open; }
    int Open();
    int QueryInfo();
    int Next(std::string& name);
    // The ttys of the system's list that Next passed over, and why.
    const std::vector<SystemSerialPorts::LeftOutPort>& LeftOut() const { return system.LeftOut(); }
    void Close();

private:
    // Marks the system's list as done when `result` is a failure; returns `result`.
    int SystemStep(int result);

    Choice choice;
    bool open = false;
    bool systemListed = false; // the system's list is done (read to its end, failed, or not wanted)
    SystemSerialPorts system;
    size_t namedIndex = 0;
    std::vector<std::string> listed; // device paths handed out so far, to skip a port listed twice
};
