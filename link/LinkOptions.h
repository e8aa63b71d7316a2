#pragma once

#include "link/PortDirectory.h"
#include "platform/files/Settings.h"

#include <optional>

// What the program's start-up decided for the links it makes: the ports to search (and at which
// speed), whether exchanges end at their final result line, and the settings to ask where it did
// not decide.
struct LinkOptions {
    PortDirectory::Choice ports;
    std::optional<bool> quickReplies; // --quick, --no-quick, --demo; unset: the settings say
    Settings settings;
    int speed = 0; // probe at this speed only; 0: the search's falling speeds
};
