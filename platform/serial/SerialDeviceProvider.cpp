/*
 * Routes port opening through one program-wide provider: the installed one if there is one,
 * otherwise a static default that forwards to PosixSerialDevice.
 */
#include "platform/serial/PosixSerialDevice.h"
#include "platform/serial/SerialDevice.h"

namespace {

class SystemSerialDevices : public SerialDeviceProvider {
public:
    std::unique_ptr<SerialDevice> Open(const std::string& name) override
    {
        return PosixSerialDevice::Open(name);
    }
};

SystemSerialDevices systemDevices;
SerialDeviceProvider* installed = nullptr; // not owned: a test's

}

SerialDeviceProvider& TheSerialDevices()
{
    return installed ? *installed : systemDevices;
}

SerialDeviceProvider* SetTheSerialDevices(SerialDeviceProvider* provider)
{
    SerialDeviceProvider* previous = installed;
    // Only the pointer is kept, so the provider must outlive its installation.
    installed = provider;
    return previous;
}
