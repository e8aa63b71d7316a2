/*
 * Checks which input the edit fields accept and which notifications they send. The page writes
 * notifications to its log as text with the field's id, where 1068 is kNumber and 1069 is kName.
 * The tests type, paste or move the focus and then compare the whole log, so the order of the
 * entries counts as much as their presence.
 */
#include "tests/support/TestDialogs.h"

#include "platform/headless/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {
class Edits : public testing::Test {
protected:
    void SetUp() override
    {
        run.Start(desktop, [this](TestDialog& frame) { page = OpenTestPage(&frame); });
    }
    // Swaps the log with an empty one, so each call returns only what was added since the last and
    // leaves the page with a clean start.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        user.Inspect([&] { log.swap(page->log); });
        return log;
    }

    HeadlessDesktop desktop;
    FrameRun run;
    TestDialog* page = nullptr; // the program's
    ScriptedUser user {desktop};
};

TEST_F(Edits, NumericStyleAndLengthLimitHoldForTypingAndPaste)
{
    struct Case {
        int field;
        bool paste;
        const char* input;
        const char* expected;
    };
    // The rows share one page and run in order. Typing replaces the old text, as the empty second
    // row shows, while the refused paste in the fourth row leaves the 98765 of the third.
    const Case cases[] = {
        {kNumber, false, "12a34567", "12345"}, // letters dropped, cut at five
        {kNumber, false, "", ""},
        {kNumber, true, "98765432", "98765"},  // a paste is cut to the limit
        {kNumber, true, "12-34", "98765"},     // a paste with a non-digit is refused whole
        {kName, false, "Ab 1", "Ab 1"},
        {kName, true, "x-y", "x-y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        if (c.paste)
            user.Paste(c.field, c.input);
        else
            ASSERT_TRUE(user.Type(c.field, c.input));
        EXPECT_EQ(user.Text(c.field), c.expected);
    }
    EXPECT_FALSE(user.Type(kFixed, "new"));
    EXPECT_FALSE(user.Paste(kFixed, "new"));
    EXPECT_EQ(user.Text(kFixed), "fixed");
}

TEST_F(Edits, ChangeIsNotifiedOnlyWhenTheTextReallyChanges)
{
    user.Inspect([&] {
        page->SetDlgItemText(kName, "abc");
        page->SetDlgItemText(kName, "abc");
    });
    EXPECT_EQ(TakeLog(), std::vector<std::string>({"changed 1069"}));

    // The focus starts on the first field.
    ASSERT_TRUE(user.Paste(kName, "abc"));
    // The paste moved the focus from 1068 to 1069 but brought the same text, so it logs only "lost
    // 1068". Typing here logs "lost 1069" and a single change, because the x is dropped.
    ASSERT_TRUE(user.Type(kNumber, "1x"));
    EXPECT_EQ(TakeLog(), std::vector<std::string>({"lost 1068", "lost 1069", "changed 1068"}));
}

TEST_F(Edits, MovingTheFocusTellsTheEditThatHadIt)
{
    ASSERT_TRUE(user.Type(kNumber, "5"));
    ASSERT_TRUE(user.Type(kName, "n"));
    // The button takes the focus, so the edit's "lost" entry comes before the click is logged.
    ASSERT_TRUE(user.Click(kNext));
    ASSERT_TRUE(user.Type(kName, "m"));
    ASSERT_TRUE(user.Leave(kName));
    EXPECT_EQ(TakeLog(),
        std::vector<std::string>({"changed 1068", "lost 1068", "changed 1069", "lost 1069", "clicked 1040",
            "changed 1069", "lost 1069"}));
}
}
