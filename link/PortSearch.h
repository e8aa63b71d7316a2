#pragma once

#include "link/PortDirectory.h"

#include <memory>
#include <string>
#include <vector>

class ErrorReporter;
class RouterLink;
class Window;

// The search for the router on the serial ports: the list of ports, the probe at falling
// speeds, and the serial settings dialog when no port answers as the router. It works on the
// link's port settings and leaves the link configured on the port where the router answered.
// The speeds themselves are not walked here: SerialPort::NextScanRate hands them out, from
// BaudRateTable::scanStart down; the probe's command lines are the rows of ProbeTable.
class PortSearch {
public:
    // Fills the port list from the ports of `choice`; `owner` owns the search's message boxes
    // and dialog.
    PortSearch(RouterLink& link, Window* owner, PortDirectory::Choice choice);
    ~PortSearch(); // closes the port directory
    PortSearch(const PortSearch&) = delete;
    PortSearch& operator=(const PortSearch&) = delete;

    // The next port of the system's list into the link's port name; 0 at the end or on a
    // failure (reported).
    int NextRegistryPort();
    // Probes every port, then asks the user with the settings dialog until a port answers or
    // the user gives up.
    int FindRouter();
    int ScanPorts();
    // Probes the link's port: at falling speeds while ScanRates() is on, else at its speed.
    int ProbePort();

    int ScanRates() const { return scanRates; }
    void SetScanRates(int on) { scanRates = on; }
    const std::vector<std::string>& PortList() const { return portList; }

private:
    // What the last probe of a port found when it failed, for the message that follows.
    struct Finding {
        std::string port;
        std::string text;
    };
    enum class Failure { kRefused, kOutputHeld, kSilent, kOtherDevice };
    void NoteFailure(Failure failure, int openError);
    // Adds a line for every port of the findings: its name and why it was given up.
    void AddFindings();
    // Whether no port of the list opens now although one exists: the settings dialog would
    // have none to offer, and the message before it has already said why.
    bool OnlyRefusedPorts();

    RouterLink& link; // not owned: the link that owns this search
    Window* owner;    // not owned: the parent of the search's messages and dialog
    std::unique_ptr<ErrorReporter> reporter;
    PortDirectory directory;
    std::vector<std::string> portList;
    std::vector<Finding> findings; // of the ports probed since the last message
    int scanRates = 1;
};
