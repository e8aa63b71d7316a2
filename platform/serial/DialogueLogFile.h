#pragma once

#include "platform/serial/LoggingSerialDevices.h"

#include <cstdio>
#include <memory>
#include <string>

class SerialDeviceProvider;

// A program's --log: from Start on, every port the run opens through TheSerialDevices() has its
// dialogue written to one file, until this object goes, which puts the previous devices back.
class DialogueLogFile {
public:
    DialogueLogFile() = default;
    ~DialogueLogFile();
    DialogueLogFile(const DialogueLogFile&) = delete;
    DialogueLogFile& operator=(const DialogueLogFile&) = delete;

    // Creates (or empties) `path` and logs from now on; with `namePorts` each line begins with
    // its port (several ports at once). False with the last error set when the file cannot be
    // written.
    bool Start(const std::string& path, bool namePorts);

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file {nullptr, std::fclose};
    std::unique_ptr<LoggingSerialDevices> devices; // made after the file, so it goes first
    SerialDeviceProvider* previous = nullptr;      // not owned
};
