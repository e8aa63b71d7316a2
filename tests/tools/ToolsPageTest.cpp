/*
 * Checks the tools page as the hub for testing, registering, firmware, saving and restoring: each
 * tool is started from it, left in some way, and has to come back to it with the same tool
 * selected. Saving and restoring are run through to the end against a simulated router, whose
 * registers and log show what really arrived. Failures go through a table of prepared files, with
 * one wizard for all rows, so a row that did not return to the tools page would spoil those after
 * it.
 */
#include "ToolsRun.h"

#include "platform/os/LastError.h"
#include "platform/window/FileDialog.h"
#include "tests/support/TempDirectory.h"

#include <filesystem>

namespace {

class ToolsPageTest : public ToolsRun {};

// Every tool's flow ends back on the tools page with that tool still selected, whichever way
// its first page is left.
TEST_F(ToolsPageTest, EachToolOpensItsFlowAndComesBackToTheToolsPage)
{
    AddRouter();
    OpenTools();
    EXPECT_TRUE(user->IsChecked(ControlId::kTestTool));

    // toolId is the button that must be checked on return. A null leaveBy stands for a page that
    // opens a file dialog at once and is left by cancelling it.
    struct Case {
        const char* tool; // nullptr: Next with the default selection
        int toolId;
        const char* firstPage;
        const char* leaveBy;
    };
    // The row without a tool has to stay first, as it relies on the selection the page opens with.
    // After a registration row, Next would open the registration instead.
    const Case cases[] = {
        {nullptr, ControlId::kTestTool, "Select Test Parameters", "Cancel"},
        {"Test the Corvane", ControlId::kTestTool, "Select Test Parameters", "< Previous"},
        {"Register the Corvane", ControlId::kRegisterTool, "Register Corvane User Information", "Cancel"},
        {"Register the Corvane", ControlId::kRegisterTool, "Register Corvane User Information", "< Previous"},
        {"Download New Firmware", ControlId::kFirmwareTool, "Download New Corvane Firmware", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstPage) + " left by " + (c.leaveBy ? c.leaveBy : "the file dialog"));
        if (c.tool) {
            ASSERT_TRUE(user->Click(c.tool));
        }
        ASSERT_TRUE(user->Click("Next >"));
        EXPECT_EQ(PageTitle(), c.firstPage);
        if (c.leaveBy) {
            ASSERT_TRUE(user->Click(c.leaveBy));
        } else {
            // The dialog has to be open before it can be cancelled; cancelling it closes the
            // firmware page as well.
            ASSERT_NE(AwaitFileDialog(), nullptr);
            ASSERT_TRUE(user->CancelFile());
        }
        EXPECT_EQ(PageTitle(), kToolsTitle);
        EXPECT_TRUE(user->IsChecked(c.toolId));
        // Leaving a flow early is no error, so no box may be left open.
        EXPECT_EQ(user->MessageText(), "");
    }
}

// Deeper in a flow: the stand-alone test call ends with its completion box, a cancelled
// registration three pages down, both back on the tools page.
TEST_F(ToolsPageTest, FlowsStartedHereEndOnTheToolsPage)
{
    SimRouter& router = AddRouter();
    OpenTools();

    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Select Test Parameters");
    // The number the simulated router answers as its data number, so that the call connects.
    ASSERT_TRUE(user->Type(ControlId::kTestNumber, router.Options().dataNumber));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Making ISDN Test Call.");
    ASSERT_TRUE(user->Click("Make Call"));
    ASSERT_TRUE(user->WaitForMessageBox("Test call successfully completed.", kLongWaitMs));
    ASSERT_TRUE(user->Answer("OK"));
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_EQ(user->ActiveCaption(), "Test Completed");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), kToolsTitle);
    EXPECT_TRUE(user->IsChecked(ControlId::kTestTool));

    StartTool("Register the Corvane");
    // Next is clicked without filling in anything, so these two pages let an empty form pass.
    // Cancel on the third must leave the whole flow, not go back one page.
    for (const char* title : {"Register Corvane User Information", "Register Corvane Company Information"}) {
        ASSERT_EQ(PageTitle(), title);
        ASSERT_TRUE(user->Click("Next >"));
    }
    ASSERT_EQ(PageTitle(), "Register Corvane Supplier Information");
    ASSERT_TRUE(user->Click("Cancel"));
    EXPECT_EQ(PageTitle(), kToolsTitle);
    EXPECT_TRUE(user->IsChecked(ControlId::kRegisterTool));
}

TEST_F(ToolsPageTest, CancelAndPreviousGoBackToTheOptionsPage)
{
    AddRouter();
    OpenTools();
    ASSERT_TRUE(user->Click("Cancel"));
    EXPECT_EQ(PageTitle(), "Please select one of the following options.");
    // The choice that led to the tools is still selected, which is why a plain Next opens them
    // again below.
    EXPECT_TRUE(user->IsChecked(ControlId::kToolsChoice));
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(PageTitle(), kToolsTitle);
    ASSERT_TRUE(user->Click("< Previous"));
    EXPECT_EQ(PageTitle(), "Please select one of the following options.");
}

// The saved file, restored into a router whose registers were changed since, brings them back.
TEST_F(ToolsPageTest, SaveThenRestoreBringsTheRegistersBack)
{
    TempDirectory dir;
    SimRouter& router = AddRouter();
    // Set before the wizard opens, so these are the values it finds when it reads the router.
    router.SetRegister(51, "5552345001", Now());
    router.SetRegister(58, "2", Now());
    router.SetRegister(95, "17", Now());
    OpenTools();

    StartTool("Save Configuration to a File");
    FileDialog* save = user->OpenFileDialog();
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->IsOpenDialog());
    EXPECT_EQ(save->InitialFileName(), "CV7.cfg");
    ASSERT_TRUE(user->AnswerFile(dir.File("CV7.cfg")));
    EXPECT_EQ(TakeMessage(), "Save: Configuration settings successfully saved.");
    EXPECT_EQ(PageTitle(), kToolsTitle);
    EXPECT_TRUE(user->IsChecked(ControlId::kSaveTool));

    // Changed directly in the router without the wizard's knowledge. The restore therefore has to
    // write what the file says, even where the wizard last read the same value.
    router.SetRegister(51, "5550000000", Now());
    router.SetRegister(58, "3", Now());
    router.SetRegister(95, "3", Now());
    // The count of ATS58=2 at the end then covers the restore alone.
    router.Log().Clear();
    StartTool("Restore Configuration from a File");
    FileDialog* restore = user->OpenFileDialog();
    ASSERT_NE(restore, nullptr);
    EXPECT_TRUE(restore->IsOpenDialog());
    ASSERT_TRUE(user->AnswerFile(dir.File("CV7.cfg")));
    EXPECT_EQ(TakeMessage(), "Restore: Configuration settings successfully restored.");
    EXPECT_EQ(PageTitle(), kToolsTitle);
    EXPECT_TRUE(user->IsChecked(ControlId::kRestoreTool));
    // The router's own registers are compared, so a restore that merely reported success would not
    // pass.
    EXPECT_EQ(router.Register(51, Now()), "5552345001");
    EXPECT_EQ(router.Register(58, Now()), "2");
    EXPECT_EQ(router.Register(95, Now()), "17");
    EXPECT_EQ(CountCommands(router, "ATS58=2"), 1);
}

TEST_F(ToolsPageTest, SaveAndRestoreFailuresAreToldAndTheToolStaysSelected)
{
    TempDirectory dir;
    SimRouter& router = AddRouter();
    OpenTools();

    const std::string missingFolder = dir.File("gone/CV7.cfg");
    // A name as long as the folder takes: the new version, written beside it before it replaces
    // the old one, has a short name of its own (once "File name too long").
    const std::string existing = dir.File(std::string(248, 'c') + ".cfg");
    WriteWholeFile(existing, "the old file\r\n");
    const std::string socketPath = dir.File("socket.cfg");
    MakeSocket(socketPath);
    const std::string badLine = dir.File("bad.cfg");
    WriteWholeFile(badLine, "Corvane Configuration File\r\nS58=2\r\nS58=9\r\n");
    const std::string good = dir.File("good.cfg");
    // Two registers, of which the router will refuse the first; S95 shows whether the restore
    // carries on.
    WriteWholeFile(good, "Corvane Configuration File\r\nS58=3\r\nS95=5\r\n");
    const std::string folder = dir.File("folder.cfg");
    std::filesystem::create_directory(folder);
    const std::string box = "Corvane Setup Wizard: ";

    struct Case {
        const char* tool;
        int toolId;
        std::string path;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"Save Configuration to a File", ControlId::kSaveTool, missingFolder,
         {box + "Error creating configuration file " + missingFolder + ".\n\nLast error:\n" + SystemErrorText(ENOENT)}},
        {"Save Configuration to a File", ControlId::kSaveTool, existing,
         {"Save: Configuration settings successfully saved."}},
        {"Restore Configuration from a File", ControlId::kRestoreTool, socketPath,
         {box + "Error opening configuration file " + socketPath + ".\n\nLast error:\n" +
          SystemErrorText(kErrorNotRegularFile)}},
        {"Restore Configuration from a File", ControlId::kRestoreTool, badLine,
         {box + "Configuration file " + badLine + " has an error at line 3."}},
        {"Restore Configuration from a File", ControlId::kRestoreTool, folder,
         {box + "Error opening configuration file " + folder + ".\n\nLast error:\n" + SystemErrorText(EISDIR)}},
        {"Restore Configuration from a File", ControlId::kRestoreTool, good,
         {box + "Unable to restore register S58 to 3",
          box + "Unable to completely restore Corvane configuration\nfrom file " + good + "."}},
    };
    // Refused from here on for all rows, though the last is the one that gets as far as writing.
    // The other restore rows fail while opening or checking the file.
    router.Options().refuseWrite = {58};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        router.Log().Clear();
        StartTool(c.tool);
        ASSERT_TRUE(user->AnswerFile(c.path));
        std::vector<std::string> seen;
        // Boxes are answered until none is open; the limit of five guards against one that keeps
        // returning.
        while (user->OpenMessageBox() && seen.size() < 5)
            seen.push_back(TakeMessage());
        // The sizes must agree before the loop below indexes both lists, so a difference ends the
        // test here.
        ASSERT_EQ(seen.size(), c.messages.size());
        // Just the beginning is compared, because the refused register's box may go on with a last
        // error that the table does not list.
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i].substr(0, c.messages[i].size()), c.messages[i]);
        EXPECT_EQ(PageTitle(), kToolsTitle);
        EXPECT_TRUE(user->IsChecked(c.toolId));
        // Only the refused register's write fails; nothing of a refused file reaches the router.
        EXPECT_EQ(CountCommands(router, "ATS95=5"), c.path == good ? 1 : 0);
    }
    // The long-named file held other text before, so the header shows that the save replaced its
    // contents.
    EXPECT_EQ(ReadWholeFile(existing).rfind("Corvane Configuration File\r\n", 0), 0u);
}

} // namespace
