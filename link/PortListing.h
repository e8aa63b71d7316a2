#pragma once

#include "link/PortDirectory.h"
#include "platform/serial/PortDiagnosis.h"
#include "platform/serial/SerialPortFacts.h"

#include <string>
#include <vector>

// The ports the search would probe, in its order, with what the system knows of each (driver,
// USB vendor and product, serial number, the /dev/serial/by-id names that point at it) and
// whether this user can open it (if not: why, and who holds it), then the ttys of the system's
// list that the search leaves out, and why: corvane-wizard --list-ports and corvane ports.
class PortListing {
public:
    struct Port {
        std::string name; // as the search walks it
        std::string path; // the device path it opens
        SerialPortFacts facts;
        PortDiagnosis diagnosis;
        bool named = false; // given with --port or CORVANE_PORTS
    };
    struct LeftOut {
        std::string name; // under /dev
        std::string reason;
    };

    // Walks the ports of `ports` as the search would.
    static PortListing Read(const PortDirectory::Choice& ports);
    // The listing as text, one line a port, then the ports left out.
    std::string Text() const;
    static std::string Text(const PortDirectory::Choice& ports) { return Read(ports).Text(); }

    const std::vector<Port>& Ports() const { return ports; }
    const std::vector<LeftOut>& Left() const { return leftOut; }

private:
    std::vector<std::string> problems; // the port list could not be read (further)
    std::vector<Port> ports;
    std::vector<LeftOut> leftOut;
};
