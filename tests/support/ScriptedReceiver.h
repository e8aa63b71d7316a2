#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/serial/SerialDevice.h"

// A serial device on TheClock() that plays a firmware receiver byte by byte as a test
// scripts it: it splits what the computer writes into the download command, block packets, EOT
// and CAN, and answers each with the bytes the test's policy returns. Output is scheduled at a
// time; a read waits on the clock for it within its time-out, as a real port would.
class ScriptedReceiver : public SerialDevice {
public:
    enum class Kind { Block, Eot, Can };
    struct Frame {
        Kind kind = Kind::Block;
        uint8_t header = 0;        // SOH or STX for a block
        uint8_t number = 0;
        uint8_t complement = 0;
        std::string data;          // the data bytes of a block
        std::string check;         // its CRC (2 bytes) or sum (1 byte)
        int64_t atMs = 0;
    };
    using Policy = std::function<std::string(const Frame& frame, int index)>;

    // crcMode says how the receiver reads packets (it matches the start request the test sends).
    ScriptedReceiver(bool crcMode, Policy policy) : crcMode(crcMode), policy(std::move(policy))
    {
    }

    // Bytes that become readable `delayMs` after the download command arrived.
    void AfterCommand(int64_t delayMs, const std::string& bytes) { afterCommand.push_back({delayMs, bytes}); }

    const std::vector<Frame>& Frames() const { return frames; }
    const std::string& Preamble() const { return preamble; }
    // When the download command had arrived; -1 before.
    int64_t CommandMs() const { return commandMs; }
    // Data of all blocks in order, duplicates of a repeated block number left out.
    std::string ReceivedData() const;
    int ReadCalls() const { return readCalls; }
    const LineSettings& State() const { return settings; }
    const SerialTimeouts& Timeouts() const { return timeouts; }

    bool GetModemStatus(uint32_t& status) override
    {
        status = 0;
        return true;
    }
    bool SetupQueues(uint32_t, uint32_t) override { return true; }
    bool PurgeInput() override;
    bool Read(uint8_t* buffer, size_t n, size_t& got) override;
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override;
    bool SetTimeouts(const SerialTimeouts& t) override
    {
        timeouts = t;
        return true;
    }
    bool GetState(LineSettings& s) override
    {
        s = settings;
        return true;
    }
    bool SetState(const LineSettings& s) override
    {
        settings = s;
        return true;
    }
    bool GetProperties(PortCapabilities& capabilities) override
    {
        capabilities = {};
        return true;
    }

    static constexpr char kCommand[] = "AT\x1B[\x1B-\r";

private:
    void Schedule(int64_t atMs, const std::string& bytes);
    void Consume(uint8_t byte);

    struct Pending {
        int64_t atMs;
        uint8_t byte;
    };
    bool crcMode;
    Policy policy;
    std::vector<std::pair<int64_t, std::string>> afterCommand;
    int64_t commandMs = -1;
    std::string preamble;
    std::string packet;
    std::vector<Frame> frames;
    std::deque<Pending> output;
    LineSettings settings;
    SerialTimeouts timeouts;
    int readCalls = 0;
};

// Hands out the receiver the caller keeps, whatever the name, so that it outlives the port that
// opened it.
class ScriptedReceiverProvider : public SerialDeviceProvider {
public:
    ScriptedReceiver* device = nullptr; // not owned: the caller's
    std::unique_ptr<SerialDevice> Open(const std::string& name) override;
};
