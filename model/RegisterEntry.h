#pragma once

#include <cstdint>
#include <string>

// The device's value of one register. For S50 and S71 the number holds the decoded switch type
// and operating mode, never the raw register value.
struct RegisterEntry {
    int valid = 0;      // read from the router, written to it, or accepted from a file
    int32_t number = 0; // Choice and Number kinds
    std::string text;   // Digits and Text kinds
};
