/*
 * Tests the wizard's frame on a headless desktop: the working directory it settles on, how its
 * busy and idle animations open and switch, the title font, and the welcome page and About box.
 * The directory and animation tests share a fixture that gives each of them a fresh temporary
 * directory. A scripted user drives the running frame; window state is read inside Inspect and
 * mostly copied out, so that the checks can follow afterwards.
 */
#include "tests/support/FrameHarness.h"

#include "platform/os/ProgramPaths.h"
#include "app/BusyScope.h"
#include "platform/window/AnimationControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch directory, and the working directory put back afterwards.
class ScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = ProgramPaths::CurrentDirectory();
        // The process id and the test's name keep test processes that run side by side out of each
        // other's directories.
        root = fs::temp_directory_path() /
               ("corvane-frame-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; a missing directory
        // is no error here.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // The working directory belongs to the whole process and may lie inside root, so it is put
        // back before root is deleted. If that fails, the assertion returns early and root stays
        // on disk.
        ASSERT_EQ(chdir(saved.c_str()), 0);
        fs::remove_all(root);
    }

    std::string saved;
    fs::path root;
};

// Runs the frame with a given program path and working directory; reports where it ended up.
struct WorkingDirectoryRun {
    std::string after;
    std::string message;
};

// Starts a frame with the given program path, answers the message box if one came up, and then
// reads the working directory. An empty message means that no box was shown.
WorkingDirectoryRun RunFrom(const fs::path& workingDirectory, const std::string& programPath)
{
    EXPECT_EQ(chdir(workingDirectory.c_str()), 0);
    WorkingDirectoryRun run;
    HeadlessDesktop desktop;
    desktop.Start([&] {
        WizardFrame frame(nullptr);
        frame.SetProgramPath(programPath);
        // Set before DoModal and cleared after it, because the frame is a local of this lambda and
        // the pointer would dangle once it returns.
        theFrame = &frame;
        frame.DoModal();
        theFrame = nullptr;
    });
    ScriptedUser user(desktop);
    run.message = user.MessageText();
    if (!run.message.empty()) {
        EXPECT_TRUE(user.Answer("OK"));
    }
    run.after = ProgramPaths::CurrentDirectory();
    return run;
}

using FrameWorkingDirectoryTest = ScratchDirectory;

TEST_F(FrameWorkingDirectoryTest, LeftAloneWhenItLeadsToTheProgram)
{
    fs::create_directories(root / "Wizard" / "bin");
    // The directory on disk is Wizard but the path says wizard, so on a case-sensitive file system
    // a change to the program's directory would fail with a message. The unchanged directory and
    // the empty message together show that no change was tried.
    const std::string program = (root / "wizard" / "bin" / "corvane-wizard").string();
    // The program's own directory in other case, and a directory above it.
    for (const fs::path& start : {root / "Wizard" / "bin", root / "Wizard", root}) {
        WorkingDirectoryRun run = RunFrom(start, program);
        EXPECT_EQ(run.after, start.string());
        EXPECT_EQ(run.message, "");
    }
}

TEST_F(FrameWorkingDirectoryTest, ChangedToTheProgramDirectoryOtherwise)
{
    fs::create_directories(root / "bin");
    fs::create_directories(root / "elsewhere");
    WorkingDirectoryRun run = RunFrom(root / "elsewhere", (root / "bin" / "corvane-wizard").string());
    EXPECT_EQ(run.after, (root / "bin").string());
    EXPECT_EQ(run.message, "");
}

TEST_F(FrameWorkingDirectoryTest, ReportsADirectoryItCannotEnter)
{
    fs::create_directories(root / "elsewhere");
    // Never created, so entering it fails with the system's "No such file or directory". The
    // message names this directory, not the program in it.
    const fs::path missing = root / "gone";
    WorkingDirectoryRun run = RunFrom(root / "elsewhere", (missing / "corvane-wizard").string());
    EXPECT_EQ(run.after, (root / "elsewhere").string());
    EXPECT_EQ(run.message, "Unable to change current working directory to " + missing.string() +
                               "\n\nLast error:\nNo such file or directory");
}

// What the two animations show after the frame started, and after ShowBusy.
struct AnimationState {
    bool ready = false;
    bool busyOpen = false, idleOpen = false;
    bool busyVisible = false, idleVisible = false;
};

// Takes a snapshot of both animations in a single Inspect call, so the fields belong together.
AnimationState Animations(ScriptedUser& user)
{
    AnimationState state;
    user.Inspect([&] {
        state.ready = theFrame->IsAnimationReady();
        // The id is looked up twice because the frame's child 1097 holds the animation control
        // under the same id; 1095 is built alike.
        auto* busy = dynamic_cast<AnimationControl*>(theFrame->GetDlgItem(1097)->GetDlgItem(1097));
        auto* idle = dynamic_cast<AnimationControl*>(theFrame->GetDlgItem(1095)->GetDlgItem(1095));
        // Leaves only the lambda: the failure is recorded, but the caller still gets a state whose
        // remaining fields are false.
        ASSERT_TRUE(busy && idle);
        state.busyOpen = busy->IsOpen();
        state.idleOpen = idle->IsOpen();
        state.busyVisible = busy->IsWindowVisible();
        state.idleVisible = idle->IsWindowVisible();
    });
    return state;
}

void CopyClip(const char* name, const fs::path& to)
{
    // Throws when the clip is not found or the target already exists, so a bad setup fails the
    // test here and not in a later check.
    fs::copy_file(fs::path(CORVANE_CLIP_DIR) / name, to / name);
}

using FrameAnimationTest = ScratchDirectory;

TEST_F(FrameAnimationTest, BothClipsSwitchBetweenBusyAndIdle)
{
    CopyClip("Busy.avi", root);
    CopyClip("Idle.avi", root);
    FrameHarness harness({root.string()});
    AnimationState idle = Animations(harness.user);
    EXPECT_TRUE(idle.ready);
    EXPECT_TRUE(idle.idleVisible);
    EXPECT_FALSE(idle.busyVisible);
    harness.user.Inspect([] { theFrame->ShowBusy(); });
    AnimationState busy = Animations(harness.user);
    EXPECT_TRUE(busy.busyVisible);
    EXPECT_FALSE(busy.idleVisible);
}

// A page's BusyScope shows the busy clip while it lives and the idle clip once it ends.
TEST_F(FrameAnimationTest, BusyScopeShowsBusyUntilItEnds)
{
    CopyClip("Busy.avi", root);
    CopyClip("Idle.avi", root);
    FrameHarness harness({root.string()});
    bool busyInside = false;
    bool idleAfter = false;
    harness.user.Inspect([&] {
        auto visible = [](int id) { return theFrame->GetDlgItem(id)->GetDlgItem(id)->IsWindowVisible(); };
        {
            // The inner block ends the scope's life before idleAfter is read; without it both
            // readings would be taken while busy.
            BusyScope busy;
            busyInside = visible(ControlId::kBusyAnimation) && !visible(ControlId::kIdleAnimation);
        }
        idleAfter = visible(ControlId::kIdleAnimation) && !visible(ControlId::kBusyAnimation);
    });
    EXPECT_TRUE(busyInside);
    EXPECT_TRUE(idleAfter);
}

// Idle.avi is present, yet it is not opened either: without the busy clip the frame shows no
// animation at all.
TEST_F(FrameAnimationTest, MissingBusyClipMeansNoAnimationAndNoMessage)
{
    CopyClip("Idle.avi", root);
    FrameHarness harness({root.string()});
    EXPECT_EQ(harness.user.OpenMessageBox(), nullptr);
    AnimationState state = Animations(harness.user);
    EXPECT_FALSE(state.ready);
    EXPECT_FALSE(state.busyOpen);
    EXPECT_FALSE(state.idleOpen);
}

TEST_F(FrameAnimationTest, MissingIdleClipLeavesTheBusyClipShowing)
{
    CopyClip("Busy.avi", root);
    FrameHarness harness({root.string()});
    EXPECT_EQ(harness.user.OpenMessageBox(), nullptr);
    // Asks for the idle clip outright, to show that the busy one stays visible when there is
    // nothing to switch to.
    harness.user.Inspect([] { theFrame->ShowIdle(); });
    AnimationState state = Animations(harness.user);
    EXPECT_FALSE(state.ready);
    EXPECT_TRUE(state.busyOpen);
    EXPECT_TRUE(state.busyVisible);
    EXPECT_FALSE(state.idleOpen);
}

TEST_F(FrameAnimationTest, AClipTheReaderCannotReadCountsAsMissing)
{
    // In the first folder a FIFO in place of the busy clip (once a hang) and a damaged idle
    // clip; good ones in the second. The FIFO is passed over, the damaged clip is no clip.
    fs::create_directories(root / "first");
    fs::create_directories(root / "second");
    // Opening a FIFO for reading normally blocks until a writer comes, and this one never gets a
    // writer.
    ASSERT_EQ(mkfifo((root / "first" / "Busy.avi").c_str(), 0600), 0);
    std::ofstream(root / "first" / "Idle.avi") << "RIFF, but no clip";
    CopyClip("Busy.avi", root / "second");
    CopyClip("Idle.avi", root / "second");
    FrameHarness harness({(root / "first").string(), (root / "second").string()});
    EXPECT_EQ(harness.user.OpenMessageBox(), nullptr);
    AnimationState state = Animations(harness.user);
    // Busy.avi comes from the second folder, but the damaged Idle.avi in the first hides the good
    // one behind it. The result is therefore the same as with no idle clip.
    EXPECT_FALSE(state.ready);
    EXPECT_TRUE(state.busyOpen);
    EXPECT_FALSE(state.idleOpen);
}

// Face name is kept while height and weight become 14 and 700, whatever the frame font had, here
// -11 and 400. No font gives an empty face name, and a font of height 0 comes back unchanged.
TEST(FrameTest, TitleFontIsTheFrameFontMadeBold)
{
    EXPECT_EQ(WizardFrame::TitleFontFor(nullptr), (Font{"", 14, 700}));
    const Font frameFont{"MS Sans Serif", -11, 400};
    EXPECT_EQ(WizardFrame::TitleFontFor(&frameFont), (Font{"MS Sans Serif", 14, 700}));
    const Font unreadable{"MS Sans Serif", 0, 400};
    EXPECT_EQ(WizardFrame::TitleFontFor(&unreadable), unreadable);
}

TEST(FrameTest, WelcomePageHasTheTitleFontAndStartComesUp)
{
    FrameHarness harness;
    ScriptedUser& user = harness.user;
    Font titleFont;
    user.Inspect([&] {
        ASSERT_TRUE(theTitleFont);
        // Copied by value, so the checks below do not depend on a font that belongs to the window.
        titleFont = *user.Find(1037)->GetFont();
    });
    EXPECT_EQ(titleFont.height, 14);
    EXPECT_EQ(titleFont.weight, 700);
    EXPECT_EQ(user.Text(1037), "Welcome to the Corvane Setup Wizard!");
    // Start is disabled at first and comes up by itself, so this check has to run before the wait.
    EXPECT_FALSE(user.IsEnabled("Start"));
    ASSERT_TRUE(user.WaitUntilEnabled("Start", 1000));
    // Escape does nothing on a page without Cancel, and never reaches the frame.
    user.PressEscape();
    EXPECT_FALSE(user.ProgramEnded());
    ASSERT_TRUE(user.Click("Exit"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(harness.result, 1062);
}

TEST(FrameTest, SystemMenuOpensTheAboutBox)
{
    FrameHarness harness;
    ScriptedUser& user = harness.user;
    std::vector<MenuItem> items;
    user.Inspect([&] { items = theFrame->SystemMenuItems(); });
    // Fatal on purpose, since the next lines index both items.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 0);
    EXPECT_EQ(items[1].id, WizardFrame::kAboutCommand);
    EXPECT_EQ(items[1].text, "&About Norvale Corvane Setup Wizard...");
    ASSERT_TRUE(user.ChooseSystemMenu(WizardFrame::kAboutCommand));
    EXPECT_EQ(user.ActiveCaption(), "About Kzw");
    // Our own notice, claiming nothing for the router's maker.
    EXPECT_EQ(user.Text(ControlId::kAboutNotice),
        "corvane-wizard " CORVANE_VERSION ": free software under GPL-3.0-or-later, with no warranty.");
    ASSERT_TRUE(user.Answer("OK"));
    EXPECT_EQ(user.ActiveCaption(), "Corvane Setup Wizard");
}

}
