#pragma once

#include "model/IsdnChannel.h"

#include <string>

class RouterDevice;

// What the router holds, as the show command prints it: identity, ISDN line, phone ports and
// operating mode. Read once, through the device's accessors, from a router whose registers
// have been read (the values come from the cache where it has them).
struct RouterSummary {
    std::string model;        // I0 (the router's identification, e.g. "CV7-1UBRI")
    std::string firmware;     // I3 (the firmware's name and version, e.g. "CV7 2.13 ISDN Router")
    std::string serialNumber; // I7
    int switchType = 0;       // a SwitchType
    std::string switchTypeName;
    int lineStatus = 0; // S42, 0 to 4
    bool lineUp = false;
    IsdnChannel channels[2];
    bool phonePortOn[2] = {false, false};
    int mode = 0; // an OperatingMode
    std::string modeName;

    // Fills every field; false at the first read that failed, with its last error.
    bool Read(RouterDevice& device);
};
