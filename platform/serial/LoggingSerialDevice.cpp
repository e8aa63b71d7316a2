#include "platform/serial/LoggingSerialDevice.h"

#include <string_view>

LoggingSerialDevice::LoggingSerialDevice(std::unique_ptr<SerialDevice> inner, std::unique_ptr<DialogueLog> log)
    : ForwardingSerialDevice(std::move(inner)), log(std::move(log))
{
}

bool LoggingSerialDevice::Read(uint8_t* buffer, size_t n, size_t& got)
{
    bool ok = Inner().Read(buffer, n, got);
    log->Received(std::string_view(reinterpret_cast<const char*>(buffer), got));
    return ok;
}

bool LoggingSerialDevice::Write(const uint8_t* buffer, size_t n, size_t& written)
{
    bool ok = Inner().Write(buffer, n, written);
    log->Sent(std::string_view(reinterpret_cast<const char*>(buffer), written));
    return ok;
}
