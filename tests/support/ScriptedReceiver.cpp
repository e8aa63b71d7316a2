/*
 * Plays the receiving end of a block transfer on the test clock. Each written byte goes through
 * Consume, which first collects the preamble until the download command ends it, then assembles
 * frames, records them and asks the policy for an answer. Answers go through Schedule into one
 * queue ordered by due time, from which Read takes bytes and PurgeInput drops them. Time moves
 * only in Read, which sleeps on the clock; writing takes none.
 */
#include "tests/support/ScriptedReceiver.h"

#include <algorithm>
#include <cstring>

std::string ScriptedReceiver::ReceivedData() const
{
    std::string data;
    int last = -1;
    // Only the directly preceding block counts for a repeat, so number 1 coming again after the
    // one-byte count has wrapped past 255 is new data.
    for (const Frame& frame : frames) {
        if (frame.kind != Kind::Block || frame.number == last)
            continue;
        data += frame.data;
        last = frame.number;
    }
    return data;
}

bool ScriptedReceiver::PurgeInput()
{
    int64_t now = TheClock().NowMs();
    // Bytes due later stay queued, as they have not arrived yet.
    std::erase_if(output, [now](const Pending& p) { return p.atMs <= now; });
    return true;
}

bool ScriptedReceiver::Read(uint8_t* buffer, size_t n, size_t& got)
{
    ++readCalls;
    got = 0;
    Clock& clock = TheClock();
    int64_t deadline = clock.NowMs() + timeouts.readTotalConstant;
    // With a time-out of 1000, a byte due in 300 ms makes the clock advance 300 and is returned at
    // once; one due in 1500 ms stays queued, and the read ends after 1000 with got at 0.
    if (!output.empty() && output.front().atMs > clock.NowMs() && output.front().atMs <= deadline)
        clock.SleepMs(output.front().atMs - clock.NowMs());
    while (got < n && !output.empty() && output.front().atMs <= clock.NowMs()) {
        buffer[got++] = output.front().byte;
        output.pop_front();
    }
    if (got == 0 && deadline > clock.NowMs())
        clock.SleepMs(deadline - clock.NowMs());
    return true;
}

bool ScriptedReceiver::Write(const uint8_t* buffer, size_t n, size_t& written)
{
    for (size_t i = 0; i < n; ++i)
        Consume(buffer[i]);
    written = n;
    return true;
}

void ScriptedReceiver::Schedule(int64_t atMs, const std::string& bytes)
{
    for (char c : bytes) {
        // upper_bound places a byte behind those with the same time, so a reply keeps its byte
        // order and Read can rely on the front being the earliest.
        auto at = std::upper_bound(output.begin(), output.end(), atMs,
                                   [](int64_t t, const Pending& p) { return t < p.atMs; });
        output.insert(at, Pending{atMs, static_cast<uint8_t>(c)});
    }
}

void ScriptedReceiver::Consume(uint8_t byte)
{
    int64_t now = TheClock().NowMs();
    if (commandMs < 0) {
        preamble.push_back(static_cast<char>(byte));
        if (preamble.ends_with(kCommand)) {
            commandMs = now;
            for (const auto& [delay, bytes] : afterCommand)
                Schedule(now + delay, bytes);
        }
        return;
    }
    packet.push_back(static_cast<char>(byte));
    uint8_t first = static_cast<uint8_t>(packet[0]);
    Frame frame;
    frame.atMs = now;
    if (first == 0x01 || first == 0x02) {
        size_t dataBytes = first == 0x02 ? 1024 : 128;
        size_t checkBytes = crcMode ? 2 : 1;
        // A packet is header, number, complement, data and check: 1029 bytes for 1024 data bytes
        // with CRC, 132 for 128 with a sum. Until then the bytes wait in packet.
        if (packet.size() < 3 + dataBytes + checkBytes)
            return;
        frame.kind = Kind::Block;
        frame.header = first;
        frame.number = static_cast<uint8_t>(packet[1]);
        frame.complement = static_cast<uint8_t>(packet[2]);
        frame.data = packet.substr(3, dataBytes);
        frame.check = packet.substr(3 + dataBytes);
    } else {
        frame.kind = first == 0x04 ? Kind::Eot : Kind::Can;
        frame.header = first;
    }
    packet.clear();
    frames.push_back(frame);
    // The index counts frames from 0, repeats included. The answer is due at once, so the next
    // Read can return it.
    Schedule(now, policy(frames.back(), static_cast<int>(frames.size()) - 1));
}

namespace {

// The port's handle on the caller's receiver.
class BorrowedReceiver : public SerialDevice {
public:
    explicit BorrowedReceiver(ScriptedReceiver& device) : device(device) {}
    bool GetModemStatus(uint32_t& status) override { return device.GetModemStatus(status); }
    bool SetupQueues(uint32_t input, uint32_t output) override { return device.SetupQueues(input, output); }
    bool PurgeInput() override { return device.PurgeInput(); }
    bool Read(uint8_t* buffer, size_t n, size_t& got) override { return device.Read(buffer, n, got); }
    bool Write(const uint8_t* buffer, size_t n, size_t& written) override { return device.Write(buffer, n, written); }
    bool SetTimeouts(const SerialTimeouts& timeouts) override { return device.SetTimeouts(timeouts); }
    bool GetState(LineSettings& settings) override { return device.GetState(settings); }
    bool SetState(const LineSettings& settings) override { return device.SetState(settings); }
    bool GetProperties(PortCapabilities& capabilities) override { return device.GetProperties(capabilities); }

private:
    ScriptedReceiver& device; // not owned: the caller's
};

} // namespace

std::unique_ptr<SerialDevice> ScriptedReceiverProvider::Open(const std::string&)
{
    // Each open gets its own wrapper; destroying it leaves the receiver and its records intact.
    // The device pointer must be set before this call.
    return std::make_unique<BorrowedReceiver>(*device);
}
