#pragma once

#include "link/PortDirectory.h"

#include <string>

// corvane-wizard --list-ports: the ports the search would probe, in its order, one a line with
// what the system knows of each (driver, USB vendor and product, serial number, the
// /dev/serial/by-id names that point at it) and whether this user can open it (if not: why, and
// who holds it), then the ttys of the system's list that the search leaves out, and why. The
// ports are those of `ports`, as the search would walk them.
class PortListing {
public:
    static std::string Text(const PortDirectory::Choice& ports);
};
