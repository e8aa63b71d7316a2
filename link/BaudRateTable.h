#pragma once

#include <cstdint>
#include <string_view>

// Capability bits that stand for the line speeds in a port's capabilities record.
namespace BaudCapability {
constexpr uint32_t k2400 = 0x100;
constexpr uint32_t k4800 = 0x200;
constexpr uint32_t k9600 = 0x800;
constexpr uint32_t k14400 = 0x1000;
constexpr uint32_t k19200 = 0x2000;
constexpr uint32_t k38400 = 0x4000;
constexpr uint32_t k56K = 0x8000;
constexpr uint32_t k128K = 0x10000;
constexpr uint32_t k115200 = 0x20000;
constexpr uint32_t k57600 = 0x40000;
}

struct PortCapabilities;

struct BaudRateEntry {
    uint32_t rate;          // bit/s
    uint32_t capabilityBit; // BaudCapability
    const char* label;      // as the user sees it
};

// The line speeds the router search and the serial settings dialog share, slowest first.
// The search starts at 115200 and walks down; only the dialog offers 128000.
class BaudRateTable {
public:
    static constexpr int count = 10;
    static constexpr int scanStart = 8;
    static constexpr BaudRateEntry entries[count] = {
        {2400, BaudCapability::k2400, "2400"},
        {4800, BaudCapability::k4800, "4800"},
        {9600, BaudCapability::k9600, "9600"},
        {14400, BaudCapability::k14400, "14400"},
        {19200, BaudCapability::k19200, "19200"},
        {38400, BaudCapability::k38400, "38400"},
        {56000, BaudCapability::k56K, "56K"},
        {57600, BaudCapability::k57600, "57600"},
        {115200, BaudCapability::k115200, "115200"},
        {128000, BaudCapability::k128K, "128K"},
    };

    // The row whose label is exactly `label`, or null.
    static const BaudRateEntry* FindLabel(std::string_view label);
    // The row with this rate, or null.
    static const BaudRateEntry* FindRate(uint32_t rate);
    // Whether a port with these capabilities can run the row's rate. Compared by rate: the
    // capability bits of 57600, 115200 and 128K do not rise with the rate.
    static bool PortRuns(const PortCapabilities& capabilities, const BaudRateEntry& entry);
};
