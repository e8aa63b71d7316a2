#pragma once

#include "platform/serial/DialogueLog.h"
#include "platform/serial/SerialDevice.h"

#include <memory>

// A serial device whose every byte read and written also goes to a dialogue log.
class LoggingSerialDevice : public SerialDevice {
public:
    LoggingSerialDevice(std::unique_ptr<SerialDevice> inner, std::unique_ptr<DialogueLog> log);

    bool GetModemStatus(uint32_t& status) override { return inner->GetModemStatus(status); }
    bool SetupQueues(uint32_t input, uint32_t output) override { return inner->SetupQueues(input, output); }
    bool PurgeInput() override { return inner->PurgeInput(); }
    bool Read(uint8_t* buffer, size_t n, size_t& got) override;
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override;
    bool SetTimeouts(const SerialTimeouts& timeouts) override { return inner->SetTimeouts(timeouts); }
    bool GetState(LineSettings& settings) override { return inner->GetState(settings); }
    bool SetState(const LineSettings& settings) override { return inner->SetState(settings); }
    bool GetProperties(PortCapabilities& capabilities) override { return inner->GetProperties(capabilities); }

private:
    std::unique_ptr<SerialDevice> inner;
    std::unique_ptr<DialogueLog> log;
};
