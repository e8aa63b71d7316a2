/*
 * Finds speeds by label or rate and checks them against a port's limit.
 */
#include "link/BaudRateTable.h"

#include "platform/serial/SerialDevice.h"

const BaudRateEntry* BaudRateTable::FindLabel(std::string_view label)
{
    for (const BaudRateEntry& entry : entries)
        if (label == entry.label)
            return &entry;
    return nullptr;
}

const BaudRateEntry* BaudRateTable::FindRate(uint32_t rate)
{
    for (const BaudRateEntry& entry : entries)
        if (entry.rate == rate)
            return &entry;
    return nullptr;
}

// A nonzero maxBaudRate wins; otherwise the maxBaud bit is looked up. With k57600, 56000 passes
// and 115200 fails. kBaudUser or an unlisted bit leaves no limit.
bool BaudRateTable::PortRuns(const PortCapabilities& capabilities, const BaudRateEntry& entry)
{
    uint32_t limit = capabilities.maxBaudRate;
    if (limit == 0 && capabilities.maxBaud != PortCapability::kBaudUser) {
        for (const BaudRateEntry& row : entries)
            if (row.capabilityBit == capabilities.maxBaud)
                limit = row.rate;
    }
    return limit == 0 || entry.rate <= limit;
}
