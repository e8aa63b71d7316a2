#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The serial device contract: what the system needs of an open serial port, whether it is a real
// port over termios, a pseudo-terminal or the in-process simulated router. Every failing call
// sets the thread's last error (platform/LastError.h) before it returns false.

enum class DtrControl : uint8_t { Disable = 0, Enable = 1, Handshake = 2 };
enum class RtsControl : uint8_t { Disable = 0, Enable = 1, Handshake = 2, Toggle = 3 };

// The line settings record. Fields without a Linux counterpart are kept and ignored.
struct LineSettings {
    uint32_t baudRate = 0;
    uint8_t byteSize = 8;
    uint8_t parity = 0;   // 0 none
    uint8_t stopBits = 0; // 0 one stop bit
    uint16_t xonLim = 0;
    uint16_t xoffLim = 0;
    bool binary = true;
    bool parityCheck = false;
    bool outxCtsFlow = false;
    bool outxDsrFlow = false;
    bool dsrSensitivity = false;
    bool txContinueOnXoff = false;
    bool outX = false;
    bool inX = false;
    bool errorCharEnabled = false;
    bool nullStrip = false;
    bool abortOnError = false;
    DtrControl dtrControl = DtrControl::Enable;
    RtsControl rtsControl = RtsControl::Enable;
    char xonChar = 0x11;
    char xoffChar = 0x13;
    char errorChar = 0;
    char eofChar = 0;
    char evtChar = 0;

    bool operator==(const LineSettings&) const = default;
};

// Capability bits of a port (the values the system's tables use).
namespace PortCapability {
constexpr uint32_t kSettableBaud = 0x02;        // settable parameters: baud rate
constexpr uint32_t kSettableHandshaking = 0x10; // settable parameters: flow control
constexpr uint32_t kRtsCts = 0x02;              // provided: RTS/CTS flow control
constexpr uint32_t kXonXoff = 0x10;             // provided: XON/XOFF flow control
constexpr uint32_t kBaudUser = 0x10000000;      // maximum rate: no fixed maximum
}

struct PortCapabilities {
    uint32_t maxBaud = 0;          // one rate capability bit, or kBaudUser
    uint32_t maxBaudRate = 0;      // the highest rate in bit/s, 0 for no fixed maximum
    uint32_t settableBaud = 0;     // rate capability bits the port can run
    uint32_t providedCapabilities = 0;
    uint32_t settableParams = 0;
    uint32_t currentRxQueue = 0;
    uint32_t currentTxQueue = 0;
};

// Read and write time-outs in milliseconds. A read with interval 0xFFFFFFFF and multiplier 0
// returns as soon as bytes are there, and with 0 bytes only after readTotalConstant ms of silence.
struct SerialTimeouts {
    uint32_t readInterval = 0;
    uint32_t readTotalMultiplier = 0;
    uint32_t readTotalConstant = 0;
    uint32_t writeTotalMultiplier = 0;
    uint32_t writeTotalConstant = 0;
};

constexpr uint32_t kMaxDword = 0xFFFFFFFFu;

class SerialDevice {
public:
    virtual ~SerialDevice() = default; // closes the device

    // Modem status lines; a device without modem lines reports 0 and succeeds.
    virtual bool GetModemStatus(uint32_t& status) = 0;
    // Records the requested queue sizes (kernel buffers are fixed).
    virtual bool SetupQueues(uint32_t input, uint32_t output) = 0;
    // Discards received bytes that were not read yet; never our own output.
    virtual bool PurgeInput() = 0;
    // One read of up to n bytes under the read time-outs. False on failure (including a hang-up
    // of the other side), with `got` set to what was read before it.
    virtual bool Read(uint8_t* buffer, size_t n, size_t& got) = 0;
    // Writes as much of the buffer as the output takes within the write time-out.
    // `written` 0 with true means the output made no progress.
    virtual bool Write(const uint8_t* buffer, size_t n, size_t& written) = 0;
    virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;
    virtual bool GetState(LineSettings& settings) = 0;
    // Applies the settings, DTR included. A rate the device cannot run fails.
    virtual bool SetState(const LineSettings& settings) = 0;
    virtual bool GetProperties(PortCapabilities& capabilities) = 0;
};

// Opens serial devices by name. Tests install one that hands out simulated routers.
class SerialDeviceProvider {
public:
    virtual ~SerialDeviceProvider() = default;
    // The open device, or null with the last error set (EBUSY for a port in use).
    virtual std::unique_ptr<SerialDevice> Open(const std::string& name) = 0;
};

// The program-wide provider: the system's serial ports unless something else is installed.
SerialDeviceProvider& TheSerialDevices();
// Installs `provider` (not owned; nullptr restores the system's). Returns the previous one.
SerialDeviceProvider* SetTheSerialDevices(SerialDeviceProvider* provider);
