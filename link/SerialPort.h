#pragma once

#include "platform/serial/SerialDevice.h"

#include <cstdint>
#include <memory>
#include <string>

// The owner of one open serial port: opens it by name through TheSerialDevices(), reads, writes,
// discards received input, sets the read time-outs, applies line settings and switches DTR.
// It decides nothing about the line settings itself. Results: nonzero success, 0 failure, and
// negative counts for Read and Write; the failing call leaves the thread's last error set.
class SerialPort {
public:
    SerialPort();
    virtual ~SerialPort(); // closes the port
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively. Queue sizes of 0 stand for 1024 (input) and 1536 (output).
    // A port held by another program fails with EBUSY.
    int Open(const std::string& name, uint32_t inputQueue, uint32_t outputQueue);
    // Success also when nothing was open; the cached time-outs are cleared in any case.
    int Close();
    bool IsOpen() const { return device != nullptr; }

    // One read of up to n bytes under the current read time-outs: the count, 0 when the whole
    // time-out passed in silence, or minus the bytes read when the read failed (0 included).
    int Read(void* buffer, int n);
    // Writes count (at least 1) bytes: count when all went out, -1 when the device failed or
    // the port is closed, -2 when the output made no progress for two write time-outs in a row.
    // Returns once the output has drained.
    int Write(const void* buffer, int count);
    // Discards received input that was not read yet; our own output is never dropped.
    int Purge();
    // Read interval and total time-out (ms); writes time out after 500 ms. A request equal to
    // the cached one is not passed to the device.
    int SetTimeouts(uint32_t interval, uint32_t total);
    // The read total time-out last set (0 while none is).
    uint32_t ReadTotal() const { return cachedTotal; }
    int GetState(LineSettings& settings);
    // Applies the settings, then requests the stored queue sizes again (that result ignored).
    int SetState(const LineSettings& settings);
    // The device's capabilities; the rate capability bits (maxBaud, settableBaud) are filled
    // in from BaudRateTable when the device gives only its highest rate.
    int GetProperties(PortCapabilities& capabilities);
    int GetModemStatus(uint32_t& status);
    // Reads the settings, changes only dtrControl, applies them: 0 when they cannot be read.
    int SetDtr(bool on);

    // The scan speeds from 115200 down to 2400, then 0 for good; previous = 0 restarts the walk,
    // any other value only continues it.
    int NextScanRate(int previous);

    const std::string& Name() const { return portName; }
    uint32_t InputQueueSize() const { return inputQueueSize; }
    uint32_t OutputQueueSize() const { return outputQueueSize; }

private:
    std::string portName;
    std::unique_ptr<SerialDevice> device; // null when closed
    uint32_t cachedInterval = 0;
    uint32_t cachedTotal = 0;
    uint32_t inputQueueSize = 0;
    uint32_t outputQueueSize = 0;
    int rateCursor = -1;
};
