/*
 * Shows completion boxes on a headless desktop, lets a scripted user leave them, and checks the
 * code DoModal returns and the programs that were started. Each test gets its own settings file
 * and a PATH that leads nowhere, so programs installed on the machine cannot change the outcome.
 * Run builds the box's Settings from that file, so a test that needs another set-up program must
 * call WriteSettings before it.
 */
#include "app/CompletionDialog.h"
#include "platform/files/Settings.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The settings and PATH a completion box sees, put back afterwards.
class CompletionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = fs::temp_directory_path() / ("corvane-completion-" + std::to_string(getpid()) + ".ini");
        const char* path = std::getenv("PATH");
        // Copied, because setenv may invalidate the pointer getenv returned.
        savedPath = path ? path : "";
        setenv("PATH", "/nonexistent", 1);
        WriteSettings("");
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove(settings);
    }
    void WriteSettings(const std::string& modemSetup)
    {
        // The temporary stream closes at the end of the statement, so the whole file is written
        // before a box reads it; each call replaces the former content.
        std::ofstream(settings) << "[System]\r\nModemSetup=" << modemSetup << "\r\n";
    }

    // Shows box `templateId`, lets `answer` act on it, and returns DoModal's result.
    int Run(int templateId, const std::function<bool(ScriptedUser&)>& answer)
    {
        // No test expects -100, so a box that never ended cannot pass for an answer.
        int result = -100;
        HeadlessDesktop desktop;
        desktop.Start([&] {
            CompletionDialog box(templateId, nullptr, Settings({settings.string()}));
            result = box.DoModal();
        });
        ScriptedUser user(desktop);
        EXPECT_TRUE(answer(user));
        EXPECT_TRUE(user.ProgramEnded());
        // Holds the programs of the latest run only.
        started = desktop.StartedPrograms();
        return result;
    }

    fs::path settings;
    std::string savedPath;
    std::vector<std::string> started;
};

TEST_F(CompletionDialogTest, OkEscapeAndTheCloseBoxReturnOne)
{
    EXPECT_EQ(Run(201, [](ScriptedUser& user) { return user.Click("OK"); }), 1);
    EXPECT_EQ(Run(204, [](ScriptedUser& user) { return user.PressEnter(); }), 1);
    EXPECT_EQ(Run(202, [](ScriptedUser& user) { return user.PressEscape(); }), 1);
    EXPECT_EQ(Run(236, [](ScriptedUser& user) { return user.CloseActiveWindow(); }), 1);
    EXPECT_TRUE(started.empty());
}

TEST_F(CompletionDialogTest, AddModemStartsTheConfiguredSetupAndLeaves)
{
    WriteSettings("/bin/sh -c true");
    // The text names just the program, sh, without its directory or arguments, while the whole
    // command line is started. 1062 tells Add Modem apart from the 1 of the other ways out.
    EXPECT_EQ(Run(205, [](ScriptedUser& user) {
                  EXPECT_EQ(user.ActiveCaption(), "Manual Configuration Completed");
                  EXPECT_EQ(user.Text(ControlId::kAddModemText), "Select Add Modem to launch sh to add the Corvane "
                                                                 "as a modem. The Corvane Setup Wizard will automatically exit.");
                  return user.Click("Add Modem");
              }),
              1062);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find("/bin/sh -c true"), std::string::npos) << started[0];
}

// Without a set-up program the box says so, and Add Modem tells what to use instead before the
// wizard leaves, as the box promised.
TEST_F(CompletionDialogTest, AddModemWithoutASetupProgramTellsWhatToUseAndStillLeaves)
{
    WriteSettings("no-such-setup-program");
    EXPECT_EQ(Run(204, [](ScriptedUser& user) {
                  // rfind from position 0 compares the beginning only, so the rest of the text may
                  // change.
                  EXPECT_EQ(user.Text(ControlId::kAddModemText).rfind("No modem or network set-up program was found", 0), 0u);
                  EXPECT_TRUE(user.Click("Add Modem"));
                  EXPECT_EQ(user.ActiveCaption(), "Add Modem");
                  EXPECT_NE(user.MessageText().find("network settings"), std::string::npos) << user.MessageText();
                  EXPECT_NE(user.MessageText().find("ModemSetup"), std::string::npos) << user.MessageText();
                  return user.Answer("OK");
              }),
              1062);
    EXPECT_TRUE(started.empty());
}

TEST_F(CompletionDialogTest, KnownSetupProgramOnPathIsFound)
{
    const fs::path bin = fs::temp_directory_path() / ("corvane-bin-" + std::to_string(getpid()));
    fs::create_directories(bin);
    const fs::path editor = bin / "nm-connection-editor";
    std::ofstream(editor) << "#!/bin/sh\n";
    fs::permissions(editor, fs::perms::owner_all);
    // This directory becomes the whole of PATH, so the editor path in the started command can only
    // come from a search there.
    setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(Run(236, [](ScriptedUser& user) { return user.Click("Add Modem"); }), 1062);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find(editor.string()), std::string::npos) << started[0];
    fs::remove_all(bin);
}

}
