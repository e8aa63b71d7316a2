#pragma once

#include "platform/serial/SerialDevice.h"

#include <memory>

// A serial device that passes every call to the device it wraps; a decorator overrides only
// what it changes (a log of the bytes, a line that garbles them).
class ForwardingSerialDevice : public SerialDevice {
public:
    explicit ForwardingSerialDevice(std::unique_ptr<SerialDevice> inner) : inner(std::move(inner)) {}

    bool GetModemStatus(uint32_t& status) override { return inner->GetModemStatus(status); }
    bool SetupQueues(uint32_t input, uint32_t output) override { return inner->SetupQueues(input, output); }
    bool PurgeInput() override { return inner->PurgeInput(); }
    bool Read(uint8_t* buffer, size_t n, size_t& got) override { return inner->Read(buffer, n, got); }
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override { return inner->Write(buffer, n, written); }
    bool SetTimeouts(const SerialTimeouts& timeouts) override { return inner->SetTimeouts(timeouts); }
    bool GetState(LineSettings& settings) override { return inner->GetState(settings); }
    bool SetState(const LineSettings& settings) override { return inner->SetState(settings); }
    bool GetProperties(PortCapabilities& capabilities) override { return inner->GetProperties(capabilities); }

protected:
    SerialDevice& Inner() { return *inner; }

private:
    std::unique_ptr<SerialDevice> inner;
};
