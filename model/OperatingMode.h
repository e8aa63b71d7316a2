#pragma once

#include <iterator>

// The router's operating mode, as the pages store it.
struct OperatingMode {
    enum : int {
        Unknown = 0,
        AutoSelect = 1,
        InternetPpp = 2,
        InternetMp = 3,
        InternetMpPlus = 4,
        PointToPointV120 = 5,
    };
};

struct OperatingModeRow {
    const char* name;
    int rawValue; // the S71 value, -1 for none
};

// Indexed by the operating mode.
inline constexpr OperatingModeRow OperatingModeTable[] = {
    {"Unknown", -1},
    {"Auto Select", 0},
    {"Internet Access (PPP)", 1},
    {"Internet Access (MP)", 4},
    {"Internet Access (MP+)", 8},
    {"Point To Point (V.120)", 2},
};
static_assert(std::size(OperatingModeTable) == 6);
