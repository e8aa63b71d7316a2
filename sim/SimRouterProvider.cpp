/*
 * Keeps simulated routers by port name and opens serial devices onto them. Each port pairs a
 * router with an in-use flag; Open shares both with the new device, which sets the flag while it
 * lives, and IsOpen and later Opens read it.
 */
#include "sim/SimRouterProvider.h"

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "sim/SimSerialDevice.h"

#include <cerrno>

SimRouter& SimRouterProvider::Add(const std::string& name, const SimRouterOptions& options)
{
    Port& port = ports[name];
    // A device still open on a replaced port keeps the old router and flag.
    port.router = std::make_shared<SimRouter>(options, TheClock().NowMs());
    port.inUse = std::make_shared<bool>(false);
    return *port.router;
}

SimRouter* SimRouterProvider::Find(const std::string& name)
{
    auto found = ports.find(name);
    return found == ports.end() ? nullptr : found->second.router.get();
}

bool SimRouterProvider::IsOpen(const std::string& name) const
{
    auto found = ports.find(name);
    return found != ports.end() && *found->second.inUse;
}

std::unique_ptr<SerialDevice> SimRouterProvider::Open(const std::string& name)
{
    auto found = ports.find(name);
    if (found == ports.end()) {
        SetLastError(ENOENT);
        return nullptr;
    }
    if (*found->second.inUse) {
        SetLastError(EBUSY);
        return nullptr;
    }
    return std::make_unique<SimSerialDevice>(found->second.router, found->second.inUse);
}
