/*
 * Checks the text an ErrorReporter puts in its message box and the state it leaves behind. Show
 * runs a callback as the program on its own headless desktop, reads the box while it is open,
 * answers it and returns what it saw. Each test builds its message with Format and ends with
 * ShowLastError or ShowError, because Show expects a box to be there.
 */
#include "platform/window/Desktop.h"
#include "platform/window/ErrorReporter.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/os/LastError.h"
#include "platform/headless/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// Runs `show` as the program and returns the caption and text of the message box it opened.
struct ShownBox {
    std::string caption;
    std::string text;
    int lastErrorAfter = -1;
};

ShownBox Show(const std::function<void(ErrorReporter&)>& show)
{
    ShownBox box;
    HeadlessDesktop desktop;
    ErrorReporter reporter;
    // The box holds the program inside show, so Start comes back with it still open.
    // lastErrorAfter is written only after the OK below lets the program go on.
    desktop.Start([&] {
        TheDesktop().SetApplicationName("Program Caption");
        show(reporter);
        box.lastErrorAfter = GetLastError();
    });
    ScriptedUser user(desktop);
    box.caption = user.ActiveCaption();
    box.text = user.MessageText();
    EXPECT_TRUE(user.Answer("OK"));
    EXPECT_TRUE(user.ProgramEnded());
    // Showing the message also empties the reporter, so the next Format starts afresh.
    EXPECT_EQ(reporter.Text(), "");
    return box;
}

TEST(ErrorReporterTest, AppendsTheLastErrorUnlessThereIsNone)
{
    struct Case {
        int lastError;
        std::string expected;
    };
    // Both 0 and kErrorIoPending count as no error and add nothing. A code without a system text
    // still gets the heading, with a fixed substitute below it.
    const Case cases[] = {
        {0, "Cannot open COM9"},
        {kErrorIoPending, "Cannot open COM9"},
        {ENOENT, "Cannot open COM9\n\nLast error:\nNo such file or directory"},
        {54321, "Cannot open COM9\n\nLast error:\n<<No message text>>"},
    };
    for (const Case& c : cases) {
        ShownBox box = Show([&](ErrorReporter& reporter) {
            reporter.Format("Cannot open %s", "COM9");
            SetLastError(c.lastError);
            reporter.ShowLastError(nullptr);
        });
        EXPECT_EQ(box.caption, "Program Caption");
        EXPECT_EQ(box.text, c.expected) << c.lastError;
        EXPECT_EQ(box.lastErrorAfter, 0) << c.lastError;
    }
}

TEST(ErrorReporterTest, ShowErrorAppendsEvenCodeZero)
{
    ShownBox box = Show([](ErrorReporter& reporter) {
        reporter.Format("Unable to read %s", "CV7.cfg");
        // The code is passed in directly here, and even 0 is described, unlike in ShowLastError.
        reporter.ShowError(nullptr, 0);
    });
    EXPECT_EQ(box.text, "Unable to read CV7.cfg\n\nLast error:\n" + SystemErrorText(0));
    EXPECT_NE(SystemErrorText(0), "");
}

TEST(ErrorReporterTest, EachFormatIsCutAt1023CharactersAndCallsAccumulate)
{
    const std::string longArgument(5000, 'x');
    ShownBox box = Show([&](ErrorReporter& reporter) {
        reporter.Format("%s", longArgument.c_str());
        reporter.Format(" and %d more", 2);
        SetLastError(0);
        reporter.ShowLastError(nullptr);
    });
    // The limit applies to each call and not to the total: 5000 characters become 1023, and the 11
    // of the second call still follow in full.
    EXPECT_EQ(box.text, std::string(1023, 'x') + " and 2 more");
}

}
