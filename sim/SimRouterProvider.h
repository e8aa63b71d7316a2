#pragma once

#include "platform/serial/SerialDevice.h"
#include "sim/SimRouter.h"

#include <map>
#include <memory>
#include <string>

// Hands out simulated routers by port name, for tests of everything above the serial device:
// install it with SetTheSerialDevices (or ScopedSerialDevices), add a router per port name, and
// keep the router to look at its log or change its line and faults while the port is open.
class SimRouterProvider : public SerialDeviceProvider {
public:
    // A router on port `name`, created on TheClock()'s time; replaces one of the same name.
    SimRouter& Add(const std::string& name, const SimRouterOptions& options = {});
    // The router on `name`, or null.
    SimRouter* Find(const std::string& name);
    bool IsOpen(const std::string& name) const;

    // Null with ENOENT for a name without a router, EBUSY while that port is open.
    std::unique_ptr<SerialDevice> Open(const std::string& name) override;

private:
    struct Port {
        std::shared_ptr<SimRouter> router;
        std::shared_ptr<bool> inUse;
    };
    std::map<std::string, Port> ports;
};

// Installs a provider for the lifetime of a scope, for tests.
class ScopedSerialDevices {
public:
    explicit ScopedSerialDevices(SerialDeviceProvider& provider)
        : previous(SetTheSerialDevices(&provider))
    {
    }
    ~ScopedSerialDevices() { SetTheSerialDevices(previous); }
    ScopedSerialDevices(const ScopedSerialDevices&) = delete;
    ScopedSerialDevices& operator=(const ScopedSerialDevices&) = delete;

private:
    SerialDeviceProvider* previous; // not owned
};
