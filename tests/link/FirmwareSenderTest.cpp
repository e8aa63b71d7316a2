// The firmware transfer byte by byte, against a receiver the test scripts, on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AnsweringDesktop.h"
#include "tests/support/FirmwareTestSupport.h"
#include "tests/support/ScriptedReceiver.h"
#include "app/ProgressBarSink.h"
#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "platform/os/Clock.h"
#include "platform/window/ProgressControl.h"

namespace {

using Frame = ScriptedReceiver::Frame;
using Kind = ScriptedReceiver::Kind;

// Strings rather than single characters, so that a policy can return silence as an empty string
// and two bytes, such as kCan + kCan, as one answer.
const std::string kAck = "\x06";
const std::string kNak = "\x15";
const std::string kCan = "\x18";

std::string AckAll(const Frame&, int) { return kAck; }

// What one Download left behind. `completed` needs both a true return and a state back at 0, so a
// failure and running out of calls both leave it false; `endedMs` is read on the virtual clock and
// stays 0 if the port could not be configured.
struct Outcome {
    bool completed = false;
    std::vector<std::string> messages;
    int64_t endedMs = 0;
};

class FirmwareDownload : public ::testing::Test {
protected:
    // The receiver asks with `start` (a C for CRC-16, a NAK for the sum) and answers by `policy`.
    void UseReceiver(const std::string& start, ScriptedReceiver::Policy policy, bool crc = true)
    {
        owned = std::make_unique<ScriptedReceiver>(crc, std::move(policy));
        if (!start.empty())
            owned->AfterCommand(0, start);
        receiver = owned.get();
        provider.device = receiver;
    }

    // Runs `body` on a link configured on the receiver, on the desktop, and notes the port's
    // settings before and after it; returns the texts of the messages shown.
    std::vector<std::string> WithLink(bool hardwareFlow, const std::function<void(RouterLink&)>& body)
    {
        return RunAnsweringMessages([&] {
            SerialDeviceProvider* previous = SetTheSerialDevices(&provider);
            const LinkOptions linkOptions{{{"sim"}, false}};
            {
                RouterLink link(nullptr, linkOptions);
                link.SetPortName("sim");
                link.SetLineSpeed(115200);
                link.SetHardwareFlowControl(hardwareFlow ? 1 : 0);
                if (link.ConfigurePort()) {
                    configured = receiver->State();
                    body(link);
                    restored = receiver->State();
                    restoredTimeouts = receiver->Timeouts();
                } else {
                    ADD_FAILURE() << "the port could not be configured";
                }
            }
            SetTheSerialDevices(previous);
        },
            [](const std::string& problem) { ADD_FAILURE() << problem; });
    }

    // Runs the sequence, one call per state, to its end.
    Outcome Download(const ImageFile& image, bool hardwareFlow = true)
    {
        Outcome outcome;
        outcome.messages = WithLink(hardwareFlow, [&](RouterLink& link) {
            // State 0 means both "not begun" and "finished". Each call moves it on through the
            // reference, so only a 0 after a call that returned true ends the transfer well; a
            // false return means it failed.
            int state = 0;
            for (int calls = 0; calls < 100000; ++calls) {
                if (!link.DownloadFirmware(state, ScriptedReceiver::kCommand, image.File(), &progressSink))
                    break;
                if (state == 0) {
                    outcome.completed = true;
                    break;
                }
            }
            outcome.endedMs = TheClock().NowMs();
        });
        return outcome;
    }

    std::vector<Frame> FramesOf(Kind kind) const
    {
        std::vector<Frame> found;
        for (const Frame& frame : receiver->Frames())
            if (frame.kind == kind)
                found.push_back(frame);
        return found;
    }

    // The link is as ConfigurePort left it, whatever the download's outcome.
    void ExpectLinkRestored() const
    {
        // `configured` was taken right after ConfigurePort, so equality shows that whatever the
        // transfer changed was put back. The timeouts have no such earlier copy and are held
        // against fixed values.
        EXPECT_EQ(restored, configured);
        EXPECT_EQ(restoredTimeouts.readInterval, kMaxDword);
        EXPECT_EQ(restoredTimeouts.readTotalConstant, 500u);
        EXPECT_FALSE(progress.IsWindowEnabled());
    }

    ScriptedReceiverProvider provider;
    std::unique_ptr<ScriptedReceiver> owned;
    ScriptedReceiver* receiver = nullptr; // not owned: `owned`
    ProgressControl progress;
    ProgressBarSink progressSink {progress};
    LineSettings configured;
    LineSettings restored;
    SerialTimeouts restoredTimeouts;
};

std::string Failed(const ImageFile& image, const char* reason)
{
    return "Download of " + image.Path() + " failed.\n\n" + reason;
}

// What the receiver saw, in order: block numbers, EOT and CAN ("1 2 2 EOT").
std::string Sequence(const std::vector<Frame>& frames)
{
    std::string text;
    for (const Frame& frame : frames) {
        if (!text.empty())
            text += ' ';
        text += frame.kind == Kind::Block ? std::to_string(frame.number) : frame.kind == Kind::Eot ? "EOT" : "CAN";
    }
    return text;
}

// In the cases below `progressEnd` is the number of 128-byte units, rounded up, plus 3: for 1500
// bytes 12 + 3 = 15.
struct SizeCase {
    size_t size;
    std::vector<size_t> blockSizes;
    size_t lastDataBytes; // before the SUB padding of the last block
    int progressEnd;
};

// WithParamInterface and not TestWithParam, because FirmwareDownload already derives from Test and
// a second Test base would be ambiguous.
class ImageSizes : public FirmwareDownload, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ImageSizes, BlocksPaddingCrcAndProgress)
{
    const SizeCase& c = GetParam();
    ImageFile image(c.size);
    UseReceiver("C", AckAll);
    Outcome outcome = Download(image);

    ASSERT_TRUE(outcome.completed);
    EXPECT_TRUE(outcome.messages.empty());
    std::vector<Frame> blocks = FramesOf(Kind::Block);
    ASSERT_EQ(blocks.size(), c.blockSizes.size());
    size_t total = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i + 1));
        EXPECT_EQ(blocks[i].data.size(), c.blockSizes[i]);
        EXPECT_EQ(blocks[i].header, c.blockSizes[i] == 1024 ? 0x02 : 0x01);
        EXPECT_EQ(blocks[i].number, i + 1);
        EXPECT_EQ(blocks[i].complement, static_cast<uint8_t>(~(i + 1)));
        uint16_t crc = BitwiseCrc16(blocks[i].data);
        EXPECT_EQ(blocks[i].check, std::string({static_cast<char>(crc >> 8), static_cast<char>(crc & 0xFF)}));
        total += blocks[i].data.size();
    }
    EXPECT_EQ(receiver->ReceivedData(), image.Padded(total));
    if (!blocks.empty()) {
        EXPECT_EQ(blocks.back().data.size() - (total - c.size), c.lastDataBytes);
    }
    ASSERT_FALSE(receiver->Frames().empty());
    EXPECT_EQ(receiver->Frames().back().kind, Kind::Eot);
    // On a clean line each packet follows the answer to the one before at once.
    for (const Frame& frame : receiver->Frames())
        EXPECT_EQ(frame.atMs, receiver->Frames().front().atMs);
    EXPECT_EQ(receiver->Preamble(), ScriptedReceiver::kCommand);
    EXPECT_EQ(progress.GetLower(), 0);
    EXPECT_EQ(progress.GetUpper(), c.progressEnd);
    EXPECT_EQ(progress.GetPos(), c.progressEnd);
    ExpectLinkRestored();
}

// After one large block 1500 bytes leave 476, sent as four small blocks with 476 - 384 = 92 bytes
// in the last. 1920 bytes leave 896, which go as one more large block with 128 bytes of padding
// rather than as seven small ones. An empty image sends no block, only the EOT.
INSTANTIATE_TEST_SUITE_P(Firmware, ImageSizes,
    ::testing::Values(SizeCase{1500, {1024, 128, 128, 128, 128}, 92, 15},
                      SizeCase{1920, {1024, 1024}, 896, 18},
                      SizeCase{1024, {1024}, 1024, 11},
                      SizeCase{0, {}, 0, 3}));

// The start byte decides the kind of check and not the block size: after a NAK the first block
// still has 1024 bytes.
TEST_F(FirmwareDownload, NakStartSendsLargeBlocksWithOneByteSum)
{
    ImageFile image(1500);
    UseReceiver(kNak, AckAll, false);
    Outcome outcome = Download(image);

    ASSERT_TRUE(outcome.completed);
    std::vector<Frame> blocks = FramesOf(Kind::Block);
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].header, 0x02);
    for (const Frame& block : blocks) {
        // The sum wraps modulo 256, so it fits the one check byte: 0xFF + 0x02 gives 0x01.
        uint8_t sum = 0;
        for (char c : block.data)
            sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
        EXPECT_EQ(block.check, std::string(1, static_cast<char>(sum)));
    }
    EXPECT_EQ(receiver->ReceivedData(), image.Padded(1024 + 4 * 128));
}

TEST_F(FirmwareDownload, RepeatedStartRequestIsSwallowed)
{
    // A lone C costs the sender one second of waiting for a repeat; a C that follows at once is
    // taken then, and the first block goes out without delay and only once.
    for (const std::string& start : {std::string("C"), std::string("CC")}) {
        SCOPED_TRACE(start);
        ImageFile image(200);
        UseReceiver(start, AckAll);
        ASSERT_TRUE(Download(image).completed);
        std::vector<Frame> blocks = FramesOf(Kind::Block);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_NE(blocks[0].number, blocks[1].number);
        EXPECT_EQ(blocks[0].atMs - receiver->CommandMs(), start.size() == 1 ? 1000 : 0);
    }
}

TEST_F(FirmwareDownload, Block256IsNumberedZero)
{
    // One large block more than a byte can number: the last three carry 0xFF, 0x00 and 0x01, since
    // the number sent is the count modulo 256.
    ImageFile image(257 * 1024);
    UseReceiver("C", AckAll);
    ASSERT_TRUE(Download(image).completed);
    std::vector<Frame> blocks = FramesOf(Kind::Block);
    ASSERT_EQ(blocks.size(), 257u);
    EXPECT_EQ(blocks[254].number, 0xFF);
    EXPECT_EQ(blocks[255].number, 0x00);
    EXPECT_EQ(blocks[255].complement, 0xFF);
    EXPECT_EQ(blocks[256].number, 0x01);
    EXPECT_EQ(receiver->ReceivedData().substr(0, image.Bytes().size()), image.Bytes());
}

TEST_F(FirmwareDownload, AnswersThatSendTheBlockAgain)
{
    // NAK, silence, a 0xFF (which reads as no answer) and a lone CAN whose following byte is
    // lost although it is an ACK: each makes the block go again, and the transfer completes.
    struct Case {
        const char* name;
        std::string firstAnswer;
    };
    for (const Case& c : {Case{"NAK", kNak}, Case{"silence", ""}, Case{"0xFF", "\xFF"},
                          Case{"CAN ACK", kCan + kAck}}) {
        SCOPED_TRACE(c.name);
        ImageFile image(100);
        // Only the very first frame gets the answer under test; its repeat and the EOT are ACKed.
        UseReceiver("C", [&](const Frame& frame, int index) {
            return frame.kind == Kind::Block && index == 0 ? c.firstAnswer : kAck;
        });
        Outcome outcome = Download(image);
        ASSERT_TRUE(outcome.completed);
        EXPECT_TRUE(outcome.messages.empty());
        std::vector<Frame> blocks = FramesOf(Kind::Block);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].number, 1);
        EXPECT_EQ(blocks[1].number, 1);
    }
}

TEST_F(FirmwareDownload, DoubleCanCancelsAtStartAndAfterABlock)
{
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at start" : "after a block");
        // 3000 bytes need several blocks, so a single one among the frames shows that the transfer
        // stopped at the first answer.
        ImageFile image(3000);
        UseReceiver(atStart ? kCan + kCan : "C", [](const Frame& frame, int) {
            return frame.kind == Kind::Block ? kCan + kCan : kAck;
        });
        Outcome outcome = Download(image);
        EXPECT_FALSE(outcome.completed);
        EXPECT_EQ(outcome.messages, std::vector<std::string>{Failed(image, "Canceled by receiver.")});
        EXPECT_EQ(FramesOf(Kind::Block).size(), atStart ? 0u : 1u);
        EXPECT_TRUE(FramesOf(Kind::Eot).empty());
        ExpectLinkRestored();
    }
}

TEST_F(FirmwareDownload, OnlyWhatArrivesAfterAPacketAnswersIt)
{
    // The receiver answers the frames in turn from the row's list (ACK once it runs out) and
    // keeps a block it acknowledges only when it carries the number it waits for. A duplicated
    // or stray answer still waiting when the next packet goes must not count for that packet:
    // taken for one, it puts the sender a block ahead and ends the download a block short.
    struct Case {
        const char* name;
        size_t size; // small enough for 128-byte blocks only
        std::vector<std::string> answers;
        std::string sequence;
    };
    const Case cases[] = {
        {"ACK ACK, then a NAK", 300, {kAck + kAck, kNak}, "1 2 2 3 EOT"},
        {"ACK ACK, then silence", 300, {kAck + kAck, ""}, "1 2 2 3 EOT"},
        {"ACK ACK, then a NAK to the last block", 200, {kAck + kAck, kNak}, "1 2 2 EOT"},
        {"NAK NAK to two tries", 100, {kNak + kNak, kNak + kNak}, "1 1 1 EOT"},
        {"ACK NAK to the last block", 100, {kAck + kNak}, "1 EOT"},
        {"ACK ACK to the last block, then a NAK to EOT", 100, {kAck + kAck, kNak}, "1 EOT EOT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageFile image(c.size);
        std::string kept;
        uint8_t awaited = 1;
        UseReceiver("C", [&](const Frame& frame, int index) {
            std::string answer = static_cast<size_t>(index) < c.answers.size() ? c.answers[index] : kAck;
            if (frame.kind == Kind::Block && answer.starts_with(kAck) && frame.number == awaited) {
                kept += frame.data;
                ++awaited;
            }
            return answer;
        });
        Outcome outcome = Download(image);
        EXPECT_TRUE(outcome.completed);
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_EQ(Sequence(receiver->Frames()), c.sequence);
        const std::string whole = image.Padded((c.size + 127) / 128 * 128);
        EXPECT_TRUE(kept == whole) << "the receiver kept " << kept.size() << " of " << whole.size() << " bytes";
    }
}

TEST_F(FirmwareDownload, CansWaitingBeforeAPacketCancel)
{
    // A receiver that cancels right after its ACK leaves its CANs waiting for the next packet,
    // which then does not go. A lone CAN there is noise: it costs the wait for its pair.
    struct Case {
        const char* name;
        size_t size;
        std::string firstAnswer;
        bool cancels;
        std::string sequence;
        int64_t waitMs; // from the first frame to the next one, or to the end of a cancelled download
    };
    const Case cases[] = {
        {"before a block", 200, kAck + kCan + kCan, true, "1", 0},
        {"before EOT", 100, kAck + kCan + kCan, true, "1", 0},
        {"after noise", 200, kAck + "x" + kCan + kCan, true, "1", 0},
        {"lone CAN", 200, kAck + kCan, false, "1 2 EOT", 3000},
        {"lone CANs apart", 200, kAck + kCan + "x" + kCan, false, "1 2 EOT", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageFile image(c.size);
        UseReceiver("C", [&](const Frame&, int index) { return index == 0 ? c.firstAnswer : kAck; });
        Outcome outcome = Download(image);
        EXPECT_EQ(outcome.completed, !c.cancels);
        EXPECT_EQ(outcome.messages, c.cancels ? std::vector<std::string>{Failed(image, "Canceled by receiver.")}
                                              : std::vector<std::string>{});
        const std::vector<Frame>& frames = receiver->Frames();
        EXPECT_EQ(Sequence(frames), c.sequence);
        ASSERT_GE(frames.size(), c.cancels ? 1u : 2u);
        EXPECT_EQ((c.cancels ? outcome.endedMs : frames[1].atMs) - frames[0].atMs, c.waitMs);
        ExpectLinkRestored();
    }
}

TEST_F(FirmwareDownload, StartGivesUpAfter121Polls)
{
    // Silence and 0xFF bytes both count as polls that brought nothing; a lone CAN (with the
    // byte after it) neither cancels nor counts.
    struct Case {
        std::string start;
        bool completes;
    };
    // 120 fruitless polls are still allowed, and a C on the next one starts the transfer; one 0xFF
    // more makes 121 and the C comes too late. In the last case the CAN and the x after it would
    // also make 121 if they counted.
    const std::string polls120(120, '\xFF');
    for (const Case& c : {Case{"", false}, Case{polls120 + "C", true}, Case{polls120 + "\xFF" + "C", false},
                          Case{polls120 + kCan + "x" + "C", true}}) {
        SCOPED_TRACE(c.start.size());
        ImageFile image(10);
        UseReceiver(c.start, AckAll);
        Outcome outcome = Download(image);
        EXPECT_EQ(outcome.completed, c.completes);
        if (!c.completes) {
            EXPECT_EQ(outcome.messages, std::vector<std::string>{Failed(image, "Receiver not responding.")});
            EXPECT_TRUE(receiver->Frames().empty());
            ExpectLinkRestored();
        }
        if (c.start.empty()) {
            EXPECT_EQ(outcome.endedMs - receiver->CommandMs(), 121 * 1000);
        }
    }
}

TEST_F(FirmwareDownload, BlockGivenUpAfter15TransmissionsCancels)
{
    ImageFile image(1024);
    UseReceiver("C", [](const Frame&, int) { return kNak; });
    Outcome outcome = Download(image);

    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.messages, std::vector<std::string>{Failed(image, "Too many errors in transmission.")});
    EXPECT_EQ(FramesOf(Kind::Block).size(), 15u);
    // Giving up is told to the receiver with five CANs, and no EOT follows, which would mark a
    // normal end of the file.
    EXPECT_EQ(FramesOf(Kind::Can).size(), 5u);
    EXPECT_TRUE(FramesOf(Kind::Eot).empty());
    ExpectLinkRestored();
}

TEST_F(FirmwareDownload, AckOnFifteenthTransmissionIsAccepted)
{
    ImageFile image(1500);
    // Frames 0 to 13 are the first 14 sendings of block 1; frame 14, the fifteenth and last
    // allowed, is ACKed, as are the four small blocks and the EOT.
    UseReceiver("C", [](const Frame& frame, int index) {
        return frame.kind == Kind::Block && index < 14 ? kNak : kAck;
    });
    Outcome outcome = Download(image);

    ASSERT_TRUE(outcome.completed);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(FramesOf(Kind::Block).size(), 15u + 4u);
    EXPECT_TRUE(FramesOf(Kind::Can).empty());
    EXPECT_EQ(receiver->ReceivedData(), image.Padded(1024 + 4 * 128));
}

TEST_F(FirmwareDownload, EndWaitsForAckToAtMostFiveEots)
{
    struct Case {
        const char* name;
        std::string eotAnswer; // to each EOT but the ACKed one
        int ackedEot;          // 1-based; 0 never
    };
    for (const Case& c : {Case{"fifth ACKed", kNak, 5}, Case{"NAK to all", kNak, 0},
                          Case{"silence", "", 0}}) {
        SCOPED_TRACE(c.name);
        ImageFile image(128);
        int eots = 0;
        UseReceiver("C", [&](const Frame& frame, int) {
            if (frame.kind != Kind::Eot)
                return kAck;
            // `eots` is raised before the comparison, so it is at least 1 there and an `ackedEot`
            // of 0 never matches.
            return ++eots == c.ackedEot ? kAck : c.eotAnswer;
        });
        Outcome outcome = Download(image);
        EXPECT_EQ(outcome.completed, c.ackedEot != 0);
        EXPECT_EQ(FramesOf(Kind::Eot).size(), 5u);
        if (c.ackedEot == 0) {
            EXPECT_EQ(outcome.messages,
                      std::vector<std::string>{"Receiver not responding on completion of download."});
            // 128 bytes are one unit. Two of the three extra steps are reached without the final
            // ACK; only that ACK brings the last one, from 3 to 4.
            EXPECT_EQ(progress.GetPos(), 1 + 2);
        } else {
            EXPECT_EQ(progress.GetPos(), 1 + 3);
        }
        ExpectLinkRestored();
    }
}

TEST_F(FirmwareDownload, TransferRunsWithoutFlowControlAndRestoresTheLink)
{
    ImageFile image(300);
    LineSettings during;
    // These settings hold only while the transfer runs, so the policy takes them as each block
    // arrives; `during` ends up with those of the last one.
    UseReceiver("C", [&](const Frame& frame, int) {
        if (frame.kind == Kind::Block)
            during = receiver->State();
        return kAck;
    });
    // XON/XOFF is on beforehand, or there would be nothing to switch off. An image may contain the
    // bytes 0x11 and 0x13, which a port with XON/XOFF would take for flow control instead of data.
    ASSERT_TRUE(Download(image, /*hardwareFlow=*/false).completed);

    EXPECT_TRUE(configured.outX);
    EXPECT_FALSE(during.outX);
    EXPECT_FALSE(during.inX);
    EXPECT_FALSE(during.outxCtsFlow);
    EXPECT_TRUE(during.txContinueOnXoff);
    EXPECT_EQ(during.rtsControl, RtsControl::Enable);
    EXPECT_EQ(during.baudRate, configured.baudRate);
    EXPECT_EQ(during.dtrControl, configured.dtrControl);
    ExpectLinkRestored();
}

TEST_F(FirmwareDownload, UnreadableImageFailsBeforeAnythingIsSent)
{
    ImageFile image(500);
    // Open for appending only, so reading through this handle fails although the file exists and
    // has its 500 bytes.
    std::FILE* writeOnly = std::fopen(image.Path().c_str(), "ab");
    ASSERT_NE(writeOnly, nullptr);
    UseReceiver("C", AckAll);
    std::vector<std::string> messages = WithLink(true, [&](RouterLink& link) {
        int state = 0;
        EXPECT_FALSE(link.DownloadFirmware(state, ScriptedReceiver::kCommand, writeOnly, &progressSink));
        EXPECT_EQ(state, 0);
    });
    std::fclose(writeOnly);
    ASSERT_EQ(messages.size(), 1u);
    // With position 0, rfind matches only at the very start: the message must begin with this text
    // and may go on after it.
    EXPECT_EQ(messages[0].rfind(Failed(image, "The firmware file could not be read."), 0), 0u) << messages[0];
    // Not even the command went out: the file is tried before the router is told of a download.
    EXPECT_TRUE(receiver->Preamble().empty());
    ExpectLinkRestored();
}

} // namespace
