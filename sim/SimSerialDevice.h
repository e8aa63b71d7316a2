#pragma once

#include "platform/serial/SerialDevice.h"
#include "sim/SimLinePacer.h"
#include "sim/SimRouter.h"

#include <memory>
#include <string>

// The in-process face of the simulated router: a serial device on TheClock(). A read with nothing
// to return lets the clock run to the router's next output or to the end of the read time-out,
// so on a virtual clock a silent 500 ms read costs no real time. With the router's `pace` option
// the line carries bytes at the port's speed: a write lasts until its bytes have gone, and the
// router's output reaches reads at the same pace.
class SimSerialDevice : public SerialDevice {
public:
    // `inUse` is set while the device is open and cleared when it closes (exclusive open).
    SimSerialDevice(std::shared_ptr<SimRouter> router, std::shared_ptr<bool> inUse);
    ~SimSerialDevice() override;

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
    void ApplyPace(int64_t nowMs);

    std::shared_ptr<SimRouter> router;
    std::shared_ptr<bool> inUse;
    SerialTimeouts timeouts;
    LineSettings lineSettings;
    uint32_t inputQueue = 4096;
    uint32_t outputQueue = 4096;
    std::string inFlight; // router output on its way to us over a paced line
    std::string unread;   // router output arrived but not yet handed to a read
    SimLinePacer writeLine; // computer -> router
    SimLinePacer readLine;  // router -> computer
};
