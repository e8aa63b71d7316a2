#include "link/PortDirectory.h"

#include "platform/serial/PosixSerialDevice.h"

#include <algorithm>

namespace {

struct Configuration {
    std::vector<std::string> namedPorts;
    bool includeSystemPorts = true;
    std::string systemRoot;
};

Configuration& TheConfiguration()
{
    static Configuration configuration;
    return configuration;
}

}

void PortDirectory::Configure(std::vector<std::string> namedPorts, bool includeSystemPorts)
{
    TheConfiguration().namedPorts = std::move(namedPorts);
    TheConfiguration().includeSystemPorts = includeSystemPorts;
}

void PortDirectory::ConfigureSystemRoot(const std::string& root)
{
    TheConfiguration().systemRoot = root;
}

int PortDirectory::Open()
{
    Close();
    if (TheConfiguration().includeSystemPorts) {
        system.SetRoot(TheConfiguration().systemRoot);
        if (int error = system.Open())
            return error;
    }
    open = true;
    return 0;
}

int PortDirectory::QueryInfo()
{
    if (!TheConfiguration().includeSystemPorts)
        return 0;
    return system.QueryInfo();
}

int PortDirectory::Next(std::string& name)
{
    if (TheConfiguration().includeSystemPorts && namedIndex == 0) {
        std::string path;
        int result = system.Next(path);
        if (result == 0) {
            listed.push_back(path);
            name = path;
            return 0;
        }
        if (result != kNoMoreItems)
            return result;
    }
    const std::vector<std::string>& named = TheConfiguration().namedPorts;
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
    namedIndex = 0;
    listed.clear();
}
