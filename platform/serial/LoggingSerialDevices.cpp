#include "platform/serial/LoggingSerialDevices.h"

#include "platform/os/Clock.h"
#include "platform/serial/DialogueLog.h"
#include "platform/serial/LoggingSerialDevice.h"

LoggingSerialDevices::LoggingSerialDevices(SerialDeviceProvider& inner, std::FILE* out, const Clock& clock,
    bool namePorts)
    : inner(inner), out(out), clock(clock), startMs(clock.NowMs()), namePorts(namePorts)
{
}

std::unique_ptr<SerialDevice> LoggingSerialDevices::Open(const std::string& name)
{
    std::unique_ptr<SerialDevice> device = inner.Open(name);
    if (!device)
        return nullptr;
    auto log = std::make_unique<DialogueLog>(out, clock, startMs, namePorts ? name : std::string());
    return std::make_unique<LoggingSerialDevice>(std::move(device), std::move(log));
}
