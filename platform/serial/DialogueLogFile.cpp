#include "platform/serial/DialogueLogFile.h"

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"

#include <cerrno>

DialogueLogFile::~DialogueLogFile()
{
    if (devices)
        SetTheSerialDevices(previous);
}

bool DialogueLogFile::Start(const std::string& path, bool namePorts)
{
    file.reset(std::fopen(path.c_str(), "w"));
    if (!file) {
        SetLastError(errno);
        return false;
    }
    devices = std::make_unique<LoggingSerialDevices>(TheSerialDevices(), file.get(), TheClock(), namePorts);
    previous = SetTheSerialDevices(devices.get());
    return true;
}
