/*
 * Drives one small wizard page, put together from the page kit, with a scripted user: the rule for
 * the forward button, the step timer and the wait popup slot. Open puts a KitPage in place of the
 * welcome page; the tests then click and type as a user would, while KitPage records what each
 * step saw. Page state is read through Read or Inspect, which run on the program's thread. A test
 * that opens the page more than once clicks Cancel in between, because Open waits for the welcome
 * page's Start button.
 */
#include "tests/support/FrameHarness.h"
#include "app/StepTimer.h"
#include "app/WaitPopupSlot.h"
#include "model/RouterDevice.h"
#include "platform/window/Desktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ControlFlag;

constexpr int kEditId = 1100;
constexpr int kWaitId = 1201;
constexpr int kStopWaitId = 1202;
constexpr int kRunId = 1203;
constexpr int kOtherTimerButtonId = 1204;
constexpr int kTimerId = 7;
constexpr int kOtherTimerId = 8;
constexpr int kNoTemplateId = 9399;

// The forward button starts disabled, so a test that finds it enabled knows the page did it. The
// buttons for the timers and the popup are on this template only.
constexpr ControlTemplate kNextControls[] = {
    {1037, ControlKind::Static, "Kit", 7, 7, 236, 21},
    {kEditId, ControlKind::Edit, "", 7, 40, 100, 12, kTabStop},
    {kWaitId, ControlKind::PushButton, "Wait", 7, 200, 50, 14, kTabStop},
    {kStopWaitId, ControlKind::PushButton, "Stop waiting", 65, 200, 50, 14, kTabStop},
    {kRunId, ControlKind::PushButton, "Run", 122, 200, 50, 14, kTabStop},
    {kOtherTimerButtonId, ControlKind::PushButton, "Other timer", 179, 200, 50, 14, kTabStop},
    {1040, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};
constexpr ControlTemplate kFinishControls[] = {
    {1037, ControlKind::Static, "Kit", 7, 7, 236, 21},
    {kEditId, ControlKind::Edit, "", 7, 40, 100, 12, kTabStop},
    {1, ControlKind::PushButton, "Finish", 122, 234, 50, 14, kDefault | kDisabled | kTabStop},
    {2, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};
constexpr DialogTemplate kNextTemplate = {
    9301, "", 116, 0, 250, 255, DialogStyle::kChild | DialogStyle::kVisible, "MS Sans Serif", 8, kNextControls};
constexpr DialogTemplate kFinishTemplate = {
    9302, "", 116, 0, 250, 255, DialogStyle::kChild | DialogStyle::kVisible, "MS Sans Serif", 8, kFinishControls};

// What a step saw of its timer and the cursor.
struct StepSeen {
    bool armed;
    bool waitCursor;
};

// A page built from the kit: Next (or Finish) needs a text in the edit; its steps follow
// `periods` once Run is clicked (the last period for every step beyond them); Other timer arms
// a second timer of the page; Wait opens the popup of `popupTemplateId`.
class KitPage : public WizardPage {
public:
    KitPage(const DialogTemplate* pageTemplate, StepTimer::Options options, std::vector<int> periods,
        int popupTemplateId, WizardPage* owner)
        : WizardPage(pageTemplate, owner),
          periods(std::move(periods)),
          steps(*this, kTimerId, [this] { return RunStep(); }, std::move(options)),
          popup(popupTemplateId, 30)
    {
        // Ticks of the second timer come here too; whether they count is left to the step timer's
        // checksTimerId option.
        MapTimer([this](int timerId) { steps.OnTimer(timerId); });
        MapEditChanged(kEditId, [this](int) { UpdateNextButton(); });
        MapClicked(kWaitId, [this](int) { popup.Open(device); });
        MapClicked(kStopWaitId, [this](int) { popup.Close(); });
        MapClicked(kRunId, [this](int) { steps.Start(StepTimer::kNextTickMs); });
        MapClicked(kOtherTimerButtonId, [this](int) { SetTimer(kOtherTimerId, 10); });
    }

    bool CanGoNext() const override { return !GetDlgItemText(kEditId).empty(); }

    std::vector<StepSeen> seen;
    std::vector<int> periods;
    StepTimer steps;
    // Declared before popup, so it outlives the slot that was opened on it.
    RouterDevice device {nullptr};
    WaitPopupSlot popup;

private:
    int RunStep()
    {
        // Recorded first, so seen.size() counts this step: with three periods, steps 1, 2 and 3
        // get entries 0, 1 and 2, and a fourth gets entry 2 again. periods must not be empty,
        // since the index would then wrap below zero.
        seen.push_back({TheDesktop().Timers().Has(this, kTimerId), TheDesktop().IsWaitCursorShown()});
        return periods[std::min(seen.size(), periods.size()) - 1];
    }
};

class PageKitTest : public ::testing::Test {
protected:
    // Opens a kit page in place of the welcome page.
    void Open(const DialogTemplate* pageTemplate, StepTimer::Options options = {},
        std::vector<int> periods = {StepTimer::kStop}, int popupTemplateId = TemplateId::kWaitingForLine)
    {
        ASSERT_TRUE(user.WaitUntilEnabled("Start", 1000));
        user.Inspect([&] {
            // The welcome page is hidden by hand and becomes the owner, so that Cancel on the kit
            // page leads back to it and Open can be used again.
            Dialog* welcome = user.VisiblePage();
            welcome->ShowWindow(kHide);
            page = OpenWindow(std::make_unique<KitPage>(pageTemplate, std::move(options), std::move(periods),
                popupTemplateId, static_cast<WizardPage*>(welcome)));
        });
        ASSERT_TRUE(Read<bool>([](KitPage&) { return true; }));
    }

    // Runs look on the program's thread and copies the result out. When the page is gone it
    // returns a value-initialised T, so a false or 0 may also mean that there is no page.
    template <class T>
    T Read(const std::function<T(KitPage&)>& look)
    {
        T value {};
        user.Inspect([&] {
            if (KitPage* kit = page.Get())
                value = look(*kit);
        });
        return value;
    }
    size_t StepsRun() { return Read<size_t>([](KitPage& kit) { return kit.seen.size(); }); }
    // For WaitUntil, whose condition runs on the program's thread.
    size_t StepsRunHere() const { return page ? page->seen.size() : 0; }

    FrameHarness harness;
    ScriptedUser& user = harness.user;
    WeakWindowRef<KitPage> page;
};

TEST_F(PageKitTest, NextOrFinishFollowsThePagesRuleAndTakesTheDefaultLook)
{
    for (const DialogTemplate* pageTemplate : {&kNextTemplate, &kFinishTemplate}) {
        SCOPED_TRACE(pageTemplate->id);
        Open(pageTemplate);
        // Both templates run through the same page class; the forward button is 1040 for Next and
        // 1 for Finish.
        const int forwardId = pageTemplate == &kNextTemplate ? 1040 : 1;
        EXPECT_FALSE(user.IsEnabled(forwardId));
        ASSERT_TRUE(user.Type(kEditId, "5551234"));
        EXPECT_TRUE(user.IsEnabled(forwardId));
        EXPECT_TRUE(Read<bool>([&](KitPage& kit) { return kit.GetButton(forwardId)->HasDefaultLook(); }));
        EXPECT_FALSE(Read<bool>([](KitPage& kit) { return kit.GetButton(2)->HasDefaultLook(); }));
        EXPECT_EQ(Read<int>([](KitPage& kit) { return kit.GetDefID(); }), forwardId);
        ASSERT_TRUE(user.Type(kEditId, ""));
        EXPECT_FALSE(user.IsEnabled(forwardId));
        ASSERT_TRUE(user.Click("Cancel"));
    }
}

// Each step runs alone, once per tick, until one stops the machine; no tick follows.
TEST_F(PageKitTest, StepTimerRunsStepsUntilOneStops)
{
    struct Case {
        StepTimer::Arming arming;
        bool armedDuringStep;
    };
    for (Case row : {Case {StepTimer::Arming::AfterStep, false}, Case {StepTimer::Arming::BeforeStep, true}}) {
        SCOPED_TRACE(int(row.arming));
        Open(&kNextTemplate, {.arming = row.arming}, {StepTimer::kNextTickMs, 40, StepTimer::kStop});
        ASSERT_TRUE(user.Click("Run"));
        ASSERT_TRUE(user.WaitUntil([&] { return StepsRunHere() == 3; }, 1000));
        // Far longer than the 40 ms period, so a tick left over would show as a fourth step.
        ASSERT_TRUE(user.Wait(500));
        EXPECT_EQ(StepsRun(), 3u);
        EXPECT_FALSE(Read<bool>([](KitPage& kit) { return TheDesktop().Timers().Has(&kit, kTimerId); }));
        for (const StepSeen& step : Read<std::vector<StepSeen>>([](KitPage& kit) { return kit.seen; })) {
            // AfterStep arms the timer once the step has returned, so the step finds none;
            // BeforeStep has it armed already.
            EXPECT_EQ(step.armed, row.armedDuringStep);
            EXPECT_TRUE(step.waitCursor);
        }
        ASSERT_TRUE(user.Click("Cancel"));
    }
}

TEST_F(PageKitTest, AWaitingStepKeepsTheCursorAndStopEndsTheMachine)
{
    // The only period is repeated for every step, so the machine runs on until Stop. With
    // keepsCursor true, the steps see no wait cursor.
    Open(&kNextTemplate, {.keepsCursor = [] { return true; }}, {StepTimer::kNextTickMs});
    ASSERT_TRUE(user.Click("Run"));
    ASSERT_TRUE(user.WaitUntil([&] { return StepsRunHere() >= 2; }, 1000));
    user.Inspect([&] { page->steps.Stop(); });
    // Counted after Stop, so that steps run before it are in the number compared below.
    size_t run = StepsRun();
    ASSERT_TRUE(user.Wait(500));
    EXPECT_EQ(StepsRun(), run);
    EXPECT_FALSE(Read<bool>([](KitPage& kit) { return kit.seen.front().waitCursor; }));
}

// A page with one timer may take every tick as its step's; the others pass a foreign tick over.
TEST_F(PageKitTest, StepTimerTakesAnotherTimersTickOnlyWhenTheIdIsNotChecked)
{
    for (bool checks : {true, false}) {
        SCOPED_TRACE(checks);
        Open(&kNextTemplate, {.checksTimerId = checks}, {StepTimer::kStop});
        // Run is not clicked, so the only ticks are those of the second timer, every 10 ms.
        // Without the id check each runs a step, and the kStop a step returns does not end them,
        // because they belong to the other timer; hence more than one.
        ASSERT_TRUE(user.Click("Other timer"));
        ASSERT_TRUE(user.Wait(100));
        user.Inspect([&] { page->KillTimer(kOtherTimerId); });
        if (checks)
            EXPECT_EQ(StepsRun(), 0u);
        else
            EXPECT_GT(StepsRun(), 1u);
        ASSERT_TRUE(user.Click("Cancel"));
    }
}

// Cancel and the close box of the popup end the device's wait; the page's own Close does not,
// and a wait whose popup could not be shown keeps its limit.
TEST_F(PageKitTest, WaitPopupSlotAbortsTheWaitOnlyWhenTheUserEndsIt)
{
    struct Case {
        const char* name;
        std::function<bool(ScriptedUser&)> end;
        bool aborted;
    };
    // The page is looked up when an entry runs, so the table may be built before Open. The third
    // entry names the page's window because the popup is the active one at that moment.
    const Case cases[] = {
        {"Cancel", [](ScriptedUser& person) { return person.Answer("Cancel"); }, true},
        {"close box", [](ScriptedUser& person) { return person.CloseActiveWindow(); }, true},
        {"page's Close", [this](ScriptedUser& person) { return person.Click(WeakWindowRef<>(page.Get()), kStopWaitId); },
            false},
    };
    Open(&kNextTemplate);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row begins a new wait on the same page: the last one expects no abort although the
        // two before it ended in one.
        user.Inspect([&] { page->device.BeginLineWait(); });
        ASSERT_TRUE(user.Click("Wait"));
        ASSERT_EQ(user.ActiveCaption(), "Waiting for ISDN Line");
        EXPECT_EQ(Read<unsigned>([](KitPage& kit) { return kit.popup.PollLimit(); }), WaitPopupSlot::kNoPollLimit);
        ASSERT_TRUE(row.end(user));
        EXPECT_FALSE(Read<bool>([](KitPage& kit) { return kit.popup.IsOpen(); }));
        EXPECT_EQ(Read<bool>([](KitPage& kit) { return kit.device.WaitAborted(); }), row.aborted);
        EXPECT_EQ(Read<unsigned>([](KitPage& kit) { return kit.popup.PollLimit(); }), WaitPopupSlot::kNoPollLimit);
    }
}

TEST_F(PageKitTest, AWaitWithoutItsPopupHasTheLimitWithoutPopup)
{
    // The popup cannot be made from this template id, so PollLimit gives the 30 that KitPage
    // passes to the slot.
    Open(&kNextTemplate, {}, {StepTimer::kStop}, kNoTemplateId);
    ASSERT_TRUE(user.Click("Wait"));
    EXPECT_FALSE(Read<bool>([](KitPage& kit) { return kit.popup.IsOpen(); }));
    EXPECT_EQ(Read<unsigned>([](KitPage& kit) { return kit.popup.PollLimit(); }), 30u);
}

}
