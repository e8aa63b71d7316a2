#pragma once

#include "link/PortDirectory.h"

#include <string>
#include <vector>

class RouterLink;
class RouterMessages;
class Window;

// The search for the router on the serial ports: the list of ports, the probe at falling
// speeds (or at one speed), and, for a search that may ask the user, the serial settings dialog
// when no port answers as the router. It works on the link's port settings and leaves the link
// configured on the port where the router answered.
// The speeds themselves are not walked here: SerialPort::NextScanRate hands them out, from
// BaudRateTable::scanStart down; the probe's command lines are the rows of ProbeTable.
class PortSearch {
public:
    // How the search goes beyond probing the ports.
    struct Asking {
        bool asksUser = true;          // the settings dialog when no port answers
        Window* dialogOwner = nullptr; // not owned: the dialog's parent
        int speed = 0;                 // probe at this speed only (0: at falling speeds)
    };
    // A port given up by the last search, and why.
    struct Finding {
        std::string port;
        std::string text;
    };

    // Fills the port list from the ports of `choice`; what the search tells goes to `messages`
    // (not owned, outlives the search).
    PortSearch(RouterLink& link, RouterMessages& messages, Asking asking, PortDirectory::Choice choice);
    ~PortSearch(); // closes the port directory
    PortSearch(const PortSearch&) = delete;
    PortSearch& operator=(const PortSearch&) = delete;

    // The next port of the system's list into the link's port name; 0 at the end or on a
    // failure (reported).
    int NextRegistryPort();
    // Probes every port; when none answers, tells which ports were tried and why each failed,
    // then, if the search may ask, asks the user with the settings dialog until a port answers
    // or the user gives up.
    int FindRouter();
    int ScanPorts();
    // Probes the link's port: at falling speeds while ScanRates() is on, else at its speed.
    int ProbePort();

    int ScanRates() const { return scanRates; }
    void SetScanRates(int on) { scanRates = on; }
    const std::vector<std::string>& PortList() const { return portList; }
    // The ports the last failed search gave up, in the order tried.
    const std::vector<Finding>& GivenUp() const { return givenUp; }

private:
    enum class Failure { kRefused, kOutputHeld, kSilent, kOtherDevice };
    void NoteFailure(Failure failure, int openError);
    // A line for every port of the findings: its name and why it was given up.
    std::string FindingLines();
    // Whether no port of the list opens now although one exists: the settings dialog would
    // have none to offer, and the message before it has already said why.
    bool OnlyRefusedPorts();

    RouterLink& link;         // not owned: the link that owns this search
    RouterMessages& messages; // not owned
    Asking asking;
    PortDirectory directory;
    std::vector<std::string> portList;
    std::vector<Finding> findings; // of the ports probed since the last message
    std::vector<Finding> givenUp;
    int scanRates = 1;
};
