/*
 * Pins down the simulated router's normal answers. The table cases each send a line to a freshly
 * opened router and compare the whole reply. The profile tests keep one router over several
 * exchanges, to check what a reset restores, how fast replies come, what is logged and that the
 * port opens only once at a time.
 */
#include "SimTestFixture.h"

#include "platform/os/LastError.h"

#include <cerrno>
#include <vector>

namespace {

struct ReplyCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::string> before; // lines sent first, replies not checked
    // Carries its own \r; without it the router would not take the line as complete.
    std::string line;
    std::string reply;
};

// A reply is the echo with its \r, then a value as \r\n...\r\n, then \r\nOK\r\n. Plain ATI differs
// from ATI0 in ending its text with a single \r. ATQ1 drops the result but not the echo; after
// ATV0 the result is a digit and \r, 0 for OK and 4 for ERROR. Several queries on one line share
// one OK, and a line with a bad part gives one ERROR. Bytes before AT are not echoed, and a
// backspace removes the character before it, so "ATI7\b" runs as ATI.
const ReplyCase kReplyCases[] = {
    {"Reset", {}, "ATZ\r", "ATZ\r\r\nOK\r\n"},
    {"InitLine", {}, "ATE1 Q0 V1 W0 &D2 &K1\r", "ATE1 Q0 V1 W0 &D2 &K1\r\r\nOK\r\n"},
    {"InitLineWithoutSpaces", {}, "ATE1Q0V1W0&D2&K1\r", "ATE1Q0V1W0&D2&K1\r\r\nOK\r\n"},
    {"Identification", {}, "ATI\r", "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n"},
    {"LowerCase", {}, "ati\r", "ati\r\r\nCV7-1UBRI\r\r\nOK\r\n"},
    {"LineStatusDown", {}, "ATS42?\r", "ATS42?\r\r\n0\r\n\r\nOK\r\n"},
    {"NumberRegister", {}, "ATS74?\r", "ATS74?\r\r\n256\r\n\r\nOK\r\n"},
    {"ChoiceRegister", {}, "ATS50?\r", "ATS50?\r\r\n2\r\n\r\nOK\r\n"},
    {"EmptyDigits", {}, "ATS51?\r", "ATS51?\r\r\n\r\n\r\nOK\r\n"},
    {"SerialNumber", {}, "ATI7\r", "ATI7\r\r\nC7A1234\r\n\r\nOK\r\n"},
    {"ProductText", {}, "ATI0\r", "ATI0\r\r\nCV7-1UBRI\r\n\r\nOK\r\n"},
    {"UnknownItem", {}, "ATI5\r", "ATI5\r\r\nERROR\r\n"},
    {"WriteThenRead", {"ATS51=5552345001\r"}, "ATS51?\r", "ATS51?\r\r\n5552345001\r\n\r\nOK\r\n"},
    {"WriteAccepted", {}, "ATS74=240\r", "ATS74=240\r\r\nOK\r\n"},
    {"AboveLimit", {}, "ATS74=300\r", "ATS74=300\r\r\nERROR\r\n"},
    {"BelowLimit", {}, "ATS58=0\r", "ATS58=0\r\r\nERROR\r\n"},
    {"NotDigits", {}, "ATS51=12a\r", "ATS51=12a\r\r\nERROR\r\n"},
    {"SpidTooLong", {}, "ATS52=123456789012345678901\r", "ATS52=123456789012345678901\r\r\nERROR\r\n"},
    {"ReadOnlyLineStatus", {}, "ATS42=1\r", "ATS42=1\r\r\nERROR\r\n"},
    {"NoSuchRegister", {}, "ATS111?\r", "ATS111?\r\r\nERROR\r\n"},
    {"UnknownCommand", {}, "ATY\r", "ATY\r\r\nERROR\r\n"},
    {"ValueOutOfRange", {}, "ATX9\r", "ATX9\r\r\nERROR\r\n"},
    {"Store", {}, "AT&W0\r", "AT&W0\r\r\nOK\r\n"},
    {"HangupWithoutCall", {}, "ATH\r", "ATH\r\r\nOK\r\n"},
    {"EchoOff", {"ATE0\r"}, "ATI\r", "\r\nCV7-1UBRI\r\r\nOK\r\n"},
    {"Quiet", {}, "ATQ1\r", "ATQ1\r"},
    {"NumericResults", {"ATV0\r"}, "ATS50?\r", "ATS50?\r\r\n2\r\n0\r"},
    {"NumericError", {"ATV0\r"}, "ATY\r", "ATY\r4\r"},
    {"SeveralQueries", {"AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0\r"}, "ATS71?S73?\r",
        "ATS71?S73?\r\r\n2\r\n\r\n0\r\n\r\nOK\r\n"},
    {"ErrorStopsTheLine", {}, "ATS56=0S74=999S57=0\r", "ATS56=0S74=999S57=0\r\r\nERROR\r\n"},
    {"NoiseBeforeTheLine", {}, "+++ATI\r", "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n"},
    {"Backspace", {}, "ATI7\b\r", "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n"},
};

class SimRouterRepliesTest : public SimFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(SimRouterRepliesTest, AnswersByteForByte)
{
    Open();
    // Exchange reads each reply to its end, so nothing of these lines is left over in the reply
    // compared below.
    for (const std::string& line : GetParam().before)
        Exchange(line);
    EXPECT_EQ(Exchange(GetParam().line), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(Lines, SimRouterRepliesTest, ::testing::ValuesIn(kReplyCases),
    [](const auto& info) { return std::string(info.param.name); });

class SimRouterProfileTest : public SimFixture {};

TEST_F(SimRouterProfileTest, ResetRestoresWhatWasStored)
{
    Open();
    Exchange("ATS56=0\r");
    Exchange("AT&W0\r");
    // Neither change is stored, so the reset must undo both: register 56 goes back to the stored 0
    // and the echo returns.
    Exchange("ATS56=2 E0\r");
    EXPECT_EQ(Exchange("ATZ\r"), "\r\nOK\r\n") << "echo off until the reset has run";
    EXPECT_EQ(Exchange("ATS56?\r"), "ATS56?\r\r\n0\r\n\r\nOK\r\n");
    EXPECT_EQ(Register(SimRegisterBank::kI7), "C7A1234") << "the serial number is not in the profile";
}

TEST_F(SimRouterProfileTest, RepliesArriveWellInsideOneReadTimeOut)
{
    Open();
    // With 100 ms a gap that long inside the reply would cut it short and fail the comparison. The
    // 500 ms below also has to hold the last, empty read of 100 ms.
    SetReadTimeout(100);
    const int64_t sent = Now();
    EXPECT_EQ(Exchange("ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
    EXPECT_LT(Now() - sent, 500) << "all of it within one short read and its closing silence";
}

TEST_F(SimRouterProfileTest, LogsEveryLineAndEveryByte)
{
    Open();
    Exchange("ATZ\r");
    Exchange("xyATS42?\r");
    // The command log starts at AT and drops the "xy", while the raw log keeps every byte with its
    // \r.
    EXPECT_EQ(router->Log().Commands(), (std::vector<std::string> {"ATZ", "ATS42?"}));
    EXPECT_EQ(router->Log().AllReceived(), "ATZ\rxyATS42?\r");
    // Two exchanges leave four entries. ASSERT, because the next line indexes into them.
    ASSERT_EQ(router->Log().Entries().size(), 4u);
    EXPECT_LE(router->Log().Entries()[0].timeMs, router->Log().Entries()[2].timeMs);
}

TEST_F(SimRouterProfileTest, ExclusiveOpen)
{
    Open();
    // The fixture's device still holds the port. The error code is read straight after each failed
    // Open, before another call can replace it.
    EXPECT_EQ(provider.Open("sim"), nullptr);
    EXPECT_EQ(GetLastError(), EBUSY);
    EXPECT_EQ(provider.Open("other"), nullptr);
    EXPECT_EQ(GetLastError(), ENOENT);
    // Destroying the device is what frees the port.
    device.reset();
    EXPECT_NE(provider.Open("sim"), nullptr);
}

} // namespace
