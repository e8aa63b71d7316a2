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

// The modes of the configuration flows, in the mode page's order, with the words for a refused
// write. Auto Select is the router's own and never offered: a router found in it is moved to the
// first mode offered when the mode page opens.
struct OperatingModeChoice {
    int mode;
    bool offered;
    const char* failure;
};

inline constexpr OperatingModeChoice OperatingModeChoices[] = {
    {OperatingMode::AutoSelect, false, "Unable to set AutoSelect mode"},
    {OperatingMode::InternetMp, true, "Unable to set MultiPoint access mode"},
    {OperatingMode::InternetMpPlus, true, "Unable to set MultiPoint-Plus access mode"},
    {OperatingMode::InternetPpp, true, "Unable to set Internet access mode"},
    {OperatingMode::PointToPointV120, true, "Unable to set Point to Point access mode"},
};
