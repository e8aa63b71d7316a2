/*
 * Checks what a program gets from the desktop around its windows: file dialogs, message boxes, the
 * system menu, the wait cursor and program launching. Each fixture test starts its own program,
 * whose handlers write results into locals of the test. Modal calls such as DoModal and MessageBox
 * hold up the handler while the test body goes on, so the test can look at the open dialog, answer
 * it, and then find the result recorded.
 */
#include "tests/support/TestDialogs.h"

#include "platform/window/Desktop.h"
#include "platform/window/FileDialog.h"
#include "platform/os/LastError.h"
#include "platform/os/ProgramLauncher.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/window/WaitCursor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr const char* kConfigFilter = "Config Files (*.cfg)|*.cfg|All Files (*.*)|*.*||";

class Services : public testing::Test {
protected:
    HeadlessDesktop desktop;
    FrameRun run;
};

TEST(FileDialogFilter, ParsesTheDesktopPlatformsForm)
{
    // The filter is a list of description and pattern pairs separated by bars and closed by a
    // double bar; a semicolon splits one entry into several patterns.
    std::vector<FileDialog::Filter> filters = FileDialog::ParseFilter(kConfigFilter);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Config Files (*.cfg)");
    EXPECT_EQ(filters[0].patterns, std::vector<std::string>({"*.cfg"}));
    EXPECT_EQ(filters[1].patterns, std::vector<std::string>({"*.*"}));
    EXPECT_EQ(FileDialog::ParseFilter("Images|*.cv7;*.bin||")[0].patterns, std::vector<std::string>({"*.cv7", "*.bin"}));
}

TEST_F(Services, FileDialogAnswersCancelAndFailureReachTheProgram)
{
    struct Outcome {
        int result;
        std::string path;
        int error;
    };
    std::vector<Outcome> outcomes;
    run.Start(desktop, [&](TestDialog& frame) {
        OpenTestPage(&frame)->onClick = [&](TestDialog& page, int) {
            FileDialog dialog(false, "cfg", "CV7.cfg", FileDialogFlag::kOverwritePrompt | FileDialogFlag::kHideReadOnly,
                kConfigFilter, &page);
            int result = dialog.DoModal();
            // The last error is read only for result 0, which means failure; for OK and Cancel a 0
            // is stored so that an old code cannot be mistaken for a new one.
            outcomes.push_back({result, dialog.GetPathName(), result == 0 ? GetLastError() : 0});
        };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.Click(kNext));
    ASSERT_NE(user.OpenFileDialog(), nullptr);
    EXPECT_EQ(user.OpenFileDialog()->InitialFileName(), "CV7.cfg");
    EXPECT_FALSE(user.Click(kNext)) << "the file dialog is modal to the frame";
    // The answer has no extension, so the dialog adds its default one: /tmp/saved comes back as
    // /tmp/saved.cfg.
    ASSERT_TRUE(user.AnswerFile("/tmp/saved"));
    ASSERT_TRUE(user.Click(kNext));
    ASSERT_TRUE(user.CancelFile());
    ASSERT_TRUE(user.Click(kNext));
    ASSERT_TRUE(user.FailFile(ENOSPC));
    EXPECT_FALSE(user.AnswerFile("/tmp/late")) << "no file dialog is open";

    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].result, kIdOk);
    EXPECT_EQ(outcomes[0].path, "/tmp/saved.cfg");
    EXPECT_EQ(outcomes[1].result, kIdCancel);
    EXPECT_EQ(outcomes[2].result, 0);
    EXPECT_EQ(outcomes[2].error, ENOSPC);
}

TEST_F(Services, OpenDialogRefusesAMissingFileThatMustExist)
{
    // Differs from the failure result 0, kIdOk and kIdCancel, so a DoModal that never returned
    // would show.
    int result = -1;
    run.Start(desktop, [&](TestDialog& frame) {
        OpenTestPage(&frame)->onClick = [&](TestDialog& page, int) {
            FileDialog dialog(true, "cfg", "", FileDialogFlag::kFileMustExist, kConfigFilter, &page);
            result = dialog.DoModal();
        };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.Click(kNext));
    // A refused answer leaves the dialog open and DoModal waiting, so the same dialog can be
    // answered again below.
    EXPECT_FALSE(user.AnswerFile("/nonexistent/none.cfg"));
    ASSERT_NE(user.OpenFileDialog(), nullptr);
    std::string existing = testing::TempDir() + "existing.cfg";
    std::fclose(std::fopen(existing.c_str(), "w"));
    // Cutting four characters removes ".cfg". The name as typed does not exist, so the extension
    // has to be added before the dialog looks for the file.
    ASSERT_TRUE(user.AnswerFile(existing.substr(0, existing.size() - 4))) << "with the default extension";
    EXPECT_EQ(result, kIdOk);
    std::remove(existing.c_str());
}

TEST_F(Services, SystemMenuItemReachesTheDialogAndTheCloseBoxCancels)
{
    std::vector<int> commands;
    run.Start(desktop, [&](TestDialog& frame) {
        frame.AppendMenu(0, "");
        frame.AppendMenu(16, "&About Test...");
        frame.onCommand = [&](TestDialog& self, int command) {
            commands.push_back(command);
            // The close box arrives as a command like the menu items, and here it is this handler
            // that ends the dialog. Item 17 was never appended, so it is refused and leaves no
            // entry in commands.
            if (command == kCloseCommand)
                self.EndDialog(kIdCancel);
        };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.ChooseSystemMenu(16));
    EXPECT_FALSE(user.ChooseSystemMenu(17));
    ASSERT_TRUE(user.CloseActiveWindow());
    EXPECT_EQ(commands, std::vector<int>({16, kCloseCommand}));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(run.result, kIdCancel);
}

TEST_F(Services, WaitCursorNestsAndProgramsAreOnlyRecorded)
{
    run.Start(desktop, [](TestDialog&) {
        {
            WaitCursor outer;
            {
                WaitCursor inner;
            }
            // The end of the inner cursor must not hide the outer one; the cursor goes away only
            // with the last of them.
            EXPECT_TRUE(TheDesktop().IsWaitCursorShown());
        }
        EXPECT_FALSE(TheDesktop().IsWaitCursorShown());
        // A nonzero return means success to the caller, although the headless desktop merely
        // records the command line, with the arguments joined by spaces.
        EXPECT_NE(TheDesktop().StartProgram("/bin/false", {"shell32.dll", "modem"}), 0);
    });
    EXPECT_EQ(desktop.StartedPrograms(), std::vector<std::string>({"would start /bin/false shell32.dll modem"}));
}

TEST_F(Services, MessageBoxReturnsOkForEveryWayOfClosingIt)
{
    std::vector<int> answers;
    run.Start(desktop, [&](TestDialog& frame) {
        OpenTestPage(&frame)->onClick = [&](TestDialog& page, int) {
            answers.push_back(page.MessageBox("Saved.", "Save"));
        };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.Click(kNext));
    EXPECT_EQ(user.ActiveCaption(), "Save");
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_TRUE(user.Click(kNext));
    ASSERT_TRUE(user.PressEscape());
    ASSERT_TRUE(user.Click(kNext));
    ASSERT_TRUE(user.CloseActiveWindow());
    EXPECT_EQ(answers, std::vector<int>({1, 1, 1}));
}
}
