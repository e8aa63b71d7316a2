/*
 * Wraps one serial device behind calls that return counts or 1 and 0. Open obtains the device and
 * Close drops it; in between, the other calls pass through to it, and on a closed port the device
 * calls fail with EBADF. The time-outs last accepted are cached to spare repeated requests, and
 * the queue sizes given to Open are kept because SetState requests them again. The scan-rate walk
 * keeps its own cursor and needs no open device.
 */
#include "link/SerialPort.h"

#include "link/BaudRateTable.h"
#include "platform/os/LastError.h"

#include <cerrno>

namespace {
constexpr uint32_t kDefaultInputQueue = 1024;
constexpr uint32_t kDefaultOutputQueue = 1536;
constexpr uint32_t kWriteTimeoutMs = 500;
constexpr int kSilentWritesAllowed = 2;
}

SerialPort::SerialPort() = default;

SerialPort::~SerialPort()
{
    Close();
}

int SerialPort::Open(const std::string& name, uint32_t inputQueue, uint32_t outputQueue)
{
    portName = name;
    // A new device has not been given the old time-outs, so the cache must not claim that it has.
    cachedInterval = 0;
    cachedTotal = 0;
    inputQueueSize = inputQueue ? inputQueue : kDefaultInputQueue;
    outputQueueSize = outputQueue ? outputQueue : kDefaultOutputQueue;
    device = TheSerialDevices().Open(name);
    if (!device)
        return 0;
    uint32_t status = 0;
    // A device that cannot report its modem status or take the queue sizes is dropped again, so
    // IsOpen is false after a failed Open. The status value itself is not used.
    if (!device->GetModemStatus(status) || !device->SetupQueues(inputQueueSize, outputQueueSize)) {
        device.reset();
        return 0;
    }
    return 1;
}

int SerialPort::Close()
{
    device.reset();
    cachedInterval = 0;
    cachedTotal = 0;
    return 1;
}

int SerialPort::Read(void* buffer, int n)
{
    if (!device) {
        SetLastError(EBADF);
        return 0;
    }
    size_t got = 0;
    bool ok = device->Read(static_cast<uint8_t*>(buffer), n > 0 ? static_cast<size_t>(n) : 0, got);
    // A failure after 5 bytes gives -5; a failure with no bytes gives 0, the same as silence.
    return ok ? static_cast<int>(got) : -static_cast<int>(got);
}

int SerialPort::Write(const void* buffer, int count)
{
    if (!device) {
        SetLastError(EBADF);
        return -1;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    int sent = 0;
    int silent = 0;
    while (sent < count) {
        size_t written = 0;
        // The device may take only part: with count 10 and 4 written, the next pass offers the
        // remaining 6 from offset 4. A failure gives -1 even when earlier bytes went out.
        if (!device->Write(bytes + sent, static_cast<size_t>(count - sent), written))
            return -1;
        if (written == 0) {
            if (++silent >= kSilentWritesAllowed)
                return -2;
            continue;
        }
        // Progress resets the count, so only two silent writes in a row end in -2.
        silent = 0;
        sent += static_cast<int>(written);
    }
    return sent;
}

int SerialPort::Purge()
{
    if (!device) {
        SetLastError(EBADF);
        return 0;
    }
    return device->PurgeInput() ? 1 : 0;
}

int SerialPort::SetTimeouts(uint32_t interval, uint32_t total)
{
    if (interval == cachedInterval && total == cachedTotal)
        return 1;
    if (!device) {
        SetLastError(EBADF);
        return 0;
    }
    SerialTimeouts timeouts;
    timeouts.readInterval = interval;
    // With zero multipliers the total time-outs do not grow with the number of bytes asked for.
    timeouts.readTotalMultiplier = 0;
    timeouts.readTotalConstant = total;
    timeouts.writeTotalMultiplier = 0;
    timeouts.writeTotalConstant = kWriteTimeoutMs;
    if (!device->SetTimeouts(timeouts))
        return 0;
    // Cached only once the device has accepted them, so a refused request is passed on again next
    // time.
    cachedInterval = interval;
    cachedTotal = total;
    return 1;
}

int SerialPort::GetState(LineSettings& settings)
{
    if (!device) {
        SetLastError(EBADF);
        return 0;
    }
    return device->GetState(settings) ? 1 : 0;
}

int SerialPort::SetState(const LineSettings& settings)
{
    if (!device) {
        SetLastError(EBADF);
        return 0;
    }
    bool applied = device->SetState(settings);
    device->SetupQueues(inputQueueSize, outputQueueSize);
    return applied ? 1 : 0;
}

int SerialPort::GetProperties(PortCapabilities& capabilities)
{
    if (!device) {
        SetLastError(EBADF);
        return 0;
    }
    if (!device->GetProperties(capabilities))
        return 0;
    if (capabilities.settableBaud == 0) {
        for (const BaudRateEntry& entry : BaudRateTable::entries)
            if (BaudRateTable::PortRuns(capabilities, entry))
                capabilities.settableBaud |= entry.capabilityBit;
    }
    if (capabilities.maxBaud == 0) {
        capabilities.maxBaud = PortCapability::kBaudUser;
        // The last entry not above maxBaudRate wins, which relies on the table rising in rate. If
        // no entry fits, kBaudUser stays.
        for (const BaudRateEntry& entry : BaudRateTable::entries)
            if (entry.rate <= capabilities.maxBaudRate)
                capabilities.maxBaud = entry.capabilityBit;
    }
    return 1;
}

int SerialPort::GetModemStatus(uint32_t& status)
{
    if (!device) {
        SetLastError(EBADF);
        return 0;
    }
    return device->GetModemStatus(status) ? 1 : 0;
}

int SerialPort::SetDtr(bool on)
{
    LineSettings settings;
    if (!GetState(settings))
        return 0;
    settings.dtrControl = on ? DtrControl::Enable : DtrControl::Disable;
    return SetState(settings);
}

// Only a zero `previous` matters; other values are not looked at. The cursor steps down to entry 0
// and then to -1, which gives 0. Passing that 0 back would restart the walk, so a caller must stop
// there, as ProbePort does.
int SerialPort::NextScanRate(int previous)
{
    if (previous == 0)
        rateCursor = BaudRateTable::scanStart;
    if (rateCursor < 0)
        return 0;
    return static_cast<int>(BaudRateTable::entries[rateCursor--].rate);
}
