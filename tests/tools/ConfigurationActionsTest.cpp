/*
 * Runs the save and restore actions on a headless desktop while a scripted user answers their file
 * dialogs and message boxes. The fixture connects a device to a simulated router and reads its
 * registers before a test starts an action. A test then answers the dialogs in the order they open
 * and compares the message texts, the file on disk or the commands in the router's log. Further
 * runs within one test get their own desktop and user but share the fixture's device and router.
 */
#include "app/WizardFrame.h"
#include "platform/window/Desktop.h"
#include "tools/ConfigurationActions.h"

#include "tests/support/TempDirectory.h"
#include "link/LinkOptions.h"
#include "model/ConfigurationFile.h"
#include "model/RouterDevice.h"
#include "platform/window/FileDialog.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/os/LastError.h"
#include "platform/headless/ScriptedUser.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// The save and restore actions as the user meets them: file dialogs and message boxes on the
// headless desktop, a simulated router behind the device.
class ConfigurationActions : public ::testing::Test {
protected:
    ConfigurationActions()
    {
        router = &ports.Add("sim");
        const LinkOptions linkOptions{{{"sim"}, false}};
        TheDesktop().SetApplicationName(WizardFrame::kCaption);
        EXPECT_TRUE(device.ConnectRouter(linkOptions));
        // Zero is both the starting index and the sign that the table is done, so the condition
        // has to be tested after the first read.
        unsigned index = 0;
        do {
            device.ReadNextRegister(index, nullptr);
        } while (index != 0);
        // Connecting and reading the table have filled the log; clearing it leaves only what an
        // action sends.
        router->Log().Clear();
    }

    void StartSave()
    {
        desktop.Start([this] { SaveConfiguration(nullptr, nullptr, device); });
    }
    void StartRestore()
    {
        desktop.Start([this] { RestoreConfiguration(nullptr, nullptr, device); });
    }
    // Restores from `path` as the user would choose it; every message box as "caption: text",
    // each answered with OK. The router's log starts empty.
    std::vector<std::string> RestoreMessages(const std::string& path)
    {
        router->Log().Clear();
        HeadlessDesktop run;
        ScriptedUser runUser{run};
        run.Start([this] { RestoreConfiguration(nullptr, nullptr, device); });
        FileDialog* dialog = runUser.OpenFileDialog();
        EXPECT_NE(dialog, nullptr);
        // A gtest ASSERT needs a function returning void, so the null dialog is caught by hand
        // before it is used below.
        if (!dialog)
            return {};
        EXPECT_TRUE(dialog->IsOpenDialog());
        EXPECT_EQ(dialog->Flags(), FileDialogFlag::kFileMustExist | FileDialogFlag::kPathMustExist);
        EXPECT_TRUE(runUser.AnswerFile(path));
        std::vector<std::string> seen;
        // The limit of five stops a run that keeps opening boxes; the list then differs from what
        // the caller expects and the test fails instead of looping.
        while (!runUser.ProgramEnded() && seen.size() < 5) {
            seen.push_back(runUser.ActiveCaption() + ": " + runUser.MessageText());
            if (!runUser.Answer("OK"))
                break;
        }
        return seen;
    }
    // The open box's caption and text, answered with OK.
    std::string TakeMessage()
    {
        // Caption and text are read first, since the answer closes the box.
        std::string seen = user.ActiveCaption() + ": " + user.MessageText();
        EXPECT_TRUE(user.Answer("OK"));
        return seen;
    }

    // The order of these members matters: user is built on desktop and devices on ports, and
    // destruction in reverse lets device go while the router in ports still exists.
    HeadlessDesktop desktop;
    ScriptedUser user{desktop};
    SimRouterProvider ports;
    ScopedSerialDevices devices{ports};
    SimRouter* router = nullptr; // not owned: the provider's
    RouterDevice device{nullptr};
    TempDirectory dir;
};

TEST_F(ConfigurationActions, SaveAsksForAFileAndConfirms)
{
    StartSave();
    FileDialog* dialog = user.OpenFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsOpenDialog());
    EXPECT_EQ(dialog->InitialFileName(), "CV7.cfg");
    EXPECT_EQ(dialog->Flags(), FileDialogFlag::kOverwritePrompt | FileDialogFlag::kHideReadOnly);
    ASSERT_EQ(dialog->Filters().size(), 2u);
    EXPECT_EQ(dialog->Filters()[0].description, "Configuration (*.cfg)");
    ASSERT_TRUE(user.AnswerFile(dir.File("mine")));
    EXPECT_EQ(TakeMessage(), "Save: Configuration settings successfully saved.");
    EXPECT_TRUE(user.ProgramEnded());
    // The user typed "mine" and the file is "mine.cfg", so the extension was added. rfind from
    // position 0 can match only at the start, which makes this a test of the header and the first
    // register, whatever values follow.
    EXPECT_EQ(ReadWholeFile(dir.File("mine.cfg")).rfind("Corvane Configuration File\r\nS46=", 0), 0u);
}

TEST_F(ConfigurationActions, SaveCancelledOrFailing)
{
    StartSave();
    ASSERT_TRUE(user.CancelFile());
    // Cancelling is no error: the action ends without a box to answer.
    EXPECT_TRUE(user.ProgramEnded());
    desktop.Finish();

    HeadlessDesktop second;
    ScriptedUser secondUser{second};
    second.Start([this] { SaveConfiguration(nullptr, nullptr, device); });
    // Here the dialog itself fails, which unlike a cancel has to be told to the user.
    ASSERT_TRUE(secondUser.FailFile(ENOMEM));
    EXPECT_EQ(secondUser.MessageText(),
              "Unable to create configuration file.\n\nLast error:\n" + SystemErrorText(ENOMEM));
    ASSERT_TRUE(secondUser.Answer("OK"));
    EXPECT_TRUE(secondUser.ProgramEnded());
}

TEST_F(ConfigurationActions, SaveIntoAMissingFolderIsTold)
{
    StartSave();
    std::string path = dir.File("gone/CV7.cfg");
    std::filesystem::create_directory(dir.File("gone"));
    FileDialog* dialog = user.OpenFileDialog();
    ASSERT_NE(dialog, nullptr);
    // The folder goes while the dialog is open and before the answer, so creating the file fails
    // with ENOENT.
    std::filesystem::remove(dir.File("gone"));
    ASSERT_TRUE(user.AnswerFile(path));
    EXPECT_EQ(TakeMessage(), "Corvane Setup Wizard: Error creating configuration file " + path +
                                 ".\n\nLast error:\n" + SystemErrorText(ENOENT));
}

// Saving "over" a FIFO once put a regular file in its place and said it had saved.
TEST_F(ConfigurationActions, SaveOverAFifoIsToldAndTheFifoStays)
{
    const std::string path = dir.File("pipe.cfg");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    StartSave();
    ASSERT_TRUE(user.AnswerFile(path));
    EXPECT_EQ(TakeMessage(), "Corvane Setup Wizard: Error creating configuration file " + path +
                                 ".\n\nLast error:\n" + SystemErrorText(kErrorIsFifo));
    struct stat info {};
    // The message alone would not show that the FIFO survived. stat does not open it, so the check
    // cannot block.
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Both lists are compared whole and in order; writes also holds the "?" query that follows each
// setting.
struct RestoreCase {
    const char* what;
    const char* lines; // after the header
    std::vector<std::string> messages;
    std::vector<std::string> writes;
};

TEST_F(ConfigurationActions, RestoreTellsTheOutcome)
{
    const std::string file = dir.File("in.cfg");
    const RestoreCase cases[] = {
        {"accepted", "S58=3\r\nS0=5\r\n",
         {"Restore: Configuration settings successfully restored."},
         {"ATS0=5", "ATS0?", "ATS58=3", "ATS58?"}},
        {"switch type 0 fails, the rest is written", "S50=0\r\nS58=2\r\n",
         {"Corvane Setup Wizard: Unable to restore register S50 to 0",
          "Corvane Setup Wizard: Unable to completely restore Corvane configuration\nfrom file " + file + "."},
         {"ATS58=2", "ATS58?"}},
        {"error in the last line", "S58=3\r\nS0=5\r\nS58=9\r\n",
         {"Corvane Setup Wizard: Configuration file " + file + " has an error at line 4."},
         {}},
    };
    // Device and router carry over from case to case, so a new case starts with the registers as
    // the earlier ones left them.
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(file, std::string("Corvane Configuration File\r\n") + c.lines);
        EXPECT_EQ(RestoreMessages(file), c.messages);
        EXPECT_EQ(router->Log().Commands(), c.writes);
    }
}

TEST_F(ConfigurationActions, RestoreOfWhatCannotBeAConfigurationFileIsTold)
{
    // A FIFO once hung the wizard, a huge file could exhaust its memory.
    const std::string fifo = dir.File("pipe.cfg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.File("huge.cfg");
    WriteWholeFile(huge, "Corvane Configuration File\r\n");
    // Growing the file to one byte over the limit keeps its valid header, so size is the reason
    // for the refusal.
    std::filesystem::resize_file(huge, ConfigurationFile::kMaxBytes + 1);
    const std::string longLine = dir.File("long.cfg");
    WriteWholeFile(longLine, "Corvane Configuration File\r\nS58=" + std::string(5000, '3') + "\r\n");
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "Error opening configuration file " + fifo + ".\n\nLast error:\n" + SystemErrorText(kErrorIsFifo)},
        {huge, "Error reading configuration file " + huge + ".\n\nLast error:\n" + SystemErrorText(EFBIG)},
        {longLine, "Configuration file " + longLine + " has an error at line 2."},
    };
    for (const auto& [path, message] : cases) {
        EXPECT_EQ(RestoreMessages(path), std::vector<std::string>{"Corvane Setup Wizard: " + message});
        // A refused file must leave the router untouched, so not even a query may appear in the
        // log.
        EXPECT_TRUE(router->Log().Commands().empty()) << path;
    }
}

} // namespace
