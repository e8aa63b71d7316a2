/*
 * Plays the receiving side of an XMODEM transfer with no clock or thread of its own; the caller
 * hands in the time. Start arms the first request, and Feed fires overdue timers before it
 * collects bytes into a block, which is checked and answered once full. Requests and answers share
 * one queue, each with the time it is due; TakeOutput empties it from the front, and NextEventMs
 * tells the caller when to look again. Once the phase is Done, input is ignored and only queued
 * output remains to be taken.
 */
#include "sim/XmodemReceiver.h"

#include "platform/os/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

constexpr uint8_t kSoh = 0x01;
constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEot = 0x04;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kCrcRequest = 'C';

// Computed bit by bit on purpose: the sender works from a table, so the two do not share a fault.
uint16_t Crc16(const uint8_t* data, size_t length)
{
    // CRC with polynomial 0x1021, starting from zero, highest bit first, as XMODEM has it. The
    // single byte 0x01 starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth folds
    // the polynomial in to give 0x1021.
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

uint8_t Sum8(const uint8_t* data, size_t length)
{
    unsigned sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += data[i];
    return static_cast<uint8_t>(sum);
}

} // namespace

XmodemReceiver::XmodemReceiver(const XmodemReceiverOptions& options) : options(options) {}

void XmodemReceiver::Start(int64_t nowMs)
{
    // A limit of 0 leaves the timer unset, so the receiver stays silent; cancelAfterBlock 0 still
    // needs it, because that cancel is sent when the first request falls due.
    if (options.requestLimit > 0 || options.cancelAfterBlock == 0)
        nextRequestMs = nowMs + options.firstRequestDelayMs;
}

void XmodemReceiver::Feed(const std::string& bytes, int64_t nowMs)
{
    // Overdue timers go first: a block that paused too long must be dropped before the new bytes,
    // or they would be added to it.
    RunTimers(nowMs);
    for (char c : bytes) {
        if (phase == Phase::Done)
            return;
        TakeByte(static_cast<uint8_t>(c), nowMs);
    }
}

std::string XmodemReceiver::TakeOutput(int64_t nowMs)
{
    RunTimers(nowMs);
    std::string due;
    while (!output.empty() && output.front().dueMs <= nowMs) {
        due += output.front().bytes;
        output.pop_front();
    }
    return due;
}

int64_t XmodemReceiver::NextEventMs() const
{
    int64_t next = output.empty() ? kNever : output.front().dueMs;
    if (phase != Phase::Done)
        next = std::min({next, nextRequestMs, packetDeadlineMs, idleDeadlineMs});
    return next;
}

// Timers fire in time order, each at its own moment, however late the caller looks.
void XmodemReceiver::RunTimers(int64_t nowMs)
{
    // With requests every 3000 ms from 0 and a first call at 7000, this queues requests for 0,
    // 3000 and 6000 and leaves the next at 9000. Each branch must move or clear its timer, or the
    // loop would fire the same one again.
    while (phase != Phase::Done) {
        int64_t when = std::min({nextRequestMs, packetDeadlineMs, idleDeadlineMs});
        if (when > nowMs)
            return;
        if (when == nextRequestMs) {
            if (options.cancelAfterBlock == 0) {
                nextRequestMs = kNever;
                Cancel(when);
            } else if (requestsSent < options.requestLimit) {
                output.push_back({when, std::string(1, static_cast<char>(options.crc ? kCrcRequest : kNak))});
                ++requestsSent;
                nextRequestMs = when + options.requestIntervalMs;
            } else {
                // The last request gets a full interval too: 20 requests 3000 ms apart from 0 end
                // at 57000, and the receiver gives up at 60000.
                nextRequestMs = kNever;
                Finish(XmodemOutcome::NoSender);
            }
        } else if (when == packetDeadlineMs) {
            packet.clear();
            packetDeadlineMs = kNever;
            Error(when);
        } else {
            Error(when);
        }
    }
}

void XmodemReceiver::TakeByte(uint8_t byte, int64_t nowMs)
{
    // Inside a block each byte is content, so a 0x04 or 0x18 there is not taken for EOT or CAN.
    if (!packet.empty()) {
        // A slow line may take longer than the time-out for a whole block; only a pause counts.
        packetDeadlineMs = nowMs + options.packetTimeoutMs;
        packet.push_back(static_cast<char>(byte));
        if (packet.size() == packetLength)
            CheckPacket(nowMs);
        return;
    }
    bool can = byte == kCan;
    bool secondCan = can && sawCan;
    sawCan = can && !secondCan;
    switch (byte) {
    case kSoh:
    case kStx:
        packet.assign(1, static_cast<char>(byte));
        // Start byte, number and its complement, then data and check: 3 + 128 + 2 = 133 bytes with
        // CRC, 132 with the 8-bit sum, 1029 for a 1024-byte block with CRC.
        packetLength = 3 + (byte == kStx ? 1024 : 128) + (options.crc ? 2 : 1);
        packetDeadlineMs = nowMs + options.packetTimeoutMs;
        idleDeadlineMs = kNever;
        nextRequestMs = kNever;
        phase = Phase::Blocks;
        eotsInARow = 0; // an EOT before a block was noise: the transfer goes on
        break;
    case kEot:
        ++eotsSeen;
        ++eotsInARow;
        nextRequestMs = kNever;
        idleDeadlineMs = kNever;
        if (options.eotAckOn > 0 && eotsInARow >= options.eotAckOn) {
            Reply(kAck, nowMs);
            Finish(XmodemOutcome::Complete);
        } else if (!options.eotSilent) {
            Reply(kNak, nowMs);
        }
        break;
    case kCan:
        if (secondCan)
            Finish(XmodemOutcome::CancelledBySender);
        break;
    default:
        break; // line noise between blocks
    }
}

void XmodemReceiver::CheckPacket(int64_t nowMs)
{
    packetDeadlineMs = kNever;
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet.data());
    size_t size = bytes[0] == kStx ? 1024 : 128;
    uint8_t number = bytes[1];
    const uint8_t* data = bytes + 3;
    bool checkGood = options.crc
        ? Crc16(data, size) == static_cast<uint16_t>((bytes[3 + size] << 8) | bytes[4 + size])
        : Sum8(data, size) == bytes[3 + size];
    // The check covers the data only, so the number is guarded by its complement: 0x05 must come
    // with 0xFA.
    bool valid = checkGood && static_cast<uint8_t>(number ^ bytes[2]) == 0xFF;

    if (!valid) {
        Error(nowMs);
    } else if (number == expectedNumber) {
        // blocks.size() + 1 is this block's place counted from 1; unlike the wire number it does
        // not wrap after 255. These NAKs do not count towards errorLimit.
        if (static_cast<int>(blocks.size()) + 1 == options.nakBlock && faultNaksDone < options.nakBlockTimes) {
            ++faultNaksDone;
            Reply(kNak, nowMs);
        } else {
            image.insert(image.end(), data, data + size);
            blocks.push_back({number, static_cast<int>(size)});
            ++expectedNumber;
            errors = 0;
            Reply(kAck, nowMs);
            if (options.cancelAfterBlock > 0 && static_cast<int>(blocks.size()) == options.cancelAfterBlock)
                Cancel(nowMs);
        }
    } else if (!blocks.empty() && number == static_cast<uint8_t>(expectedNumber - 1)) {
        // Our ACK was lost and the sender repeats the block: acknowledge it, keep it once.
        ++duplicatesSeen;
        errors = 0;
        Reply(kAck, nowMs);
    } else {
        Cancel(nowMs); // out of sequence: the two ends no longer agree on the block count
    }
    packet.clear();
    if (phase != Phase::Done)
        idleDeadlineMs = nowMs + options.idleTimeoutMs;
}

void XmodemReceiver::Reply(uint8_t byte, int64_t nowMs)
{
    if (byte == kNak)
        ++naksSent;
    output.push_back({nowMs + options.replyDelayMs, std::string(1, static_cast<char>(byte))});
}

void XmodemReceiver::Error(int64_t nowMs)
{
    if (++errors >= options.errorLimit) {
        Cancel(nowMs);
        return;
    }
    Reply(kNak, nowMs);
    idleDeadlineMs = nowMs + options.idleTimeoutMs;
}

void XmodemReceiver::Cancel(int64_t nowMs)
{
    output.push_back({nowMs + options.replyDelayMs, std::string(2, static_cast<char>(kCan))});
    Finish(XmodemOutcome::CancelledByReceiver);
}

void XmodemReceiver::Finish(XmodemOutcome result)
{
    // The queue is left alone so that the last ACK or CAN CAN still goes out. The image is saved
    // for each outcome, so a cancelled transfer leaves the blocks accepted so far.
    phase = Phase::Done;
    outcome = result;
    nextRequestMs = packetDeadlineMs = idleDeadlineMs = kNever;
    packet.clear();
    SaveImage();
}

void XmodemReceiver::SaveImage()
{
    if (options.imagePath.empty())
        return;
    std::FILE* file = std::fopen(options.imagePath.c_str(), "wb");
    if (!file) {
        SetLastError(errno);
        imageSaved = false;
        return;
    }
    // An empty image has no data pointer to hand to fwrite: it is just the empty file.
    if (!image.empty() && std::fwrite(image.data(), 1, image.size(), file) != image.size()) {
        SetLastError(errno);
        imageSaved = false;
    }
    // Buffered data may reach the disk only on closing, so a full disk can show here first.
    if (std::fclose(file) != 0) {
        SetLastError(errno);
        imageSaved = false;
    }
}
