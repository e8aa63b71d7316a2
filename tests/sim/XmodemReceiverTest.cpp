/*
 * Plays the sending side of XMODEM against XmodemReceiver and checks its answers, its outcome and
 * the image it keeps. The receiver has no clock of its own: the tests pass the time to Start, Feed
 * and TakeOutput, so long waits take no real time. Packet builds what goes on the wire from
 * BlockData, and the expected image is rebuilt from BlockData as well. Most behaviour is a table
 * of steps run by one parameterised test; the separate tests cover event times, delayed replies,
 * number wrap, slow lines and the saved file.
 */
#include "sim/XmodemReceiver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Strings rather than characters, so that expected answers can be joined, as in kAck + kCanCan.
const std::string kAck = "\x06";
const std::string kNak = "\x15";
// Cancelling takes two CANs in a row; the case SingleCanIsIgnored shows that one alone changes
// nothing.
const std::string kCanCan = "\x18\x18";
const std::string kEot = "\x04";

// CRC-16 with polynomial 0x1021, start value 0, highest bit first, kept apart from the receiver's
// own computation so that a mistake there cannot cancel itself out. For the single byte 0x01 the
// register starts at 0x0100, seven shifts bring it to 0x8000, and the eighth pushes the top bit
// out and leaves 0x1021.
uint16_t ReferenceCrc(const std::string& data)
{
    // The textbook check value of "123456789" pins this down (see CrcOfCheckString below).
    uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= static_cast<uint16_t>(c << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// The content depends on the block number, so a lost, repeated or swapped neighbour shows in the
// image: block 1 begins 31, 38, 45, block 2 begins 62, 69, 76. Numbers 256 apart give equal
// content. A 1024-byte block contains each byte value four times, control characters included, so
// the receiver must find its end by length.
std::string BlockData(int number, int size)
{
    std::string data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((number * 31 + i * 7) & 0xFF);
    return data;
}

// Each kind spoils one field and leaves the data intact, so a NAK can be traced to that one check.
enum Damage { None, BadCheck, BadComplement };

// A packet as a sender puts it on the wire.
std::string Packet(int number, bool crc, int size = 128, Damage damage = None)
{
    std::string data = BlockData(number, size);
    std::string p;
    // Any size but 1024 gets the header of a 128-byte block, so 128 and 1024 are the sizes that
    // make a well-formed packet.
    p += static_cast<char>(size == 1024 ? 0x02 : 0x01);
    p += static_cast<char>(number & 0xFF);
    // Number and complement must add up to 0xFF: block 1 sends 0x01 0xFE. BadComplement flips the
    // lowest bit, giving 0xFF for block 1.
    p += static_cast<char>(~number & 0xFF) ^ (damage == BadComplement ? 1 : 0);
    p += data;
    if (crc) {
        // BadCheck flips a single bit of the CRC, which goes out high byte first.
        uint16_t value = ReferenceCrc(data) ^ (damage == BadCheck ? 0x0100 : 0);
        p += static_cast<char>(value >> 8);
        p += static_cast<char>(value & 0xFF);
    } else {
        // The older check is the sum of the data bytes modulo 256; header and number are not part
        // of it.
        unsigned sum = 0;
        for (unsigned char c : data)
            sum += c;
        p += static_cast<char>((sum + (damage == BadCheck ? 1 : 0)) & 0xFF);
    }
    return p;
}

// One exchange: after `waitMs` of silence the computer sends `feed`; the receiver's answer
// collected right then must be `reply`.
struct Step {
    // Counted from the step before, not from the start of the transfer.
    int64_t waitMs;
    // Empty means that the receiver is just polled at that time.
    std::string feed;
    std::string reply;
};

struct ReceiverCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    XmodemReceiverOptions options;
    std::vector<Step> steps;
    XmodemOutcome outcome;
    std::vector<std::pair<int, int>> blocksKept; // {number, size} of the blocks the image holds, in order
};

// Lets a table entry change a few defaults in place. It takes a plain function pointer, so the
// lambdas passed to it cannot capture anything.
XmodemReceiverOptions With(void (*change)(XmodemReceiverOptions&))
{
    XmodemReceiverOptions options;
    change(options);
    return options;
}

// The waits add up within a case. In RequestRepeatedUntilABlockComes the "C" goes out at 0,
// nothing more at 2999, and again at 3000 and 6000. Inside a block the limit is shorter:
// UnfinishedBlockTimesOutWithNak sends 60 of 133 bytes and gets its NAK after 1000 ms, while
// silence between blocks is NAKed after 10000 ms.
std::vector<ReceiverCase> Cases()
{
    // Named so that Packet(1, !crc) reads as a packet with a checksum.
    const bool crc = true;
    // An EOT is normally NAKed once and ACKed when repeated. OnlyTheSecondEotInARowIsAcked shows
    // what counts as a row: a block accepted in between starts the count again, a stray 0x7F does
    // not. With errorLimit = 2 the first bad block is NAKed and the second cancels. Cancelled and
    // unfinished transfers still list the blocks accepted so far.
    return {
        {"CrcTransferOfTwoBlocks", {},
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, Packet(2, crc, 1024), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}, {2, 1024}}},
        {"ChecksumTransferStartsWithNak", With([](auto& o) { o.crc = false; }),
         {{0, "", kNak}, {0, Packet(1, !crc, 1024), kAck}, {0, Packet(2, !crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 1024}, {2, 128}}},
        {"RequestRepeatedUntilABlockComes", {},
         {{0, "", "C"}, {2999, "", ""}, {1, "", "C"}, {3000, "", "C"}, {10, Packet(1, crc), kAck}, {5000, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}}},
        {"BadCrcIsNakedAndTheRepeatAccepted", {},
         {{0, "", "C"}, {0, Packet(1, crc, 128, BadCheck), kNak}, {0, Packet(1, crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}}},
        {"BadSumIsNaked", With([](auto& o) { o.crc = false; }),
         {{0, "", kNak}, {0, Packet(1, !crc, 1024, BadCheck), kNak}, {0, Packet(1, !crc, 1024), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 1024}}},
        {"BadComplementIsNaked", {},
         {{0, "", "C"}, {0, Packet(1, crc, 128, BadComplement), kNak}, {0, Packet(1, crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}}},
        {"RepeatedBlockAckedAndKeptOnce", {},
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, Packet(1, crc), kAck}, {0, Packet(2, crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}, {2, 128}}},
        {"BlockOutOfSequenceCancels", {},
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, Packet(3, crc), kCanCan}},
         XmodemOutcome::CancelledByReceiver, {{1, 128}}},
        {"UnfinishedBlockTimesOutWithNak", {},
         {{0, "", "C"}, {0, Packet(1, crc).substr(0, 60), ""}, {1000, "", kNak}, {0, Packet(1, crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}}},
        {"SilenceBetweenBlocksIsNaked", {},
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {10000, "", kNak}, {0, Packet(2, crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}, {2, 128}}},
        {"TooManyErrorsCancel", With([](auto& o) { o.errorLimit = 2; }),
         {{0, "", "C"}, {0, Packet(1, crc, 128, BadCheck), kNak}, {0, Packet(1, crc, 128, BadCheck), kCanCan}},
         XmodemOutcome::CancelledByReceiver, {}},
        {"SenderCancelsWithTwoCans", {},
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, kCanCan, ""}},
         XmodemOutcome::CancelledBySender, {{1, 128}}},
        {"SingleCanIsIgnored", {},
         {{0, "", "C"}, {0, "\x18" + Packet(1, crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}}},
        {"EmptyImageIsJustEot", {},
         {{0, "", "C"}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {}},
        // Noise made a lone 0x04 before block 2: NAKed as an EOT, the block goes on the transfer,
        // and the sender's repeat of it on that NAK is the one retry it costs.
        {"StrayEotBetweenBlocksCostsOneRetry", {},
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, kEot + Packet(2, crc), kNak + kAck}, {0, Packet(2, crc), kAck},
          {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}, {2, 128}}},
        {"OnlyTheSecondEotInARowIsAcked", {},
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, kEot, kNak}, {0, Packet(2, crc), kAck}, {0, kEot, kNak},
          {0, "\x7F", ""}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}, {2, 128}}},
        {"FaultAcksTheFirstEot", With([](auto& o) { o.eotAckOn = 1; }),
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}}},
        {"SilentReceiverNeverAsks", With([](auto& o) { o.requestLimit = 0; }),
         {{0, "", ""}, {120000, "", ""}},
         XmodemOutcome::Running, {}},
        {"FaultNaksTheSecondBlockTwice", With([](auto& o) { o.nakBlock = 2; o.nakBlockTimes = 2; }),
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, Packet(2, crc), kNak}, {0, Packet(2, crc), kNak},
          {0, Packet(2, crc), kAck}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}, {2, 128}}},
        {"FaultCancelsAtStart", With([](auto& o) { o.cancelAfterBlock = 0; }),
         {{0, "", kCanCan}},
         XmodemOutcome::CancelledByReceiver, {}},
        {"FaultCancelsAfterFirstBlock", With([](auto& o) { o.cancelAfterBlock = 1; }),
         {{0, "", "C"}, {0, Packet(1, crc), kAck + kCanCan}},
         XmodemOutcome::CancelledByReceiver, {{1, 128}}},
        {"FaultAcksOnlyTheThirdEot", With([](auto& o) { o.eotAckOn = 3; }),
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, kEot, kNak}, {0, kEot, kNak}, {0, kEot, kAck}},
         XmodemOutcome::Complete, {{1, 128}}},
        {"FaultNeverAcksEotAndStaysSilent", With([](auto& o) { o.eotAckOn = 0; o.eotSilent = true; }),
         {{0, "", "C"}, {0, Packet(1, crc), kAck}, {0, kEot, ""}, {15000, kEot, ""}},
         XmodemOutcome::Running, {{1, 128}}},
    };
}

class XmodemReceiverCases : public testing::TestWithParam<ReceiverCase> {};

TEST_P(XmodemReceiverCases, AnswersAndKeeps)
{
    const ReceiverCase& c = GetParam();
    XmodemReceiver receiver(c.options);
    // Starting away from 0 shows that the receiver measures its waits from Start and not from time
    // zero.
    int64_t now = 5000;
    receiver.Start(now);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        now += step.waitMs;
        // Polled before feeding, so that an answer that fell due during the wait is collected
        // ahead of the answer to the new bytes.
        std::string reply = receiver.TakeOutput(now);
        if (!step.feed.empty()) {
            receiver.Feed(step.feed, now);
            reply += receiver.TakeOutput(now);
        }
        EXPECT_EQ(reply, step.reply) << "step " << i;
    }
    EXPECT_EQ(receiver.Outcome(), c.outcome);
    std::string expected;
    for (auto [number, size] : c.blocksKept)
        expected += BlockData(number, size);
    EXPECT_EQ(std::string(receiver.Image().begin(), receiver.Image().end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Receiver, XmodemReceiverCases, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmodemReceiver, GivesUpOneIntervalAfterTheLastRequest)
{
    XmodemReceiverOptions options;
    options.requestLimit = 2;
    XmodemReceiver receiver(options);
    receiver.Start(0);
    EXPECT_EQ(receiver.TakeOutput(0), "C");
    EXPECT_EQ(receiver.NextEventMs(), 3000);
    EXPECT_EQ(receiver.TakeOutput(3000), "C");
    EXPECT_EQ(receiver.NextEventMs(), 6000);
    EXPECT_FALSE(receiver.IsFinished());
    // The limit of 2 is spent at 0 and 3000, but the sender still has until 6000 to react to the
    // second request. The receiver gives up on this call, sending nothing, and from then on has no
    // next event.
    EXPECT_EQ(receiver.TakeOutput(6000), "");
    EXPECT_EQ(receiver.Outcome(), XmodemOutcome::NoSender);
    EXPECT_EQ(receiver.NextEventMs(), XmodemReceiver::kNever);
}

TEST(XmodemReceiver, DelayedRepliesAreTheNextEventAndEndTheTransferWhenTaken)
{
    XmodemReceiverOptions options;
    options.replyDelayMs = 40;
    XmodemReceiver receiver(options);
    receiver.Start(0);
    receiver.Feed(Packet(1, true), 100);
    // The block fed at 100 is not answered yet: its ACK is due at 100 + 40, and this call brings
    // the start request alone.
    EXPECT_EQ(receiver.TakeOutput(100), "C");
    EXPECT_EQ(receiver.NextEventMs(), 140);
    EXPECT_EQ(receiver.TakeOutput(139), "");
    EXPECT_EQ(receiver.TakeOutput(140), kAck);
    receiver.Feed(kEot, 200);
    EXPECT_EQ(receiver.TakeOutput(240), kNak);
    receiver.Feed(kEot, 250);
    // Success is settled when the second EOT is fed, but IsFinished waits until the ACK due at 290
    // is taken. A caller that loops until IsFinished therefore still delivers that ACK.
    EXPECT_TRUE(receiver.Succeeded());
    EXPECT_FALSE(receiver.IsFinished()) << "ended before its last ACK was collected";
    EXPECT_EQ(receiver.TakeOutput(290), kAck);
    EXPECT_TRUE(receiver.IsFinished());
}

TEST(XmodemReceiver, BlockNumbersWrapAfter255AndThePieceFedBytewiseCounts)
{
    XmodemReceiver receiver;
    receiver.Start(0);
    receiver.TakeOutput(0);
    // The number byte is the low 8 bits, so block 256 travels as 0x00 and block 257 as 0x01 again;
    // the receiver must take the latter as new, not as a repeat of block 1.
    for (int n = 1; n <= 257; ++n) {
        std::string packet = Packet(n, true);
        for (char c : packet)
            receiver.Feed(std::string(1, c), 10);
        // One ACK for the 133 single-byte feeds of a packet: the pieces bring no answers of their
        // own.
        ASSERT_EQ(receiver.TakeOutput(10), kAck) << n;
    }
    // Both EOTs may come in one piece, without the NAK between them being collected.
    receiver.Feed(kEot + kEot, 10);
    EXPECT_TRUE(receiver.Succeeded());
    ASSERT_EQ(receiver.Blocks().size(), 257u);
    // Index 255 is the 256th block, stored under the number byte it was sent with.
    EXPECT_EQ(receiver.Blocks()[255].number, 0x00);
    EXPECT_EQ(receiver.Image().size(), 257u * 128);
    EXPECT_EQ(std::string(receiver.Image().end() - 128, receiver.Image().end()), BlockData(257, 128));
}

// At 9600 bit/s a 1024-byte block takes over a second on the line: only a pause within the
// block may count against it, not its length.
TEST(XmodemReceiver, BlockSlowerThanTheTimeOutIsAcceptedWhileItsBytesKeepComing)
{
    XmodemReceiver receiver;
    receiver.Start(0);
    ASSERT_EQ(receiver.TakeOutput(0), "C");
    const std::string packet = Packet(1, true, 1024);
    int64_t now = 10;
    std::string replies;
    for (char c : packet) {
        receiver.Feed(std::string(1, c), now);
        replies += receiver.TakeOutput(now);
        // One millisecond per byte makes 3 + 1024 + 2 = 1029 ms for the packet, past the 1000 ms
        // after which a stalled block is NAKed, while the gap between bytes stays at 1 ms.
        now += 1;
    }
    // Guards the test itself: a shorter packet or faster bytes would no longer reach the time-out.
    EXPECT_GT(now - 10, 1000);
    EXPECT_EQ(replies, kAck);
    ASSERT_EQ(receiver.Blocks().size(), 1u);
    EXPECT_EQ(receiver.NaksSent(), 0);
}

TEST(XmodemReceiver, CrcOfCheckString)
{
    // The published check value of this CRC; the CRC packets in the other tests rest on it.
    EXPECT_EQ(ReferenceCrc("123456789"), 0x31C3);
}

// A file that cannot be opened also gives an empty string, so a caller that expects no content
// must check separately that the file exists.
std::string Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(XmodemReceiver, WritesTheImageFileAtTheEnd)
{
    // The process id keeps test processes running side by side from sharing a file.
    std::string path = testing::TempDir() + "xmodem-image-" + std::to_string(getpid()) + ".bin";
    // A file left by an earlier run would fail the check that nothing is written before the end.
    std::remove(path.c_str());
    XmodemReceiverOptions options;
    options.imagePath = path;
    XmodemReceiver receiver(options);
    receiver.Start(0);
    receiver.Feed(Packet(1, true, 1024) + Packet(2, true), 0);
    EXPECT_FALSE(std::ifstream(path).good());
    // The image is written on the second EOT, without waiting for the replies to be collected.
    receiver.Feed(kEot + kEot, 0);
    EXPECT_TRUE(receiver.ImageSaved());
    EXPECT_EQ(Contents(path), BlockData(1, 1024) + BlockData(2, 128));
    std::remove(path.c_str());
}

TEST(XmodemReceiver, EmptyImageIsSavedAsAnEmptyFile)
{
    std::string path = testing::TempDir() + "xmodem-empty-" + std::to_string(getpid()) + ".bin";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the receiver runs. Reading back "" then proves that the file was replaced, not merely
    // left alone.
    std::ofstream(path) << "an earlier image";
    XmodemReceiverOptions options;
    options.imagePath = path;
    XmodemReceiver receiver(options);
    receiver.Start(0);
    receiver.Feed(kEot + kEot, 0);
    ASSERT_TRUE(receiver.Succeeded());
    EXPECT_TRUE(receiver.ImageSaved());
    EXPECT_TRUE(std::ifstream(path).good());
    EXPECT_EQ(Contents(path), "");
    std::remove(path.c_str());
}

} // namespace
