#pragma once

#include <iterator>

// The telephone company's switch type, as the pages and the wizard state store it.
struct SwitchType {
    enum : int {
        Unknown = 0,
        AttPointToPoint = 1, // the only one that needs no SPIDs
        Att5essCustom = 2,
        Ni1 = 3,
        Dms100Custom = 4,
        AutoSpid = 5, // the router finds the switch type and SPIDs itself
    };
};

struct SwitchTypeRow {
    const char* name;
    int rawValue; // the S50 value, -1 for none
};

// Indexed by the switch type; names are compared exactly as written.
inline constexpr SwitchTypeRow SwitchTypeTable[] = {
    {"Unknown Switch Type", -1},
    {"AT&T Point-To-Point", 0},
    {"AT&T 5ESS Custom", 1},
    {"NI1", 2},
    {"DMS-100 Custom", 3},
    {"Auto-SPID", 4},
};
static_assert(std::size(SwitchTypeTable) == 6);
