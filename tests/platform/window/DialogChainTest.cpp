/*
 * Checks how pages that open one another are unwound, and when their objects are deleted.
 * MakeChainPage links each page to an owner: Next hides a page behind a new child, and a return
 * code travels back through PageReturn until a page shows itself again or the frame ends with that
 * code. Pages and popups are created with new and counted in TestDialog::deletions when they go. A
 * window destroyed while one of its own handlers is running must keep its object until that
 * handler has returned, and several tests depend on exactly that.
 */
#include "tests/support/TestDialogs.h"

#include "platform/headless/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {
constexpr int kExit = 1062;

// Wires a page the way wizard pages behave: Next opens a child page and hides this one, Cancel
// reports 2 to the owner, the Enable box reports Exit; a reported code is passed up (a flow
// page) or shows the page again (a selection page, which hands Exit to the frame).
void MakeChainPage(TestDialog* page, TestDialog* owner, TestDialog* frame, bool selection)
{
    // owner and frame are raw pointers copied into the handler. They stay valid because an owner
    // is only hidden while its child is open.
    page->onClick = [owner, frame](TestDialog& self, int id) {
        if (id == kNext) {
            TestDialog* next = OpenTestPage(frame);
            MakeChainPage(next, &self, frame, false);
            self.ShowWindow(kHide);
        } else if (id == kIdCancel || id == kEnable) {
            // The owner is told before this page is destroyed, so a code that is passed up reaches
            // the frame or a selection page while the reporting page still exists.
            owner->PageReturn(id == kIdCancel ? kIdCancel : kExit);
            self.DestroyWindow();
        }
    };
    page->onPageReturn = [owner, frame, selection](TestDialog& self, int code) {
        // A selection page passes up only kExit, so a Cancel from below makes it visible again. A
        // flow page passes up OK, Cancel and Exit, and shows itself for any other code.
        bool passUp = selection ? code == kExit : (code == kIdOk || code == kIdCancel || code == kExit);
        if (!passUp) {
            self.ShowWindow(kShow);
            return;
        }
        owner->PageReturn(code);
        self.DestroyWindow();
    };
    // Only the page directly under the frame installs this, which makes the passed-up code the
    // result of the frame's run.
    if (owner == frame)
        frame->onPageReturn = [](TestDialog& self, int code) { self.EndDialog(code); };
}

class PageChain : public testing::Test {
protected:
    // The counter is static and carries over from one test to the next, so it has to be reset
    // before pages are made.
    void SetUp() override { TestDialog::deletions = 0; }

    HeadlessDesktop desktop;
    FrameRun run;
};

TEST_F(PageChain, PageDestroyingItselfInItsButtonHandlerIsDeletedAfterTheHandler)
{
    run.Start(desktop, [](TestDialog& frame) {
        OpenTestPage(&frame)->onClick = [](TestDialog& page, int id) {
            if (id != kIdCancel)
                return;
            page.DestroyWindow();
            // Uses the object after its window is destroyed; the count of 0 below confirms that
            // deletion waits for the handler to return.
            page.log.push_back("still here");
            EXPECT_EQ(TestDialog::deletions, 0);
        };
    });
    ScriptedUser user(desktop);
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_EQ(TestDialog::deletions, 1);
    EXPECT_EQ(user.VisiblePage(), nullptr);
    EXPECT_FALSE(user.Click("Cancel"));
}

TEST_F(PageChain, PageDestroyingItselfInItsTimerHandlerIsDeletedOnceAndItsTimerDies)
{
    int ticks = 0;
    run.Start(desktop, [&ticks](TestDialog& frame) {
        TestDialog* page = OpenTestPage(&frame);
        page->SetTimer(7, 100);
        page->onTimer = [&ticks](TestDialog& self, int) {
            ++ticks;
            self.DestroyWindow();
            self.log.push_back("still here");
        };
    });
    ScriptedUser user(desktop);
    // At 100 ms the timer could fire ten times in this span; one tick shows that it ended with its
    // window.
    ASSERT_TRUE(user.Wait(1000));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(TestDialog::deletions, 1);
}

TEST_F(PageChain, CancelOnTheDeepestPageUnwindsTheFlowAndExitEndsTheFrame)
{
    run.Start(desktop, [](TestDialog& frame) { MakeChainPage(OpenTestPage(&frame), &frame, &frame, true); });
    ScriptedUser user(desktop);
    Dialog* first = user.VisiblePage();
    for (int depth = 0; depth < 3; ++depth)
        ASSERT_TRUE(user.Click(kNext));
    EXPECT_NE(user.VisiblePage(), first);

    ASSERT_TRUE(user.Click("Cancel"));
    // The three clicks made three flow pages, and Cancel deletes all three while the selection
    // page stays. Exit later deletes one new flow page and the selection page as well, which gives
    // 5.
    EXPECT_EQ(TestDialog::deletions, 3);
    EXPECT_EQ(user.VisiblePage(), first);

    ASSERT_TRUE(user.Click(kNext));
    ASSERT_TRUE(user.Click(kEnable));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(run.result, kExit);
    EXPECT_EQ(TestDialog::deletions, 5);
}

TEST_F(PageChain, PageUnwoundWhileItsTimerHandlerWaitsInAMessageBoxIsDeletedAfterThatHandler)
{
    std::vector<std::string> events;
    TestDialog* popup = nullptr;
    run.Start(desktop, [&](TestDialog& frame) {
        TestDialog* selection = OpenTestPage(&frame);
        MakeChainPage(selection, &frame, &frame, true);
        // Replaces the click handler set by MakeChainPage but keeps its onPageReturn. selection is
        // copied because it is a local of the start callback, which is over when the click comes.
        selection->onClick = [&, selection](TestDialog&, int id) {
            if (id != kNext)
                return;
            TestDialog* flow = OpenTestPage(&frame);
            MakeChainPage(flow, selection, &frame, false);
            selection->ShowWindow(kHide);
            flow->SetTimer(2, 10);
            flow->onTimer = [&](TestDialog& self, int id) {
                // Stopped first, so that the timer does not come due again while the message box
                // runs its own loop.
                self.KillTimer(id);
                self.MessageBox("The router does not answer.", "Test");
                events.push_back(self.IsWindow() ? "after box: open" : "after box: destroyed");
            };
            popup = new TestDialog(&kTestPopupTemplate, &frame, true);
            popup->Create();
            WeakWindowRef<TestDialog> page(flow);
            popup->onClick = [page](TestDialog& self, int) {
                if (TestDialog* unwound = page.Get())
                    unwound->onClick(*unwound, kIdCancel);
                self.DestroyWindow();
            };
        };
    });
    ScriptedUser user(desktop);
    Dialog* first = user.VisiblePage();
    ASSERT_TRUE(user.Click(kNext));
    ASSERT_TRUE(user.WaitForMessageBox("The router", 100));
    EXPECT_FALSE(user.Click(kIdCancel)) << "the page is under the message box";

    ASSERT_TRUE(user.Click(popup, kIdCancel)) << "the popup stays usable";
    EXPECT_EQ(TestDialog::deletions, 1) << "the popup; the page's handler still runs";
    EXPECT_EQ(user.VisiblePage(), first);

    ASSERT_TRUE(user.Answer("OK"));
    EXPECT_EQ(events, std::vector<std::string>({"after box: destroyed"}));
    EXPECT_EQ(TestDialog::deletions, 2);
}
}

namespace {
TEST(FrameClose, ClosingTheFrameDestroysAndDeletesEveryPageAndPopupBeforeItsRunReturns)
{
    TestDialog::deletions = 0;
    HeadlessDesktop desktop;
    int deletionsAfterRun = -1;
    int result = 0;
    desktop.Start([&] {
        TestDialog frame(&kTestFrameTemplate, nullptr, false);
        frame.onInit = [](TestDialog& self) {
            OpenTestPage(&self)->ShowWindow(kHide);
            OpenTestPage(&self);
            (new TestDialog(&kTestPopupTemplate, &self, true))->Create();
        };
        // The close box arrives as Cancel.
        frame.onClick = [](TestDialog& self, int id) { self.EndDialog(id); };
        result = frame.DoModal();
        // Read while frame, a local object, still exists, so the count of 3 is made up of the
        // hidden page, the visible page and the popup.
        deletionsAfterRun = TestDialog::deletions;
    });
    ScriptedUser user(desktop);
    ASSERT_EQ(user.ActiveCaption(), "Test Frame") << "shown after its popup was made";
    ASSERT_TRUE(user.CloseActiveWindow());
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(deletionsAfterRun, 3);
}
}
