#pragma once

#include "platform/serial/SerialDevice.h"

#include <memory>
#include <string>

struct termios2;

// A serial port over Linux termios: a UART, a USB adapter or a pseudo-terminal.
class PosixSerialDevice : public SerialDevice {
public:
    // Opens `name` (a path, or a name under /dev) exclusively; null with the last error set.
    static std::unique_ptr<SerialDevice> Open(const std::string& name);
    // The device path for a port name.
    static std::string DevicePath(const std::string& name);
    // The output speed the terminal `fd` is set to, standard code or any rate (BOTHER) alike, as
    // SetState sets it; false when its settings cannot be read.
    static bool ReadLineSpeed(int fd, uint32_t& rate);

    ~PosixSerialDevice() override;

    bool GetModemStatus(uint32_t& status) override;
    bool SetupQueues(uint32_t input, uint32_t output) override;
    bool PurgeInput() override;
    bool Read(uint8_t* buffer, size_t n, size_t& got) override;
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override;
    bool SetTimeouts(const SerialTimeouts& timeouts) override;
    bool GetState(LineSettings& settings) override;
    bool SetState(const LineSettings& settings) override;
    bool GetProperties(PortCapabilities& capabilities) override;

private:
    PosixSerialDevice(int fd, const termios2& found);
    // The modem lines (TIOCM_*), or false on a device without them.
    bool ModemLines(int& lines) const;
    bool SwitchLine(int line, bool on);
    // Bytes handed to the driver that have not left yet; 0 where the driver cannot tell.
    int QueuedOutput() const;
    // Lets the driver's output queue drain, at most until `deadlineMs`; the bytes still queued.
    int WaitForDrain(int64_t deadlineMs) const;
    size_t ChunkSize() const;

    int fd;
    SerialTimeouts timeouts;
    uint32_t inputQueue = 0;
    uint32_t outputQueue = 0;
    // The last settings applied: fields without a Linux counterpart are kept here.
    LineSettings applied;
    // The terminal settings the port had when it was opened, put back when it closes, so that
    // whatever uses the port next finds it as it was.
    std::unique_ptr<termios2> found;
};
