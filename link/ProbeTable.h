#pragma once

// The three exchanges that tell the router from anything else on a port, in the order sent.
// Command rows only: the speeds they are tried at come from SerialPort::NextScanRate.
struct ProbeRow {
    const char* line;
    bool compared;        // false: the line must only be written
    int expectedCount;
    int expected[16];
};

class ProbeTable {
public:
    static constexpr int count = 3;
    static constexpr ProbeRow rows[count] = {
        {"ATZ\r", false, 0, {}},
        // Echo and word result codes on, and a drop of DTR ends a call.
        {"ATE1 Q0 V1 W0 &D2 &K1\r", true, 1, {1}},
        // Only the router's own identification text gives code 0.
        {"ATI\r", true, 2, {0, 1}},
    };
};
