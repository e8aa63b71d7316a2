#pragma once

#include "model/RegisterEntry.h"

#include <string>

// One register line of the configuration file: "name=value", where S50 and S71 carry the
// decoded switch type and operating mode. Values are checked against the register's limits.
class ConfigurationLine {
public:
    // The line of register `index` with its line end, or "" when the register is not saved or
    // the entry is not valid.
    static std::string Format(unsigned index, const RegisterEntry& entry);
    // Checks one line (without line end). True when it is accepted: `index` then names the
    // register and `entry` holds its valid value, or `index` is -1 for a register that is
    // known but never restored.
    static bool Parse(const std::string& line, int& index, RegisterEntry& entry);
};
