/*
 * Hands out port names one at a time, first from the system's list, then from the named ports.
 * systemListed switches between the two sources, and listed keeps a device from coming twice. Open
 * comes first and restarts the walk through Close.
 */
#include "link/PortDirectory.h"

#include "platform/serial/PosixSerialDevice.h"

#include <algorithm>

int PortDirectory::Open()
{
    Close();
    open = true;
    systemListed = !choice.systemPorts;
    if (systemListed)
        return 0;
    system.SetRoot(choice.systemRoot);
    return SystemStep(system.Open());
}

int PortDirectory::QueryInfo()
{
    return systemListed ? 0 : SystemStep(system.QueryInfo());
}

int PortDirectory::SystemStep(int result)
{
    if (result != 0)
        systemListed = true;
    return result;
}

int PortDirectory::Next(std::string& name)
{
    if (!systemListed) {
        std::string path;
        int result = system.Next(path);
        if (result == 0) {
            listed.push_back(path);
            name = path;
            return 0;
        }
        // The end and a failure both finish the system's list, but only a failure is returned; the
        // caller must call Next again to reach the named ports.
        systemListed = true;
        if (result != kNoMoreItems)
            return result;
    }
    const std::vector<std::string>& named = choice.namedPorts;
    while (namedIndex < named.size()) {
        const std::string& candidate = named[namedIndex++];
        // "ttyUSB0" names the same port as the system's "/dev/ttyUSB0".
        std::string path = PosixSerialDevice::DevicePath(candidate);
        if (candidate.empty() || std::find(listed.begin(), listed.end(), path) != listed.end())
            continue;
        listed.push_back(path);
        name = candidate;
        return 0;
    }
    return kNoMoreItems;
}

void PortDirectory::Close()
{
    system.Close();
    open = false;
    systemListed = false;
    namedIndex = 0;
    listed.clear();
}
