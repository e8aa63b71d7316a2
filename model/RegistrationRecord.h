#pragma once

#include "resources/RegistrationKeyTable.h"

#include <array>
#include <string>

// What product registration sends: one free text per row of RegistrationKeyTable.
struct RegistrationRecord {
    std::array<std::string, kRegistrationFieldCount> fields;

    std::string& operator[](size_t row) { return fields[row]; }
    const std::string& operator[](size_t row) const { return fields[row]; }
};
