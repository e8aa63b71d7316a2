#include "ToolsRun.h"

#include "platform/os/LastError.h"
#include "platform/window/FileDialog.h"
#include "tests/support/FirmwareTestSupport.h"
#include "tests/support/TempDirectory.h"
#include "tools/FirmwarePage.h"

#include <set>
#include <sys/stat.h>

namespace {

// Used both to count how often the popup was opened and to make the desktop refuse it.
constexpr int kRebootPopup = TemplateId::kWaitingForReboot;
// The ASCII CAN character, with which either side of an XMODEM transfer cancels it.
constexpr char kCan = 0x18;

class FirmwarePageTest : public ToolsRun {
protected:
    // From the start of the wizard to the firmware page's file dialog, answered with `path`.
    void StartDownload(const std::string& path)
    {
        OpenTools();
        StartTool("Download New Firmware");
        ASSERT_EQ(PageTitle(), "Download New Corvane Firmware");
        ASSERT_TRUE(user->AnswerFile(path));
    }

    // A download into a receiver that answers each block after 5 ms, so that a tick sends a
    // few blocks, with a quick hand that acts between two ticks; once the transfer is well under
    // way (true), the test acts. `router` is the router it runs on.
    bool StartSlowTransfer(const ImageFile& image, SimRouter*& router)
    {
        SimRouterOptions options;
        options.xmodem.replyDelayMs = 5;
        router = &AddRouter(options);
        StartDownload(image.Path());
        user->SetReactionTime(0);
        return user->WaitUntil([&] { return FirmwareProgress() && FirmwareProgress()->GetPos() >= 18; }, kLongWaitMs);
    }

    // Every message box until none is open, each answered with OK.
    std::vector<std::string> TakeMessages()
    {
        // A second box may open only after the first is answered, so each round waits a moment for
        // one instead of looking once. A download that fails gives two boxes in this way. The
        // limit of five ends the loop if boxes keep coming.
        std::vector<std::string> seen;
        while (user->WaitForMessageBox("", 1000) && seen.size() < 5)
            seen.push_back(TakeMessage());
        return seen;
    }

    // Leaving the page must bring back the tools page with the firmware tool still selected; tests
    // with several cases rely on it to start the next one.
    void ExpectBackOnTheToolsPage()
    {
        EXPECT_EQ(PageTitle(), kToolsTitle);
        EXPECT_TRUE(user->IsChecked(ControlId::kFirmwareTool));
    }
};

TEST_F(FirmwarePageTest, GoodImageIsDownloadedAndTheRebootAwaited)
{
    // 40000 bytes are 312.5 blocks of 128, so the last block is half filled and the padding is
    // tested too.
    ImageFile image(40000);
    SimRouter& router = AddRouter();
    OpenTools();
    StartTool("Download New Firmware");
    FileDialog* dialog = AwaitFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsOpenDialog());
    EXPECT_EQ(dialog->DefaultExtension(), "cv7");
    EXPECT_EQ(dialog->InitialFileName(), "");
    EXPECT_EQ(dialog->Flags(), FileDialogFlag::kFileMustExist | FileDialogFlag::kPathMustExist);
    ASSERT_EQ(dialog->Filters().size(), 2u);
    EXPECT_EQ(dialog->Filters()[0].description, "Firmware (*.cv7;*.bin)");
    EXPECT_EQ(dialog->Filters()[0].patterns, (std::vector<std::string> {"*.cv7", "*.bin"}));
    ASSERT_TRUE(user->AnswerFile(image.Path()));

    ASSERT_TRUE(user->WaitForWindow("Waiting for Reboot", kLongWaitMs));
    const int64_t downloaded = Now();
    ProgressControl* bar = FirmwareProgress();
    ASSERT_NE(bar, nullptr);
    // Blocks are rounded up and three steps added: (40000 + 127) / 128 is 313, so the bar ends at
    // 316.
    EXPECT_EQ(bar->GetUpper(), (40000 + 127) / 128 + 3);
    EXPECT_EQ(bar->GetPos(), bar->GetUpper());
    for (int id = 1081; id <= 1088; ++id)
        EXPECT_TRUE(user->IsEnabled(id)) << id;
    // While the reboot is awaited, 1089 and Finish stay disabled although the bar is full; both
    // are enabled once the router answers.
    EXPECT_FALSE(user->IsEnabled(1089));
    EXPECT_FALSE(user->IsEnabled("Finish"));
    EXPECT_TRUE(PortSettingsRestored());

    // The router answers again once its reboot is over; the popup then goes by itself.
    ASSERT_TRUE(user->WaitUntilEnabled("Finish", kLongWaitMs));
    // The reboot may have begun a little before the popup was noticed, so up to 1000 ms less than
    // its full length is accepted.
    EXPECT_GE(Now() - downloaded, router.Options().rebootMs - 1000);
    EXPECT_NE(user->ActiveCaption(), "Waiting for Reboot");
    EXPECT_EQ(recorder.CountOf(kRebootPopup), 1);
    EXPECT_TRUE(user->IsEnabled(1089));
    EXPECT_TRUE(user->IsEnabled("Cancel"));
    EXPECT_TRUE(user->IsEnabled("< Previous"));
    // Checked before Finish is clicked, because that opens the completion box.
    EXPECT_TRUE(recorder.messages.empty());

    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_TRUE(user->WaitForWindow("Download Completed", 5000));
    ASSERT_TRUE(user->Answer("OK"));
    ExpectBackOnTheToolsPage();
    ASSERT_NE(router.LastDownload(), nullptr);
    EXPECT_TRUE(router.LastDownload()->Succeeded());
    const std::vector<uint8_t>& received = router.LastDownload()->Image();
    // The router keeps whole blocks, 313 * 128 = 40064 bytes here, so the file is compared after
    // padding it to the received length.
    EXPECT_EQ(std::string(received.begin(), received.end()), image.Padded(received.size()));
}

// Files the page refuses before anything reaches the router.
TEST_F(FirmwarePageTest, FilesThatCannotBeSentAreRefused)
{
    TempDirectory dir;
    const std::string socketPath = dir.File("socket.cv7");
    MakeSocket(socketPath);
    const std::string fifoPath = dir.File("pipe.cv7");
    ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
    ImageFile empty(0);
    ImageFile oversized(65532 * 128 + 1);
    ImageFile largest(65532 * 128);
    SimRouter& router = AddRouter();
    OpenTools();

    struct Case {
        std::string path;
        std::string message;
    };
    const std::string box = "Corvane Setup Wizard: ";
    const Case cases[] = {
        {empty.Path(), box + "Firmware file " + empty.Path() + " is not valid.\n\nLast error:\n" + SystemErrorText(ENODATA)},
        {oversized.Path(), box + "Firmware file " + oversized.Path() + " is not valid.\n\nLast error:\n" + SystemErrorText(EFBIG)},
        {socketPath, box + "Error opening firmware file " + socketPath + ".\n\nLast error:\n" + SystemErrorText(kErrorNotRegularFile)},
        // A FIFO once froze the window in its open.
        {fifoPath, box + "Error opening firmware file " + fifoPath + ".\n\nLast error:\n" + SystemErrorText(kErrorIsFifo)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        StartTool("Download New Firmware");
        ASSERT_TRUE(user->AnswerFile(c.path));
        EXPECT_EQ(TakeMessages(), std::vector<std::string> {c.message});
        ExpectBackOnTheToolsPage();
        EXPECT_EQ(router.LastDownload(), nullptr);
    }

    // A file dialog that fails is told with the system's reason.
    StartTool("Download New Firmware");
    ASSERT_NE(AwaitFileDialog(), nullptr);
    ASSERT_TRUE(user->FailFile(ENOMEM));
    EXPECT_EQ(TakeMessages(), std::vector<std::string> {box + "Unable to open firmware file.\n\nLast error:\n" +
                                                        SystemErrorText(ENOMEM)});
    ExpectBackOnTheToolsPage();

    // The largest image the progress bar can count is sent.
    StartTool("Download New Firmware");
    ASSERT_TRUE(user->AnswerFile(largest.Path()));
    ASSERT_TRUE(user->WaitUntil([&] { return router.LastDownload() && FirmwareProgress()->GetPos() > 2; }, kLongWaitMs));
    EXPECT_EQ(FirmwareProgress()->GetUpper(), 0xFFFF);
}

TEST_F(FirmwarePageTest, FailedTransferIsToldAndTheLinkRestored)
{
    ImageFile image(40000);
    SimRouterOptions options;
    options.rebootMs = 0; // a cancelled download ends in the router's reboot as well
    SimRouter& router = AddRouter(options);
    OpenTools();
    struct Case {
        const char* what;
        int cancelAfterBlock; // the router's CAN CAN: 0 in answer to the download-mode command
    };
    for (Case c : {Case {"download mode refused", 0}, Case {"cancelled midway", 3}}) {
        SCOPED_TRACE(c.what);
        // The options are changed on the running router, so both cases use the same wizard and
        // connection.
        router.Options().xmodem.cancelAfterBlock = c.cancelAfterBlock;
        StartTool("Download New Firmware");
        ASSERT_TRUE(user->AnswerFile(image.Path()));
        // Reaching the failure can take longer than the short wait in TakeMessages, so the first
        // box is awaited here.
        ASSERT_TRUE(user->WaitForMessageBox("Download of ", kLongWaitMs));
        const std::string box = "Corvane Setup Wizard: ";
        // Two boxes in this order: the reason for the failure, then the general one naming the
        // file.
        EXPECT_EQ(TakeMessages(), (std::vector<std::string> {
            box + "Download of " + image.Path() + " failed.\n\nCanceled by receiver.",
            box + "Download of firmware file " + image.Path() + " failed."}));
        ExpectBackOnTheToolsPage();
        EXPECT_TRUE(PortSettingsRestored());
        ASSERT_NE(router.LastDownload(), nullptr);
        // The router counts a refused download mode as a download with no blocks, so the same
        // comparison holds for 0 and for 3.
        EXPECT_EQ(int(router.LastDownload()->Blocks().size()), c.cancelAfterBlock);
    }
}

// Blocks follow one another as fast as the router answers them, never waiting for the timer,
// while the window gets its turn (and the bar moves) at least every slice.
TEST_F(FirmwarePageTest, BlocksWaitOnlyForTheRouter)
{
    constexpr int kBlocks = 100;
    struct Case {
        int64_t answerMs; // the router's time from a block to its ACK
        int turns;        // at least, of the window during the transfer
    };
    const Case cases[] = {
        {0, 1}, // faster than a tick: none of it waits for the timer
        {5, int(kBlocks * 5 / FirmwarePage::kDownloadSliceMs)},
        {30, kBlocks}, // longer than a slice: a turn after every block
    };
    ImageFile image(kBlocks * 1024);
    SimRouterOptions options;
    options.rebootMs = 0;
    SimRouter& router = AddRouter(options);
    OpenTools();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerMs);
        router.Options().xmodem.replyDelayMs = c.answerMs;
        router.Log().Clear();
        const XmodemReceiver* earlier = router.LastDownload();
        StartTool("Download New Firmware");
        ASSERT_TRUE(user->AnswerFile(image.Path()));
        std::set<int> positionsSeen;
        ASSERT_TRUE(user->WaitUntil([&] {
            if (ProgressControl* bar = FirmwareProgress())
                positionsSeen.insert(bar->GetPos());
            return router.LastDownload() != earlier && router.LastDownload()->Succeeded();
        }, kLongWaitMs));

        // From the first block to the first end of transfer, as the router heard them.
        int64_t firstBlockMs = -1;
        int64_t endMs = -1;
        for (const SimLog::Entry& entry : router.Log().Entries()) {
            if (entry.kind != SimLog::Kind::Received)
                continue;
            if (firstBlockMs < 0 && entry.bytes.size() == 1029 && entry.bytes[0] == '\x02')
                firstBlockMs = entry.timeMs;
            if (endMs < 0 && entry.bytes == "\x04")
                endMs = entry.timeMs;
        }
        ASSERT_EQ(int(router.LastDownload()->Blocks().size()), kBlocks);
        EXPECT_EQ(endMs - firstBlockMs, kBlocks * c.answerMs);
        EXPECT_GE(int(positionsSeen.size()), c.turns);
        ASSERT_TRUE(user->Click("< Previous"));
        ExpectBackOnTheToolsPage();
    }
}

// The router restarts after a cancelled transfer: the page waits for it, so that a download
// started at once does not send its download-mode command into the reboot.
TEST_F(FirmwarePageTest, CancelDuringTheTransferCancelsItInOrderAndAwaitsTheRestart)
{
    ImageFile image(40000);
    SimRouter* running = nullptr;
    ASSERT_TRUE(StartSlowTransfer(image, running));
    SimRouter& router = *running;
    ASSERT_TRUE(user->Click("Cancel"));
    const int64_t cancelled = Now();
    const std::string received = router.Log().AllReceived();
    EXPECT_EQ(received.substr(received.size() - 5), std::string(5, kCan));
    ASSERT_NE(router.LastDownload(), nullptr);
    EXPECT_EQ(router.LastDownload()->Outcome(), XmodemOutcome::CancelledBySender);
    EXPECT_TRUE(PortSettingsRestored());

    ASSERT_TRUE(user->WaitForWindow("Waiting for Reboot", kLongWaitMs));
    EXPECT_EQ(PageTitle(), "Download New Corvane Firmware");
    EXPECT_TRUE(user->IsEnabled(ControlId::kFirmwareStep4Text));
    ASSERT_TRUE(user->WaitUntil([&] { return PageTitle() == kToolsTitle; }, kLongWaitMs));
    EXPECT_GE(Now() - cancelled, router.Options().rebootMs - 1000);
    ExpectBackOnTheToolsPage();
    EXPECT_NE(user->ActiveCaption(), "Waiting for Reboot");
    EXPECT_TRUE(recorder.messages.empty());

    StartTool("Download New Firmware");
    ASSERT_NE(AwaitFileDialog(), nullptr); // the quick hand would answer before it opened
    ASSERT_TRUE(user->AnswerFile(image.Path()));
    ASSERT_TRUE(user->WaitUntilEnabled("Finish", kLongWaitMs));
    EXPECT_TRUE(router.LastDownload()->Succeeded());
    EXPECT_TRUE(recorder.messages.empty());
}

// The user who will not wait: the popup's Cancel ends that wait at once, and the page leaves.
TEST_F(FirmwarePageTest, CancelInThePopupAfterACancelledTransferLeavesAtOnce)
{
    ImageFile image(40000);
    SimRouter* running = nullptr;
    ASSERT_TRUE(StartSlowTransfer(image, running));
    SimRouter& router = *running;
    ASSERT_TRUE(user->Click("Cancel"));
    ASSERT_TRUE(user->WaitForWindow("Waiting for Reboot", kLongWaitMs));
    const int64_t waiting = Now();
    user->SetReactionTime(ScriptedUser::kDefaultReactionMs);
    ASSERT_TRUE(user->Answer("Cancel"));
    ASSERT_TRUE(user->WaitUntil([&] { return PageTitle() == kToolsTitle; }, kLongWaitMs));
    EXPECT_LT(Now() - waiting, router.Options().rebootMs / 2);
    ExpectBackOnTheToolsPage();
    EXPECT_NE(user->ActiveCaption(), "Waiting for Reboot");
    EXPECT_TRUE(recorder.messages.empty());
    // Nothing reaches the router afterwards: the page's timer is gone with it.
    const std::string received = router.Log().AllReceived();
    ASSERT_TRUE(user->Wait(90000));
    EXPECT_EQ(router.Log().AllReceived(), received);
}

// The frame's close box during the transfer once left the router in its download mode, so that
// every search failed for minutes: it cancels as the page's Cancel does.
TEST_F(FirmwarePageTest, ClosingTheWizardDuringTheTransferCancelsIt)
{
    ImageFile image(40000);
    SimRouter* running = nullptr;
    ASSERT_TRUE(StartSlowTransfer(image, running));
    SimRouter& router = *running;
    ASSERT_TRUE(user->CloseActiveWindow());
    EXPECT_TRUE(user->ProgramEnded());
    EXPECT_TRUE(recorder.messages.empty());
    const std::string received = router.Log().AllReceived();
    EXPECT_EQ(received.substr(received.size() - 5), std::string(5, kCan));
    ASSERT_NE(router.LastDownload(), nullptr);
    EXPECT_EQ(router.LastDownload()->Outcome(), XmodemOutcome::CancelledBySender);
}

TEST_F(FirmwarePageTest, PreviousWhileTheRebootPopupWaitsClosesIt)
{
    // A small image of 24 blocks is enough, since what matters starts after the transfer.
    ImageFile image(3000);
    SimRouter& router = AddRouter();
    StartDownload(image.Path());
    ASSERT_TRUE(user->WaitForWindow("Waiting for Reboot", kLongWaitMs));
    ASSERT_TRUE(user->Click("< Previous"));
    // Taken as soon as Previous is clicked; if the polling outlived the page, the count would grow
    // during the long wait below.
    const size_t sent = router.Log().AllReceived().size();
    ExpectBackOnTheToolsPage();
    EXPECT_NE(user->ActiveCaption(), "Waiting for Reboot");
    // The transfer was over; the reboot wait stopped with the page.
    ASSERT_TRUE(user->Wait(90000));
    EXPECT_EQ(router.Log().AllReceived().size(), sent);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(FirmwarePageTest, CancelInTheRebootPopupEndsTheWait)
{
    ImageFile image(3000);
    AddRouter();
    StartDownload(image.Path());
    ASSERT_TRUE(user->WaitForWindow("Waiting for Reboot", kLongWaitMs));
    const int64_t popupOpened = Now();
    ASSERT_TRUE(user->Answer("Cancel"));
    ASSERT_TRUE(user->WaitUntilEnabled("Finish", kLongWaitMs));
    // The popup's Cancel ends the wait itself, not just the window, so Finish has to come well
    // before this limit.
    EXPECT_LT(Now() - popupOpened, 30000) << "the wait went on after the popup's Cancel";
    EXPECT_TRUE(user->IsEnabled(1089));
    // Giving up the wait is no failure, as the image is already with the router: no box opens and
    // the page stays, ready for Finish.
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(PageTitle(), "Download New Corvane Firmware");
}

TEST_F(FirmwarePageTest, RebootWaitWithoutThePopupRunsOutWithOneMessage)
{
    ImageFile image(3000);
    SimRouterOptions options;
    // A whole day, 86400000 ms, which still fits an int. The router stays silent longer than the
    // page is willing to wait.
    options.rebootMs = 24 * 3600 * 1000;
    SimRouter& router = AddRouter(options);
    // Has to be refused before the download starts. The wait must then go on without its popup and
    // end by itself, as there is no Cancel to press.
    TheDesktop().RefuseTemplate(kRebootPopup);
    StartDownload(image.Path());
    ASSERT_TRUE(user->WaitForMessageBox("The Corvane", 24 * 3600 * 1000));
    EXPECT_EQ(TakeMessages(), std::vector<std::string> {"Corvane Setup Wizard: The Corvane did not answer after the download."});
    ASSERT_TRUE(user->WaitUntilEnabled("Finish", 5000));
    EXPECT_EQ(recorder.CountOf(kRebootPopup), 0);
    // The router, still rebooting, heard the polls without answering them.
    const std::string received = router.Log().AllReceived();
    int polls = 0;
    // Each search starts one character after the last hit, so each poll in the log is counted
    // once.
    for (size_t at = received.find("ATS42?\r"); at != std::string::npos; at = received.find("ATS42?\r", at + 1))
        ++polls;
    EXPECT_GE(polls, 100);
}

} // namespace
