/*
 * Checks when timers fire in relation to user input, nested message loops and the life of their
 * window. Handlers count their ticks in locals of the test, and user.Wait lets the program's time
 * pass so that the counts can be compared with the timer periods. Message boxes opened from
 * handlers run a loop of their own, in which the timers of other windows must go on while a
 * handler that is still running must not be entered again.
 */
#include "tests/support/TestDialogs.h"

#include "platform/os/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/headless/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {
class Timers : public testing::Test {
protected:
    HeadlessDesktop desktop;
    FrameRun run;
};

TEST_F(Timers, ClickReachesAStepMachineWhoseTimerIsAlwaysDue)
{
    // Each step re-arms the timer with 1 ms and then takes 5 ms (as a serial exchange would), so
    // the timer is due every time the loop looks; the click must still come first.
    int ticks = 0;
    int ticksAtClick = -1;
    struct ActionWatch : DesktopObserver {
        // Registers itself for its own lifetime. watch is a local of the test, so it is removed
        // before the fixture's desktop is destroyed.
        explicit ActionWatch(int& ticks) : ticks(ticks) { TheDesktop().AddObserver(this); }
        ~ActionWatch() override { TheDesktop().RemoveObserver(this); }
        // Notes the tick count at the moment the user acts. If a timer step ran before the click
        // handler, ticksAtClick would be higher than this.
        void ScriptAction(const std::string&) override { ticksAtAction = ticks; }
        int& ticks;
        int ticksAtAction = -1;
    } watch(ticks);
    run.Start(desktop, [&](TestDialog& frame) {
        TestDialog* page = OpenTestPage(&frame);
        page->SetTimer(1, 1);
        page->onTimer = [&](TestDialog& self, int id) {
            ++ticks;
            self.SetTimer(id, 1);
            TheClock().SleepMs(5);
        };
        page->onClick = [&](TestDialog&, int) { ticksAtClick = ticks; };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.Wait(50));
    // A step takes 5 ms and the timer is due again by its end, so about ten fit into 50 ms; 8
    // leaves some room.
    EXPECT_GE(ticks, 8);
    ASSERT_TRUE(user.Click(kNext));
    EXPECT_EQ(ticksAtClick, watch.ticksAtAction) << "no tick between the click and its handler";
    int ticksAfterClick = ticks;
    ASSERT_TRUE(user.Wait(50));
    EXPECT_GT(ticks, ticksAfterClick);
    desktop.Finish();
}

TEST_F(Timers, PopupClockKeepsRunningUnderAMessageBoxModalToTheFrame)
{
    TestDialog* popup = nullptr;
    int seconds = 0;
    run.Start(desktop, [&](TestDialog& frame) {
        TestDialog* page = OpenTestPage(&frame);
        popup = new TestDialog(&kTestPopupTemplate, &frame, true);
        popup->Create();
        popup->SetTimer(9999, 1000);
        popup->onTimer = [&](TestDialog& self, int) { self.SetDlgItemText(1065, std::to_string(++seconds)); };
        popup->onClick = [](TestDialog& self, int) { self.DestroyWindow(); };
        page->onClick = [](TestDialog& self, int id) {
            if (id == kNext)
                self.MessageBox("Please wait.", "Test");
        };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.Click(kNext)) << "behind the modeless popup";
    ASSERT_EQ(user.MessageText(), "Please wait.");
    ASSERT_TRUE(user.Wait(3000));
    // The 1000 ms timer fires three times in the 3000 ms although the message box is open all the
    // while.
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(popup->GetDlgItemText(1065), "3");

    // Taken before the click because the popup destroys itself in its handler; the raw pointer
    // must not be used after that.
    WeakWindowRef<> popupRef(popup);
    ASSERT_TRUE(user.Click(popupRef, "Cancel"));
    EXPECT_FALSE(popupRef);
    EXPECT_EQ(user.MessageText(), "Please wait.");
    ASSERT_TRUE(user.Answer("OK"));
    EXPECT_EQ(user.OpenMessageBox(), nullptr);
    EXPECT_TRUE(user.IsEnabled(kNext));
}

TEST_F(Timers, TimerHandlerRunningANestedLoopIsNotEnteredAgain)
{
    int entries = 0;
    int running = 0;
    int deepest = 0;
    run.Start(desktop, [&](TestDialog& frame) {
        TestDialog* page = OpenTestPage(&frame);
        page->SetTimer(5, 10);
        page->onTimer = [&](TestDialog& self, int) {
            ++entries;
            // running counts the calls in progress, so deepest would reach 2 if the timer entered
            // the handler again during the message box.
            deepest = std::max(deepest, ++running);
            if (entries == 1)
                self.MessageBox("First tick.", "Test");
            --running;
        };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.WaitForMessageBox("First tick.", 10));
    ASSERT_TRUE(user.Wait(100));
    // A 10 ms timer is due many times in these 100 ms, but the first call is still waiting in its
    // box. After the answer, 35 ms leave time for three more calls, hence at least 4.
    EXPECT_EQ(entries, 1);
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_TRUE(user.Wait(35));
    EXPECT_GE(entries, 4);
    EXPECT_EQ(deepest, 1);
}

TEST_F(Timers, SettingATimerAgainReplacesItAndTimersDieWithTheirWindow)
{
    std::vector<int64_t> firedAt;
    TestDialog* page = nullptr;
    run.Start(desktop, [&](TestDialog& frame) {
        page = OpenTestPage(&frame);
        page->SetTimer(3, 10);
        // The same id replaces the first timer instead of adding a second, so the first tick comes
        // at 100 ms and none at 10.
        page->SetTimer(3, 100);
        page->onTimer = [&](TestDialog&, int) { firedAt.push_back(TheClock().NowMs()); };
    });
    ScriptedUser user(desktop);
    // The exact times expected below need a clock that stands still between SetTimer and this
    // reading.
    int64_t start = TheClock().NowMs();
    ASSERT_TRUE(user.Wait(250));
    EXPECT_EQ(firedAt, std::vector<int64_t>({start + 100, start + 200}));
    user.Inspect([&] { page->DestroyWindow(); });
    ASSERT_TRUE(user.Wait(250));
    EXPECT_EQ(firedAt.size(), 2u);
}
}
