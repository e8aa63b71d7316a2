/*
 * Walks two lists of serial ports as one: the system's, then the names in a configuration that all
 * PortDirectory objects of the process share. The flag systemListed decides which list Next reads,
 * and SystemStep sets it on a failure, so the walk can move on to the named ports.
 */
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
    // Created on first use, so it exists whichever function is called first.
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

const std::string& PortDirectory::SystemRoot()
{
    return TheConfiguration().systemRoot;
}

const std::vector<std::string>& PortDirectory::NamedPorts()
{
    return TheConfiguration().namedPorts;
}

int PortDirectory::Open()
{
    // Resets the position and the list of ports handed out, so opening again starts from the first
    // port.
    Close();
    open = true;
    systemListed = !TheConfiguration().includeSystemPorts;
    if (systemListed)
        return 0;
    system.SetRoot(TheConfiguration().systemRoot);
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
        // Set before an error is returned, so that the following call goes straight to the named
        // ports.
        systemListed = true;
        if (result != kNoMoreItems)
            return result;
    }
    const std::vector<std::string>& named = TheConfiguration().namedPorts;
    while (namedIndex < named.size()) {
        // The index moves before the tests, so a skipped name is not looked at again.
        const std::string& candidate = named[namedIndex++];
        // "ttyUSB0" names the same port as the system's "/dev/ttyUSB0".
        std::string path = PosixSerialDevice::DevicePath(candidate);
        if (candidate.empty() || std::find(listed.begin(), listed.end(), path) != listed.end())
            continue;
        // The device path is kept for the comparison, while the caller gets the name as the user
        // wrote it.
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
