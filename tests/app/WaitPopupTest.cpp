/*
 * Runs a WaitPopup over a small owner dialog and checks its clock and the ways it can end: Cancel
 * and Escape reach the callback, Close does not. SetUp starts the owner, opens the popup and
 * leaves it active. The tests then move time on with Wait and look at the popup through the
 * owner's weak reference, which reads as null once the popup is gone.
 */
#include "app/OpenWindow.h"
#include "app/WaitPopup.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/window/MessageBoxDialog.h"
#include "platform/headless/ScriptedUser.h"
#include "platform/window/WeakWindowRef.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

constexpr int kOpenId = 10;
constexpr int kBoxId = 11;

constexpr ControlTemplate kOwnerControls[] = {
    {kOpenId, ControlKind::PushButton, "Open", 10, 10, 50, 14},
    {kBoxId, ControlKind::PushButton, "Box", 70, 10, 50, 14},
};
constexpr DialogTemplate kOwnerTemplate = {
    9100, "Owner", 0, 0, 200, 100, DialogStyle::kPopup | DialogStyle::kCaption | DialogStyle::kVisible,
    "MS Sans Serif", 8, kOwnerControls};

// Stands in for the frame: opens the popup as a waiting page would, or a message box over it.
class OwnerDialog : public Dialog {
public:
    OwnerDialog() : Dialog(&kOwnerTemplate, nullptr)
    {
        MapClicked(kOpenId, [this](int) {
            // The callback just counts its calls, so a test can tell one call from none or two.
            popup = OpenWindow(std::make_unique<WaitPopup>(
                WaitPopupParams {this, TemplateId::kWaitingForLine, true, [this] { ++cancelCalls; }}));
            ASSERT_TRUE(popup);
        });
        MapClicked(kBoxId, [this](int) { MessageBox("Something", "Corvane Setup Wizard"); });
    }

    int cancelCalls = 0;
    WeakWindowRef<WaitPopup> popup;
};

class WaitPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop.Start([this] {
            OwnerDialog dialog;
            owner = &dialog;
            dialog.DoModal();
            // Cleared once DoModal returns, because dialog dies at the end of this lambda.
            owner = nullptr;
        });
        ASSERT_TRUE(user.Click("Open"));
        ASSERT_EQ(user.ActiveCaption(), "Waiting for ISDN Line");
    }

    std::string Clock()
    {
        std::string text;
        // The text stays empty when the popup is gone, so a clock check then fails instead of
        // using a dead window.
        user.Inspect([&] {
            if (WaitPopup* popup = owner->popup.Get())
                text = popup->GetDlgItemText(ControlId::kWaitClock);
        });
        return text;
    }
    bool PopupGone()
    {
        bool gone = false;
        user.Inspect([&] { gone = owner->popup.Get() == nullptr; });
        return gone;
    }

    HeadlessDesktop desktop;
    ScriptedUser user{desktop};
    OwnerDialog* owner = nullptr; // not owned: the program's
};

TEST(WaitPopupClockTest, MinutesAndSeconds)
{
    EXPECT_EQ(WaitPopup::ClockText(0), "00:00");
    EXPECT_EQ(WaitPopup::ClockText(59), "00:59");
    EXPECT_EQ(WaitPopup::ClockText(62), "01:02");
    EXPECT_EQ(WaitPopup::ClockText(100 * 60), "100:00");
}

TEST_F(WaitPopupTest, ClockShowsTheTimeWaited)
{
    EXPECT_EQ(Clock(), "00:00");
    // 62500 ms is 62 whole seconds, 01:02; the half second keeps the check away from a tick. The
    // next wait brings the total to 6000500 ms, 6000 whole seconds, so the minutes run on to 100
    // and do not turn into hours.
    ASSERT_TRUE(user.Wait(62500));
    EXPECT_EQ(Clock(), "01:02");
    ASSERT_TRUE(user.Wait(100 * 60000 - 62000));
    EXPECT_EQ(Clock(), "100:00");
}

TEST_F(WaitPopupTest, ClockRunsUnderAMessageBox)
{
    // The popup is in front, so the owner has to be named for its Box button to be found.
    ASSERT_TRUE(user.Click(WeakWindowRef<>(owner), "Box"));
    ASSERT_EQ(user.MessageText(), "Something");
    ASSERT_TRUE(user.Wait(5500));
    EXPECT_EQ(Clock(), "00:05");
    ASSERT_TRUE(user.Answer("OK"));
}

TEST_F(WaitPopupTest, CancelCallsTheCallbackOnceAndCloses)
{
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_TRUE(PopupGone());
    // The second click finds no button to press, so the count must stay at one.
    EXPECT_FALSE(user.Click("Cancel"));
    EXPECT_EQ(owner->cancelCalls, 1);
}

// Cancel is no default button and has no focus at first: a stray Enter leaves the wait running.
TEST_F(WaitPopupTest, EnterDoesNotEndTheWait)
{
    user.PressEnter();
    ASSERT_TRUE(user.Wait(2500));
    EXPECT_FALSE(PopupGone());
    EXPECT_EQ(owner->cancelCalls, 0);
    EXPECT_EQ(Clock(), "00:02");
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_EQ(owner->cancelCalls, 1);
}

TEST_F(WaitPopupTest, EscapeIsCancel)
{
    ASSERT_TRUE(user.PressEscape());
    EXPECT_TRUE(PopupGone());
    EXPECT_EQ(owner->cancelCalls, 1);
}

TEST_F(WaitPopupTest, CloseCallsNothing)
{
    user.Inspect([&] { owner->popup->Close(); });
    EXPECT_TRUE(PopupGone());
    // Two more seconds give a late callback time to show up before the count is read.
    ASSERT_TRUE(user.Wait(2000));
    EXPECT_EQ(owner->cancelCalls, 0);
}

}
