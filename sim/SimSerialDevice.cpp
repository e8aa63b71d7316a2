/*
 * Turns a serial port's calls into exchanges with a simulated router, all on TheClock()'s time. A
 * write hands its bytes to the router's Receive. A read moves the router's due output through two
 * buffers, inFlight for bytes still on the line and unread for bytes that have arrived, and sleeps
 * until more may come or its time-out ends. The port counts as open, with DTR first raised, from
 * construction until destruction.
 */
#include "sim/SimSerialDevice.h"

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Modem status bits as the system reports them.
constexpr uint32_t kCtsOn = 0x10;
constexpr uint32_t kDsrOn = 0x20;
constexpr uint32_t kRlsdOn = 0x80;

constexpr uint32_t kRates[] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000,
    57600, 115200, 128000, 230400};

// A held write waits this long when no write time-out is set, instead of for ever.
constexpr int64_t kHeldWriteMs = 500;

// The line's pace runs in microseconds; this device's clock in milliseconds.
int64_t ToUs(int64_t ms)
{
    return ms * 1000;
}

// Rounds up, so that a sleep until the result never ends before the moment itself: 1041 us gives 2
// ms, and 2000 us also gives 2 ms.
int64_t ToMsAfter(int64_t us)
{
    return us / 1000 + (us % 1000 != 0);
}

} // namespace

SimSerialDevice::SimSerialDevice(std::shared_ptr<SimRouter> simRouter, std::shared_ptr<bool> openFlag)
    : router(std::move(simRouter)), inUse(std::move(openFlag))
{
    *inUse = true;
    lineSettings.baudRate = 9600;
    router->SetLineSpeed(lineSettings.baudRate);
    router->SetDtr(true, TheClock().NowMs());
}

SimSerialDevice::~SimSerialDevice()
{
    // Closing a port drops DTR.
    router->SetDtr(false, TheClock().NowMs());
    *inUse = false;
}

bool SimSerialDevice::GetModemStatus(uint32_t& status)
{
    status = kCtsOn | kDsrOn | (router->CallUp() ? kRlsdOn : 0);
    return true;
}

bool SimSerialDevice::SetupQueues(uint32_t input, uint32_t output)
{
    // The sizes are only kept for GetProperties to report; they do not limit the buffers here.
    inputQueue = input;
    outputQueue = output;
    return true;
}

void SimSerialDevice::ApplyPace(int64_t nowMs)
{
    // Rate 0 stands for an unpaced line. Reads and writes both call this first, because the option
    // and the port's speed may change between them.
    const uint32_t rate = router->Options().pace ? lineSettings.baudRate : 0;
    writeLine.SetRate(rate, ToUs(nowMs));
    readLine.SetRate(rate, ToUs(nowMs));
}

bool SimSerialDevice::PurgeInput()
{
    // Received bytes can be in three places: arrived, on the line, or still with the router. All
    // three are emptied, but router output due later than now still comes.
    unread.clear();
    inFlight.clear();
    readLine.Passed(0, true);
    router->DiscardOutput(TheClock().NowMs());
    return true;
}

bool SimSerialDevice::Read(uint8_t* buffer, size_t n, size_t& got)
{
    got = 0;
    Clock& clock = TheClock();
    const int64_t startMs = clock.NowMs();
    const bool intervalOff = timeouts.readInterval == kMaxDword;
    const bool immediate = intervalOff && timeouts.readTotalMultiplier == 0 && timeouts.readTotalConstant == 0;
    const bool total = timeouts.readTotalMultiplier != 0 || timeouts.readTotalConstant != 0;
    // An immediate read ends at its start time, a read with a total time-out after multiplier * n
    // + constant, and any other has no deadline yet. With multiplier 2, constant 100 and n = 50
    // that is 200 ms. The 64-bit casts keep the product from overflowing.
    int64_t deadlineMs = immediate ? startMs
        : total ? startMs + int64_t(timeouts.readTotalMultiplier) * int64_t(n) + timeouts.readTotalConstant
                : SimRouter::kNever;
    while (got < n) {
        int64_t nowMs = clock.NowMs();
        ApplyPace(nowMs);
        inFlight += router->TakeOutput(nowMs);
        if (!inFlight.empty()) {
            readLine.Begin(ToUs(nowMs));
            // Only what the line can have carried by now becomes readable; the rest stays in
            // inFlight for a later pass or a later read.
            const size_t arrived = std::min(inFlight.size(), readLine.Allowance(ToUs(nowMs)));
            unread.append(inFlight, 0, arrived);
            inFlight.erase(0, arrived);
            readLine.Passed(arrived, inFlight.empty());
        }
        if (!unread.empty()) {
            size_t take = std::min(n - got, unread.size());
            std::memcpy(buffer + got, unread.data(), take);
            unread.erase(0, take);
            got += take;
            // Once bytes are there, a read without an interval time-out returns at once; with
            // one, it goes on until the line has been silent that long.
            if (intervalOff || got == n)
                break;
            if (timeouts.readInterval != 0)
                deadlineMs = std::min(deadlineMs, nowMs + int64_t(timeouts.readInterval));
            continue;
        }
        if (nowMs >= deadlineMs)
            break;
        int64_t wakeMs = std::min(router->NextOutputMs(nowMs), deadlineMs);
        // Bytes already on the line may arrive before the router has anything new to send, so the
        // next of them can end the sleep too.
        if (!inFlight.empty())
            wakeMs = std::min(wakeMs, ToMsAfter(readLine.ThroughUs(1, ToUs(nowMs))));
        if (wakeMs == SimRouter::kNever)
            break; // nothing will ever come: a real port would block for good
        clock.SleepMs(wakeMs - nowMs);
    }
    return true;
}

bool SimSerialDevice::Write(const uint8_t* buffer, size_t n, size_t& written)
{
    written = 0;
    Clock& clock = TheClock();
    if (router->HoldsOutput()) {
        // A held write uses up its time-out, then reports success with nothing written; the router
        // never sees the bytes.
        int64_t waitMs = int64_t(timeouts.writeTotalMultiplier) * int64_t(n) + timeouts.writeTotalConstant;
        clock.SleepMs(waitMs > 0 ? waitMs : kHeldWriteMs);
        return true;
    }
    size_t count = n;
    const int64_t startMs = clock.NowMs();
    ApplyPace(startMs);
    if (writeLine.Rate() != 0) {
        // The write lasts until its bytes have gone; at its time-out only those that went count.
        writeLine.Begin(ToUs(startMs));
        // A limit of 0 means no time-out. At 9600 baud, with ten bits to a byte, 96 bytes need 100
        // ms; under a 50 ms limit about 48 of them go, and only those reach the router and are
        // reported as written.
        const int64_t limitMs = int64_t(timeouts.writeTotalMultiplier) * int64_t(n) + timeouts.writeTotalConstant;
        int64_t doneMs = ToMsAfter(writeLine.ThroughUs(n, ToUs(startMs)));
        if (limitMs > 0 && doneMs > startMs + limitMs) {
            doneMs = startMs + limitMs;
            count = std::min(n, writeLine.Allowance(ToUs(doneMs)));
        }
        clock.SleepMs(doneMs - startMs);
        writeLine.Passed(count, true);
    }
    // The clock is read again after the sleep, so the router gets the bytes at the time the last
    // of them went.
    router->Receive(std::string(reinterpret_cast<const char*>(buffer), count), clock.NowMs());
    written = count;
    return true;
}

bool SimSerialDevice::SetTimeouts(const SerialTimeouts& newTimeouts)
{
    timeouts = newTimeouts;
    return true;
}

bool SimSerialDevice::GetState(LineSettings& settings)
{
    settings = lineSettings;
    return true;
}

bool SimSerialDevice::SetState(const LineSettings& settings)
{
    // A speed outside the table is refused before anything changes: the old settings, the router's
    // line speed and DTR all stay.
    if (std::find(std::begin(kRates), std::end(kRates), settings.baudRate) == std::end(kRates)) {
        SetLastError(EINVAL);
        return false;
    }
    lineSettings = settings;
    router->SetLineSpeed(settings.baudRate);
    router->SetDtr(settings.dtrControl != DtrControl::Disable, TheClock().NowMs());
    return true;
}

bool SimSerialDevice::GetProperties(PortCapabilities& capabilities)
{
    capabilities = {};
    capabilities.maxBaud = PortCapability::kBaudUser;
    capabilities.settableParams = PortCapability::kSettableBaud | PortCapability::kSettableHandshaking;
    capabilities.providedCapabilities = PortCapability::kRtsCts | PortCapability::kXonXoff;
    capabilities.currentRxQueue = inputQueue;
    capabilities.currentTxQueue = outputQueue;
    return true;
}
