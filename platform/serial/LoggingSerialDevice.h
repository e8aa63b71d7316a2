#pragma once

#include "platform/serial/DialogueLog.h"
#include "platform/serial/ForwardingSerialDevice.h"

#include <memory>

// A serial device whose every byte read and written also goes to a dialogue log.
class LoggingSerialDevice : public ForwardingSerialDevice {
public:
    LoggingSerialDevice(std::unique_ptr<SerialDevice> inner, std::unique_ptr<DialogueLog> log);

    bool Read(uint8_t* buffer, size_t n, size_t& got) override;
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override;

private:
    std::unique_ptr<DialogueLog> log;
};
