#pragma once

#include "platform/serial/SerialDevice.h"

#include <cstdint>
#include <cstdio>

class Clock;

// Opens devices through another provider and logs each one's dialogue to one file.
class LoggingSerialDevices : public SerialDeviceProvider {
public:
    // `inner`, `out` and `clock` are not owned and must outlive every device opened. Times count
    // from now. With `namePorts`, each line begins with its port's name (several ports in one
    // file).
    LoggingSerialDevices(SerialDeviceProvider& inner, std::FILE* out, const Clock& clock, bool namePorts);

    std::unique_ptr<SerialDevice> Open(const std::string& name) override;

private:
    SerialDeviceProvider& inner;
    std::FILE* out;
    const Clock& clock;
    int64_t startMs;
    bool namePorts;
};
