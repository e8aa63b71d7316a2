#pragma once

#include "sim/SimFarEnd.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// How the simulated router receives a firmware image in its download mode, and the faults it can
// be told to show. The defaults are those of a well-behaved router.
struct XmodemReceiverOptions {
    bool crc = true;                  // ask with 'C' (CRC-16); false: ask with NAK (8-bit sum)
    int64_t firstRequestDelayMs = 0;  // from Start to the first request
    int64_t requestIntervalMs = 3000; // the request is repeated while no block has come
    int requestLimit = 20;            // requests before giving up; 0: never asks, stays silent
    int64_t replyDelayMs = 0;         // from a block's last byte to its ACK or NAK
    int64_t packetTimeoutMs = 1000;   // a block whose bytes stop coming this long is NAKed
    int64_t idleTimeoutMs = 10000;    // silence between blocks before a NAK
    int errorLimit = 10;              // consecutive bad or missing blocks before the receiver cancels
    std::string imagePath;            // when set, the image received is written there at the end

    // Faults.
    int nakBlock = 0;          // the n-th new block (1 = the first) ...
    int nakBlockTimes = 0;     // ... is NAKed this many times before it is accepted
    int cancelAfterBlock = -1; // CAN CAN: -1 never, 0 instead of the first request, n after block n
    // The n-th EOT in a row is ACKed, those before it get NAK; a block after an EOT starts the count
    // again. Line noise can make a lone 0x04 between blocks, so a careful receiver (the default)
    // takes only an EOT repeated after its NAK as the end. 1: the first EOT ends it; 0: none does.
    int eotAckOn = 2;
    bool eotSilent = false;    // an EOT that is not ACKed gets no answer at all instead of NAK
};

enum class XmodemOutcome {
    Running,
    Complete,            // EOT acknowledged
    CancelledBySender,   // CAN CAN from the computer
    CancelledByReceiver, // CAN CAN from us: fault, too many errors or a block out of sequence
    NoSender,            // every request went unanswered
};

// One block the receiver accepted (repeats of a block are not listed again).
struct XmodemBlock {
    uint8_t number; // as on the wire
    int size;       // 128 or 1024
};

// The receiving end of an XMODEM transfer (CRC-16 or checksum, 128- and 1024-byte blocks), driven
// by the times handed in so that it runs on a virtual clock as well as on the real one.
class XmodemReceiver : public SimFarEnd {
public:
    explicit XmodemReceiver(const XmodemReceiverOptions& options = {});

    void Start(int64_t nowMs) override;
    void Feed(const std::string& bytes, int64_t nowMs) override;
    std::string TakeOutput(int64_t nowMs) override;
    int64_t NextEventMs() const override;
    // True once the transfer has ended and its last answer (ACK or CAN CAN) has been taken.
    bool IsFinished() const override { return outcome != XmodemOutcome::Running && output.empty(); }

    XmodemOutcome Outcome() const { return outcome; }
    bool Succeeded() const { return outcome == XmodemOutcome::Complete; }
    // The data of every accepted block in order, padding included.
    const std::vector<uint8_t>& Image() const { return image; }
    const std::vector<XmodemBlock>& Blocks() const { return blocks; }
    bool CrcMode() const { return options.crc; }
    int NaksSent() const { return naksSent; }
    int DuplicatesSeen() const { return duplicatesSeen; }
    int EotsSeen() const { return eotsSeen; } // all of them, also those a block came after
    // False when the image file could not be written (the last error says why).
    bool ImageSaved() const { return imageSaved; }

private:
    enum class Phase { Requesting, Blocks, Done };

    void RunTimers(int64_t nowMs);
    void TakeByte(uint8_t byte, int64_t nowMs);
    void CheckPacket(int64_t nowMs);
    void Reply(uint8_t byte, int64_t nowMs);
    void Error(int64_t nowMs);
    void Cancel(int64_t nowMs);
    void Finish(XmodemOutcome result);
    void SaveImage();

    struct Pending {
        int64_t dueMs;
        std::string bytes;
    };

    XmodemReceiverOptions options;
    Phase phase = Phase::Requesting;
    XmodemOutcome outcome = XmodemOutcome::Running;
    std::deque<Pending> output;
    int64_t nextRequestMs = kNever;
    int requestsSent = 0;
    std::string packet;        // the block being received, from its SOH or STX
    size_t packetLength = 0;   // its full length once the first byte is known
    int64_t packetDeadlineMs = kNever;
    int64_t idleDeadlineMs = kNever;
    bool sawCan = false;       // the previous byte between blocks was a single CAN
    uint8_t expectedNumber = 1;
    int faultNaksDone = 0;     // NAKs given so far to the block the fault names
    int errors = 0;            // consecutive
    int naksSent = 0;
    int duplicatesSeen = 0;
    int eotsSeen = 0;
    int eotsInARow = 0;        // since the last block
    bool imageSaved = true;
    std::vector<uint8_t> image;
    std::vector<XmodemBlock> blocks;
};
