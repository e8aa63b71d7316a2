#include "tests/support/FrameHarness.h"
#include "TestPages.h"

#include <gtest/gtest.h>

namespace {

using namespace TestPages;

// Welcome -> selection page -> five flow pages, the last one visible.
class PageChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Alive().clear();
        Deleted() = 0;
        Created() = 0;
        ASSERT_TRUE(user.WaitUntilEnabled("Start", 1000));
        ASSERT_TRUE(user.Click("Start"));
        ASSERT_EQ(Title(), "Selection");
        ASSERT_TRUE(user.Click("Second choice"));
        for (int depth = 1; depth <= 5; ++depth) {
            ASSERT_TRUE(user.Click("Next >"));
            ASSERT_TRUE(user.Type(kEditId, "typed on " + std::to_string(depth)));
        }
        ASSERT_EQ(Title(), "Flow 5");
        ASSERT_EQ(AliveCount(), 6u);
    }

    std::string Title() { return user.Text(1037); }
    size_t AliveCount()
    {
        size_t count = 0;
        user.Inspect([&] { count = Alive().size(); });
        return count;
    }
    // Lets the loop delete what was destroyed.
    void Settle() { user.Wait(10); }

    FrameHarness harness{{}, FirstPage()};
    ScriptedUser& user = harness.user;
};

TEST_F(PageChainTest, PreviousShowsThePageBeforeWithItsValues)
{
    ASSERT_TRUE(user.Click("< Previous"));
    EXPECT_EQ(Title(), "Flow 4");
    EXPECT_EQ(user.Text(kEditId), "typed on 4");
    ASSERT_TRUE(user.Click("< Previous"));
    ASSERT_TRUE(user.Click("< Previous"));
    ASSERT_TRUE(user.Click("< Previous"));
    ASSERT_TRUE(user.Click("< Previous"));
    EXPECT_EQ(Title(), "Selection");
    EXPECT_TRUE(user.IsChecked("Second choice"));
    Settle();
    EXPECT_EQ(AliveCount(), 1u);
    EXPECT_EQ(Deleted(), 5);
}

// Cancel, a finished flow and Escape (Cancel's key) unwind every flow page to the selection page.
TEST_F(PageChainTest, CancelAndFinishUnwindToTheSelectionPage)
{
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_EQ(Title(), "Selection");
    Settle();
    EXPECT_EQ(AliveCount(), 1u);
    EXPECT_EQ(Deleted(), 5);

    for (int depth = 1; depth <= 5; ++depth)
        ASSERT_TRUE(user.Click("Next >"));
    ASSERT_TRUE(user.Click("Done"));
    EXPECT_EQ(Title(), "Selection");

    for (int depth = 1; depth <= 5; ++depth)
        ASSERT_TRUE(user.Click("Next >"));
    ASSERT_TRUE(user.PressEscape());
    EXPECT_EQ(Title(), "Selection");
    Settle();
    EXPECT_EQ(AliveCount(), 1u);
    EXPECT_EQ(Deleted(), 15);
    EXPECT_FALSE(user.ProgramEnded());
}

TEST_F(PageChainTest, UnknownCodeShowsTheReceivingPage)
{
    ASSERT_TRUE(user.Click("Odd"));
    EXPECT_EQ(Title(), "Flow 4");
    EXPECT_EQ(user.Text(kEditId), "typed on 4");
    for (int depth = 4; depth > 1; --depth)
        ASSERT_TRUE(user.Click("< Previous"));
    ASSERT_TRUE(user.Click("Odd"));
    EXPECT_EQ(Title(), "Selection");
    Settle();
    EXPECT_EQ(AliveCount(), 1u);
}

// A page that ends while it starts is freed once, by itself, and its owner shows again.
TEST_F(PageChainTest, PageEndingInsideItsOwnStartIsDeletedOnce)
{
    ASSERT_TRUE(user.Click("Gone"));
    EXPECT_EQ(Title(), "Flow 5");
    EXPECT_EQ(user.Text(kEditId), "typed on 5");
    Settle();
    EXPECT_EQ(AliveCount(), 6u);
    EXPECT_EQ(Deleted(), 1);
}

// A page whose window cannot be made is freed by the kit, and its owner shows again as it was.
TEST_F(PageChainTest, PageThatCannotBeMadeIsFreedAndItsOwnerShowsAgain)
{
    user.Inspect([] { TheDesktop().RefuseTemplate(kFlowTemplateId); });
    ASSERT_TRUE(user.Click("Next >"));
    EXPECT_EQ(Title(), "Flow 5");
    EXPECT_EQ(user.Text(kEditId), "typed on 5");
    Settle();
    EXPECT_EQ(Deleted(), 1);
    EXPECT_EQ(AliveCount(), 6u);
}

// Add Modem's code leaves the wizard from deep in a flow: every page goes, the frame ends with it.
TEST_F(PageChainTest, ExitUnwindsEveryPageAndEndsTheFrame)
{
    ASSERT_TRUE(user.Click("Leave"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(harness.result, kPageExit);
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(Deleted(), 6);
}

TEST_F(PageChainTest, ExitOnTheSelectionPageEndsTheWizard)
{
    ASSERT_TRUE(user.Click("Cancel"));
    ASSERT_TRUE(user.Click("Exit"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(harness.result, kPageExit);
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(Deleted(), 6);
}

// The close box ends the frame with the cancel code and takes every page with it.
TEST_F(PageChainTest, CloseBoxEndsTheFrameWithCancel)
{
    ASSERT_TRUE(user.CloseActiveWindow());
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(harness.result, kIdCancel);
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(Deleted(), 6);
}

}
