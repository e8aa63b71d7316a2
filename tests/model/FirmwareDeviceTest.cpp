// The router device's firmware operations against the in-process simulated router and its
// download receiver, on the virtual clock: the download end to end and the wait for the reboot.
#include <gtest/gtest.h>

#include <memory>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/AnsweringDesktop.h"
#include "link/RouterMessages.h"
#include "tests/support/FirmwareTestSupport.h"
#include "app/ProgressBarSink.h"
#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "model/RouterDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "platform/window/ProgressControl.h"
#include "sim/SimRouterProvider.h"

namespace {

// Results are copied in here because the router and the device are gone once WithDevice returns.
// The defaults read as failure: if no receiver ever existed, the outcome stays Running and cannot
// pass for Complete.
struct DeviceRun {
    bool completed = false;
    std::vector<std::string> messages;
    std::vector<XmodemBlock> blocks;
    std::vector<uint8_t> received;
    XmodemOutcome outcome = XmodemOutcome::Running;
    bool settingsRestored = false;
};

// What a command's device tells.
class RecordedMessages : public RouterMessages {
public:
    // The last error that comes with the text is dropped, as the tests here compare texts only.
    void Tell(const std::string& text, int) override { told.push_back(text); }
    std::vector<std::string> told;
};

// Finds the simulated router, then runs `body` with the connected device and the router. The
// wizard's device shows its messages as boxes, whose texts come back; given `told`, the device
// tells them there instead, and no box may open.
std::vector<std::string> WithDevice(const SimRouterOptions& options,
                                    const std::function<void(RouterDevice&, SimRouter&)>& body,
                                    RecordedMessages* told = nullptr)
{
    return RunAnsweringMessages([&] {
        // Declaration order matters: locals are destroyed in reverse, so the device goes first,
        // then the scoped serial devices, and the provider they refer to last.
        SimRouterProvider provider;
        SimRouter& router = provider.Add("sim", options);
        ScopedSerialDevices devices(provider);
        const LinkOptions linkOptions{{{"sim"}, false}};
        std::unique_ptr<RouterDevice> made = told ? std::make_unique<RouterDevice>(*told) : std::make_unique<RouterDevice>(nullptr);
        RouterDevice& device = *made;
        // Without a connection `body` is skipped and whatever the caller captured keeps its
        // initial value. An ASSERT inside `body` likewise leaves only that lambda, and the test
        // goes on after WithDevice.
        if (!device.ConnectRouter(linkOptions)) {
            ADD_FAILURE() << "the simulated router was not found";
            return;
        }
        body(device, router);
    },
        [](const std::string& problem) { ADD_FAILURE() << problem; });
}

// Begins the download, then calls DownloadFirmware until a piece is no longer running; only an
// outcome of done gives true. `progress` may be null.
bool RunDownload(RouterDevice& device, const ImageFile& image, ProgressSink* progress)
{
    device.BeginDownload(image.File(), progress);
    // The cap turns a download that never ends into a false result instead of a hung test.
    for (int calls = 0; calls < 100000; ++calls) {
        JobOutcome piece = device.DownloadFirmware();
        if (!piece.IsRunning())
            return piece.IsDone();
    }
    return false;
}

// Runs one whole download on a fresh router. The state is gathered inside the lambda, while link
// and receiver still exist, and on failure as well as success.
DeviceRun Download(const SimRouterOptions& options, const ImageFile& image, RecordedMessages* told = nullptr)
{
    DeviceRun run;
    run.messages = WithDevice(options, [&](RouterDevice& device, SimRouter& router) {
        ProgressControl progress;
        ProgressBarSink progressSink(progress);
        run.completed = RunDownload(device, image, &progressSink);
        RouterLink& link = *device.Link();
        LineSettings now;
        // Compares what the port really holds now with the settings the link expects; a port that
        // cannot be read counts as not restored.
        run.settingsRestored = link.Port().GetState(now) && now == link.PortSettings();
        // The pointer is null when no transfer was received, so the run then keeps its empty
        // blocks and Running outcome.
        if (const XmodemReceiver* receiver = router.LastDownload()) {
            run.blocks = receiver->Blocks();
            run.received = receiver->Image();
            run.outcome = receiver->Outcome();
        }
    }, told);
    return run;
}

std::vector<int> Sizes(const std::vector<XmodemBlock>& blocks)
{
    std::vector<int> sizes;
    for (const XmodemBlock& block : blocks)
        sizes.push_back(block.size);
    return sizes;
}

TEST(FirmwareDevice, DownloadReachesTheRouterUnchanged)
{
    // `sizes` lists the blocks the receiver must have seen, in order.
    struct Case {
        size_t size;
        bool crc;
        std::vector<int> sizes;
    };
    // 1500 bytes go as one 1024 block, and the 476 left take four blocks of 128, 1536 bytes in
    // all. With 1920 the 896 left go as a second, padded 1024 block, 2048 in all. An empty image
    // ends complete without any block.
    for (const Case& c : {Case{1500, true, {1024, 128, 128, 128, 128}}, Case{1500, false, {1024, 128, 128, 128, 128}},
                          Case{1920, true, {1024, 1024}}, Case{0, true, {}}}) {
        SCOPED_TRACE(std::to_string(c.size) + (c.crc ? " crc" : " sum"));
        ImageFile image(c.size);
        SimRouterOptions options;
        options.xmodem.crc = c.crc;
        DeviceRun run = Download(options, image);
        EXPECT_TRUE(run.completed);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.outcome, XmodemOutcome::Complete);
        EXPECT_EQ(Sizes(run.blocks), c.sizes);
        size_t total = 0;
        for (int size : c.sizes)
            total += size_t(size);
        // The receiver keeps the padding of the last block, so its image is compared with the file
        // padded to the sum of the block sizes, not with the bare file.
        EXPECT_EQ(std::string(run.received.begin(), run.received.end()), image.Padded(total));
        EXPECT_TRUE(run.settingsRestored);
    }
}

// The check refuses only what the download cannot carry: nothing at all, or more units than the
// progress bar's 16-bit range counts (units + 3 steps up to 65535).
TEST(FirmwareDevice, ImageCheckRefusesEmptyAndOversizedFiles)
{
    struct Case {
        size_t size;
        int error; // 0: accepted
    };
    // The edge in numbers: 65532 * 128 bytes are 65532 units, and 3 more steps make exactly 65535.
    // One byte more begins another unit and the count would be 65536.
    for (Case c : {Case{0, ENODATA}, Case{1, 0}, Case{65532 * 128, 0}, Case{65532 * 128 + 1, EFBIG}}) {
        SCOPED_TRACE(c.size);
        ImageFile image(c.size);
        RouterDevice device(nullptr);
        // Cleared for each case, so an error left by the case before cannot satisfy the check, and
        // an accepted image must leave it at 0.
        SetLastError(0);
        EXPECT_EQ(device.CheckFirmwareImage(image.File()), c.error == 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(FirmwareDevice, FailedDownloadShowsItsMessageAndRestoresTheLink)
{
    struct Case {
        const char* name;
        SimRouterOptions options;
        std::string message;
    };
    // At 5000 bytes the image needs more than two blocks, so the cases that act on block 2 strike
    // in the middle of the transfer.
    ImageFile image(5000);
    SimRouterOptions noEotAck;
    noEotAck.xmodem.eotAckOn = 0;
    SimRouterOptions cancels;
    cancels.xmodem.cancelAfterBlock = 2;
    SimRouterOptions silent;
    silent.xmodem.requestLimit = 0;
    SimRouterOptions nakForever;
    nakForever.xmodem.nakBlock = 2;
    // Both numbers are set far above what the sender puts up with, so the download ends on the
    // sender's own error count.
    nakForever.xmodem.nakBlockTimes = 100;
    nakForever.xmodem.errorLimit = 100;
    // Three of the failures name the file in front of the reason; the missing answer to the end of
    // transmission has a text that stands alone.
    const std::string prefix = "Download of " + image.Path() + " failed.\n\n";
    for (const Case& c : {Case{"no EOT ack", noEotAck, "Receiver not responding on completion of download."},
                          Case{"cancelled", cancels, prefix + "Canceled by receiver."},
                          Case{"silent", silent, prefix + "Receiver not responding."},
                          Case{"NAK forever", nakForever, prefix + "Too many errors in transmission."}}) {
        SCOPED_TRACE(c.name);
        DeviceRun run = Download(c.options, image);
        EXPECT_FALSE(run.completed);
        // Comparing the whole list also proves that the failure is told once, not once per retry.
        EXPECT_EQ(run.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(run.settingsRestored);

        // A command's device tells the same text and shows nothing.
        RecordedMessages told;
        DeviceRun quiet = Download(c.options, image, &told);
        EXPECT_FALSE(quiet.completed);
        EXPECT_TRUE(quiet.messages.empty());
        EXPECT_EQ(told.told, std::vector<std::string>{c.message});
    }
}

TEST(FirmwareDevice, RebootWaitEndsOnAnswerLimitOrAbort)
{
    // EmptyThenAnswer: the first two answers carry no value, which does not count as the
    // router being back.
    enum class End { Answer, EmptyThenAnswer, Limit, Abort };
    for (End end : {End::Answer, End::EmptyThenAnswer, End::Limit, End::Abort}) {
        SCOPED_TRACE(int(end));
        ImageFile image(300);
        SimRouterOptions options;
        // These 30 seconds pass on the virtual clock, not in real time.
        options.rebootMs = 30000;
        WithDevice(options, [&](RouterDevice& device, SimRouter& router) {
            ASSERT_TRUE(RunDownload(device, image, nullptr));
            int64_t downloaded = TheClock().NowMs();
            // The limit of 2 belongs to the Limit case alone; the others get the largest unsigned
            // value, so the limit cannot end them first.
            const unsigned limit = end == End::Limit ? 2 : 0xFFFFFFFFu;
            device.BeginRebootWait();
            // Silenced only now, because the download before it needed the router's answers.
            if (end == End::Limit)
                router.Options().silent = true;
            // Two empty replies are queued for the row the wait asks for; `times` counts down as
            // they are used.
            if (end == End::EmptyThenAnswer)
                router.Options().replies[kLineStatusRow] = SimReplyOverride{"", 2};
            int polls = 0;
            JobOutcome poll = JobOutcome::Running();
            while (poll.IsRunning() && polls < 1000) {
                // Aborting after the first poll shows that a wait already under way is ended by
                // the next poll, which makes two polls.
                if (end == End::Abort && polls == 1)
                    device.AbortWait();
                poll = device.PollReboot(limit);
                ++polls;
            }
            switch (end) {
            case End::Answer:
                EXPECT_TRUE(poll.IsDone());
                EXPECT_GE(TheClock().NowMs() - downloaded, options.rebootMs);
                break;
            case End::EmptyThenAnswer:
                EXPECT_TRUE(poll.IsDone());
                // Two empty answers and one with a value need at least three polls. The count at 0
                // shows that both empty ones were really consumed.
                EXPECT_GE(polls, 3);
                EXPECT_EQ(router.Options().replies[kLineStatusRow].times, 0);
                break;
            case End::Limit:
                EXPECT_EQ(poll.reason, JobOutcome::Reason::LimitReached);
                // Two polls are allowed by the limit and the third reports that it is reached.
                EXPECT_EQ(polls, 3);
                break;
            case End::Abort:
                EXPECT_EQ(poll.reason, JobOutcome::Reason::Aborted);
                EXPECT_EQ(polls, 2);
                break;
            }
        });
    }
}

TEST(FirmwareDevice, AbortedDownloadCancelsAndRestoresTheLink)
{
    ImageFile image(4000);
    WithDevice({}, [&](RouterDevice& device, SimRouter& router) {
        ProgressControl progress;
        ProgressBarSink progressSink(progress);
        device.BeginDownload(image.File(), &progressSink);
        // The command, the start and two units: the blocks are under way.
        while (progress.GetPos() < 4)
            ASSERT_TRUE(device.DownloadFirmware().IsRunning());
        // Remembering the length lets the next check see only the bytes the abort itself sent.
        const size_t before = router.Log().AllReceived().size();
        EXPECT_TRUE(device.AbortDownload(&progressSink));
        // 0x18 is the ASCII CAN character, with which XMODEM cancels a transfer; the abort sends
        // five.
        EXPECT_EQ(router.Log().AllReceived().substr(before), std::string(5, '\x18'));
        // The download is over: a second abort has nothing to cancel.
        EXPECT_TRUE(device.AbortDownload(&progressSink));
        EXPECT_EQ(router.Log().AllReceived().size(), before + 5);
        ASSERT_NE(router.LastDownload(), nullptr);
        EXPECT_EQ(router.LastDownload()->Outcome(), XmodemOutcome::CancelledBySender);
        // No further DownloadFirmware call is made, so the abort alone must have put the line
        // settings back and disabled the bar.
        LineSettings now;
        RouterLink& link = *device.Link();
        ASSERT_TRUE(link.Port().GetState(now));
        EXPECT_EQ(now, link.PortSettings());
        EXPECT_FALSE(progress.IsWindowEnabled());
    });
}

} // namespace
