/*
 * Works the controls of a test dialog as a user would and checks focus, checked states, selections
 * and the notes the page keeps in its log. The Controls fixture starts a program on a headless
 * desktop and keeps the page it opens; ScriptedUser then clicks, types and presses keys. Where a
 * test changes a control itself, it does so inside Inspect(). The log is cleared before some steps
 * so that only what follows is compared.
 */
#include "tests/support/TestDialogs.h"

#include "platform/os/LastError.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/window/Desktop.h"
#include "platform/window/WeakWindowRef.h"

#include <gtest/gtest.h>

namespace {
class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        run.Start(desktop, [this](TestDialog& frame) { page = OpenTestPage(&frame); });
    }

    // Members are destroyed in reverse order, so the desktop has to be declared before the run and
    // the user that work on it.
    HeadlessDesktop desktop;
    FrameRun run;
    TestDialog* page = nullptr; // the program's
    ScriptedUser user {desktop};
};

TEST_F(Controls, WeakReferenceTurnsNullWhenTheWindowIsDestroyed)
{
    WeakWindowRef<TestDialog> ref(page);
    WeakWindowRef<> button(page->GetDlgItem(kNext));
    EXPECT_EQ(ref.Get(), page);
    // The page destroys itself in the middle of its own click. Its Next button goes with it, so
    // both references must turn null, and page must not be used afterwards.
    page->onClick = [](TestDialog& self, int) { self.DestroyWindow(); };
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(button);
}

TEST_F(Controls, AutoButtonsAndTheDefaultLookFollowTheUser)
{
    ASSERT_TRUE(user.Click(kEnable));
    EXPECT_TRUE(user.IsChecked(kEnable));
    ASSERT_TRUE(user.Click("Alpha"));
    ASSERT_TRUE(user.Click("Beta"));
    EXPECT_FALSE(user.IsChecked(kRadioA));
    EXPECT_TRUE(user.IsChecked(kRadioB));

    // Gives the default look of Next and of Cancel, in that order.
    auto looks = [&] {
        return std::pair(page->GetButton(kNext)->HasDefaultLook(), page->GetButton(kIdCancel)->HasDefaultLook());
    };
    EXPECT_EQ(looks(), std::pair(true, false));
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_EQ(looks(), std::pair(false, true)) << "the focused push button looks like the default";
    // Only the look has moved to Cancel; the default button is still Next. Typing into an edit
    // takes the focus off the push buttons, and Next gets its look back.
    EXPECT_EQ(page->GetDefID(), kNext);
    ASSERT_TRUE(user.Type(kName, "x"));
    EXPECT_EQ(looks(), std::pair(true, false));

    page->log.clear();
    ASSERT_TRUE(user.PressEnter());
    user.Inspect([&] { page->GetButton(kNext)->EnableWindow(false); });
    EXPECT_FALSE(user.PressEnter()) << "a disabled default button is not pressed";
    // Enter was pressed twice, but one click is logged: the disabled button added nothing.
    EXPECT_EQ(page->log, std::vector<std::string>({"clicked 1040"}));
}

TEST_F(Controls, SortedListKeepsItemDataAndTellsOnlyTheUsersChoice)
{
    user.Inspect([&] {
        ComboBoxControl* list = page->GetComboBox(kList);
        // AddString returns the place where the sorted list put the item, so the data goes to the
        // right one. "NI1" is added first but ends up at index 2, behind "AT&T" and "DMS", and
        // must still carry 'N'.
        for (const char* item : {"NI1", "AT&T 5ESS Custom", "DMS-100 Custom"})
            list->SetItemData(list->AddString(item), intptr_t(item[0]));
        list->SetCurSel(0);
    });
    ComboBoxControl* list = page->GetComboBox(kList);
    EXPECT_EQ(list->GetLBText(0), "AT&T 5ESS Custom");
    EXPECT_EQ(list->GetLBText(2), "NI1");
    EXPECT_EQ(list->GetItemData(2), intptr_t('N'));
    // The search ignores case and is content with the beginning of an item.
    EXPECT_EQ(list->FindString(-1, "dms"), 1);
    // Filling the list and SetCurSel have logged nothing; the selection made by the user below
    // does.
    EXPECT_TRUE(page->log.empty());

    ASSERT_TRUE(user.Select(kList, "NI1"));
    EXPECT_EQ(user.SelectedItem(kList), "NI1");
    EXPECT_EQ(page->log.back(), "selected 1070");
    EXPECT_FALSE(user.Select(kList, "Unknown"));
}

TEST_F(Controls, ProgressStaysInItsRangeAndStepsRoundToItsStart)
{
    user.Inspect([&] {
        ProgressControl* bar = page->GetProgress(kProgress);
        bar->SetRange(0, 44);
        bar->SetStep(10);
        // SetPos returns the position before the change, here 0, and 60 is cut down to the upper
        // end, 44.
        EXPECT_EQ(bar->SetPos(60), 0);
        EXPECT_EQ(bar->GetPos(), 44);
        bar->SetPos(40);
        // 40 plus a step of 10 is 50, which is 6 past the end of 44, so the bar goes on at 6 from
        // its start.
        bar->StepIt();
        EXPECT_EQ(bar->GetPos(), 6);
    });
}
}

namespace {
TEST_F(Controls, AnimationMadeInsideItsPlaceholderKeepsTheSameIdAndRefusesAMissingClip)
{
    AnimationControl busy;
    user.Inspect([&] {
        Window* placeholder = run.frame->GetDlgItem(1097);
        ASSERT_NE(placeholder, nullptr);
        ASSERT_TRUE(busy.Create(placeholder, 1097, placeholder->GetClientRect(),
            AnimationControl::kCenter | AnimationControl::kTransparent | AnimationControl::kAutoPlay));
        // Both windows have the id 1097. The lookup therefore depends on where it starts: the
        // placeholder finds the animation inside it, the frame finds the placeholder.
        EXPECT_EQ(placeholder->GetDlgItem(1097), &busy);
        EXPECT_EQ(run.frame->GetDlgItem(1097), placeholder);
        EXPECT_EQ(busy.GetWindowRect(), (Rect {0, 0, 102, 55}));
        // Cleared first, so that a code other than zero must come from the failed Open.
        SetLastError(0);
        EXPECT_FALSE(busy.Open("no-such-clip.avi"));
        EXPECT_NE(GetLastError(), 0);
        EXPECT_FALSE(busy.IsPlaying());
        // The control is a local object, so its window is taken down before the object goes out of
        // scope.
        busy.DestroyWindow();
    });
}

TEST_F(Controls, EscapeActsOnlyWhereTheDialogHasACancelButton)
{
    ASSERT_TRUE(user.PressEscape());
    // Escape arrives at the page as a click on its Cancel button, which has the id 2.
    EXPECT_EQ(page->log.back(), "clicked 2");
    user.Inspect([&] { page->DestroyWindow(); });
    EXPECT_EQ(user.ActiveCaption(), "Test Frame");
    EXPECT_FALSE(user.PressEscape()) << "the frame has no Cancel button";
    EXPECT_FALSE(user.ProgramEnded());
}
}

namespace {
// Keys as a person presses them, and where the focus is then.
class Keyboard : public Controls {
protected:
    // Sends one key and returns the id of the control that then has the focus, so a single line
    // checks both.
    int Press(Key key)
    {
        EXPECT_TRUE(user.Press(key)) << NameOfKey(key);
        return Focus();
    }
    int Focus()
    {
        int id = 0;
        // Zero stands for no focus at all.
        user.Inspect([&] { id = TheDesktop().GetFocus() ? TheDesktop().GetFocus()->GetDlgCtrlID() : 0; });
        return id;
    }
};

// A group of radio buttons is one Tab stop, at its chosen button (the first while none is); the
// arrows move within the group, wrapping, and choose the button they reach.
TEST_F(Keyboard, TabStopsOnceAtARadioGroupAndArrowsChooseWithinIt)
{
    ASSERT_TRUE(user.Click(kEnable));
    EXPECT_EQ(Press(Key::Tab), kRadioA);
    EXPECT_FALSE(user.IsChecked(kRadioA)) << "Tab only moves the focus";
    EXPECT_EQ(Press(Key::Tab), kNext) << "Beta is no stop of its own";
    EXPECT_EQ(Press(Key::ShiftTab), kRadioA);

    page->log.clear();
    EXPECT_EQ(Press(Key::Down), kRadioB);
    EXPECT_TRUE(user.IsChecked(kRadioB));
    EXPECT_FALSE(user.IsChecked(kRadioA));
    EXPECT_EQ(Press(Key::Right), kRadioA) << "the group wraps";
    EXPECT_EQ(Press(Key::Up), kRadioB);
    EXPECT_EQ(Press(Key::Left), kRadioA);
    EXPECT_EQ(Press(Key::Down), kRadioB);
    // With two buttons in the group each arrow lands on the other one, so the five presses log
    // five clicks in turn.
    EXPECT_EQ(page->log, (std::vector<std::string>{"clicked 1081", "clicked 1080", "clicked 1081", "clicked 1080",
                              "clicked 1081"}));

    EXPECT_EQ(Press(Key::Tab), kNext);
    EXPECT_EQ(Press(Key::ShiftTab), kRadioB) << "back at the chosen button";
    EXPECT_EQ(Press(Key::ShiftTab), kEnable);
    // Arrows on a button pass the focus around its group only; Enable's group is the page's
    // first controls, so Up reaches the list.
    EXPECT_EQ(Press(Key::Up), kList);
}

// Tab into an edit selects its text, so typing replaces it; Up and Down step through a list.
TEST_F(Keyboard, TabSelectsAnEditsTextAndArrowsStepThroughAList)
{
    ASSERT_TRUE(user.Type(kName, "abc"));
    EXPECT_EQ(Press(Key::ShiftTab), kNumber);
    EXPECT_EQ(Press(Key::Tab), kName);
    // Coming back with Tab has selected "abc", so the space replaces it; without the selection the
    // text would keep its letters.
    ASSERT_TRUE(user.Press(Key::Space));
    EXPECT_EQ(user.Text(kName), " ");

    user.Inspect([&] {
        page->GetComboBox(kList)->AddString("one");
        page->GetComboBox(kList)->AddString("two");
        page->GetComboBox(kList)->SetCurSel(0);
    });
    EXPECT_EQ(Press(Key::Tab), kFixed) << "a read-only edit is a stop too";
    EXPECT_EQ(Press(Key::Tab), kList);
    page->log.clear();
    EXPECT_EQ(Press(Key::Down), kList);
    EXPECT_EQ(user.SelectedItem(kList), "two");
    Press(Key::Down); // at the last item: nothing
    Press(Key::Right);
    EXPECT_EQ(user.SelectedItem(kList), "two");
    Press(Key::Up);
    EXPECT_EQ(user.SelectedItem(kList), "one");
    // Four keys were pressed but two changes are logged: Down to "two" and Up to "one". Keys that
    // leave the selection where it is must not be reported.
    EXPECT_EQ(page->log, (std::vector<std::string>{"selected 1070", "selected 1070"}));
}
}
