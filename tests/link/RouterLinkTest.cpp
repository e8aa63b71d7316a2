#include "link/LinkOptions.h"
#include "link/RouterLink.h"

#include "tests/support/ScriptedSerialDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<int>;

// Copies the codes, so that EXPECT_EQ can compare and print the whole sequence and a later command
// cannot change what was taken.
Codes CodesOf(const RouterLink& link)
{
    return Codes(link.Codes().begin(), link.Codes().end());
}

// A count of zero gives an empty string. The tests use it to build both long replies and the text
// expected after several attempts.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The engine against exact replies: what the router sends is scripted byte for byte.
class ScriptedLinkTest : public ::testing::Test {
protected:
    // Name and speed have to be set before ConfigurePort, which uses them. If it fails, the fatal
    // assertion keeps the test body from running on an unconfigured port.
    void SetUp() override
    {
        link.SetPortName("ttyX");
        link.SetLineSpeed(115200);
        ASSERT_TRUE(link.ConfigurePort());
    }

    VirtualClock clock;
    ScopedClock useClock{clock};
    ScriptedDevices devices;
    ScopedSerialDevices useDevices{devices};
    Script& script = devices.Add("ttyX");
    // No port at all: tests never list the system's own ports.
    RouterLink link{nullptr, LinkOptions{}};
};

// The reply holds everything the router sends, the echo included; the codes are expected in the
// order in which their texts arrive.
struct ParseCase {
    const char* name;
    std::string line;
    std::string reply;
    Codes codes;
};

// The result is 1 in each case, even for silence or ERROR: it says that the exchange took place,
// and the codes tell how it went. An echo at the very start yields no code. With "xy" in front,
// the echo is parsed like any text: "xyAT" gives 30, the lone "\r" 28 and the OK 1. ERROR has no
// code of its own: the line breaks around it give 27 and the word gives 30.
TEST_F(ScriptedLinkTest, SendCommandRecognisesResultTexts)
{
    const std::string ok = "\r\nOK\r\n";
    const std::vector<ParseCase> cases = {
        {"echo then OK", "ATH\r", "ATH\r" + ok, {1}},
        {"only the echo", "ATH\r", "ATH\r", {}},
        {"silence", "ATH\r", "", {}},
        {"two OKs", "AT\r", "AT\r" + ok + ok, {1, 1}},
        {"left-over bytes before the echo", "AT\r", "xyAT\r" + ok, {30, 28, 1}},
        {"unknown word", "AT\r", "AT\r\r\nERROR\r\n", {27, 30, 27}},
        {"identification", "ATI\r", "ATI\r\r\nCV7-1UBRI\r" + ok, {0, 1}},
        {"call progress before CONNECT", "ATD5551;\r",
         "ATD5551;\r\r\nCARRIER 56000\r\n\r\r\nPROTOCOL:ISDN\r\n\r\r\nCHANNEL B2\r\n\r\r\nCONNECT 56000\r\n\r",
         {19, 21, 25, 14}},
        {"a NUL byte is an ordinary byte", "AT\r", "AT\r" + ok + std::string(1, '\0') + ok, {1, 30, 1}},
        {"the echo elsewhere is parsed", "AT\r", ok + "AT\r", {1, 30, 28}},
    };
    for (const ParseCase& c : cases) {
        script.replies = {c.reply};
        EXPECT_EQ(link.SendCommand(c.line), 1) << c.name;
        EXPECT_EQ(CodesOf(link), c.codes) << c.name;
    }
}

// A line typed by a user passes the check every built line passes, or nothing is sent.
TEST_F(ScriptedLinkTest, CheckedLinesAreCommandLinesWithoutControlsThatFit)
{
    const std::string longest = "AT" + std::string(RouterLink::kMaxLineLength - 3, 'I');
    const struct {
        std::string text;
        bool sent;
    } cases[] = {
        {"ATI7", true},
        {"at s50?", true},
        {longest, true},
        {longest + "I", false},
        {"I7", false},
        {"", false},
        {"ATI7\rAT&F", false},
        {"AT\x1b", false},
    };
    for (const auto& c : cases) {
        script.written.clear();
        script.replies = {c.text + "\r\r\nOK\r\n"};
        SetLastError(0);
        EXPECT_EQ(link.SendCheckedLine(c.text), c.sent ? 1 : 0) << c.text;
        EXPECT_EQ(script.written, c.sent ? c.text + "\r" : "") << c.text;
        if (c.sent)
            EXPECT_EQ(link.LastReply(), c.text + "\r\r\nOK\r\n");
        else
            EXPECT_EQ(GetLastError(), EINVAL) << c.text;
    }
}

// Forty OKs arrive, but the list stops at 32. The surplus is dropped without a trace: the command
// still succeeds and no 30 is added for it.
TEST_F(ScriptedLinkTest, OnlyTheFirst32CodesAreKept)
{
    script.replies = {"AT\r" + Repeat("\r\nOK\r\n", 40)};
    ASSERT_TRUE(link.SendCommand("AT\r"));
    EXPECT_EQ(CodesOf(link), Codes(32, 1));
    EXPECT_TRUE(link.HasResultCode(1));
    EXPECT_FALSE(link.HasResultCode(30));
}

// The limit counts the echo too: 3 bytes of echo and 1020 of the 1500 "z" are read, and 480 stay
// in the driver. The whole run of unrecognised bytes gives a single 30.
TEST_F(ScriptedLinkTest, ReplyIsCutAt1023Bytes)
{
    script.replies = {"AT\r" + std::string(1500, 'z')};
    ASSERT_TRUE(link.SendCommand("AT\r"));
    EXPECT_EQ(CodesOf(link), Codes{30});
    // The rest stayed in the driver.
    EXPECT_EQ(script.input.size(), 1500u + 3 - 1023);
}

// When the line cannot be written there is no reply to parse, so the codes are empty. The one
// purge is counted from the value before the call, so anything purged during SetUp does not
// matter.
TEST_F(ScriptedLinkTest, SendCommandWithStalledOutputFailsAndPurges)
{
    script.holdOutput = true;
    int purges = script.purges;
    EXPECT_EQ(link.SendCommand("ATZ\r"), 0);
    EXPECT_TRUE(link.Codes().empty());
    EXPECT_EQ(script.purges, purges + 1);
}

// Each string in replies answers one attempt. A purged of true means at least one purge during the
// call, not exactly one.
struct ValueCase {
    const char* name;
    std::vector<std::string> replies;
    int result;
    std::string value;
    bool purged;
};

TEST_F(ScriptedLinkTest, QueryValueFindsTheValueAfterTheLastEcho)
{
    const std::string echo = "ATS42?\r";
    const std::vector<ValueCase> cases = {
        {"plain", {echo + "\r\n3\r\n\r\nOK\r\n"}, 1, "3", false},
        {"empty value", {echo + "\r\n\r\nOK\r\n"}, 1, "", false},
        {"left-over bytes before the echo", {"\r\nOK\r\n" + echo + "\r\n4\r\n\r\nOK\r\n"}, 1, "4", true},
        {"only the echo", {echo, echo, echo, echo}, 0, "unchanged", true},
        // Each attempt stands on its own echo: a late OK does not complete an earlier value.
        {"a late OK is no answer to the next attempt", {echo + "\r\n3\r\n", "\r\nOK\r\n"}, 0, "unchanged", true},
        {"no echo at all", {"\r\n3\r\n\r\nOK\r\n", "\r\n3\r\n\r\nOK\r\n", "3\r\nOK\r\n", ""}, 0, "unchanged",
         true},
        {"a garbled line refused, then ours", {"ATS4\xB2?\r\r\nERROR\r\n", echo + "\r\n2\r\n\r\nOK\r\n"}, 1, "2",
         true},
        // Another register's query changed nothing: asked again.
        {"another register's echo, then ours", {"ATS43?\r\r\n9\r\n\r\nOK\r\n", echo + "\r\n3\r\n\r\nOK\r\n"}, 1,
         "3", true},
        {"success at the fourth attempt", {echo + "\r\nERR", "", "junk", echo + "\r\n2\r\n\r\nOK\r\n"}, 1, "2", true},
        {"ERROR every time", {echo + "\r\nERROR\r\n", echo + "\r\nERROR\r\n", echo + "\r\nERROR\r\n",
                                 echo + "\r\nERROR\r\n"}, 0, "unchanged", true},
    };
    for (const ValueCase& c : cases) {
        script.replies = {c.replies.begin(), c.replies.end()};
        script.written.clear();
        int purges = script.purges;
        std::string value = "unchanged";
        EXPECT_EQ(link.QueryValue("S42", value), c.result) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(script.purges > purges, c.purged) << c.name;
        EXPECT_EQ(script.written, Repeat(echo, c.result ? int(c.replies.size()) : 4)) << c.name;
    }
}

// QueryValue builds the line from the name: "S42" above became "ATS42?", while "I7" goes out as
// plain "ATI7". The value comes back without echo, line breaks or OK.
TEST_F(ScriptedLinkTest, InformationItemsAreQueriedWithoutQuestionMark)
{
    script.replies = {"ATI7\r\r\nC7A1234\r\n\r\nOK\r\n"};
    std::string value;
    EXPECT_EQ(link.QueryValue("I7", value), 1);
    EXPECT_EQ(value, "C7A1234");
    EXPECT_EQ(script.written, "ATI7\r");
}

TEST_F(ScriptedLinkTest, SetValueNeedsOkAfterTheEcho)
{
    const std::string echo = "ATS51=5551234\r";
    const std::vector<ValueCase> cases = {
        {"accepted", {echo + "\r\nOK\r\n"}, 1, "", false},
        {"left-over bytes before the echo", {"zz" + echo + "\r\nOK\r\n"}, 1, "", true},
        {"only the echo, twice", {echo, echo}, 0, "", true},
        {"refused: the router's answer, not asked again", {echo + "\r\nERROR\r\n"}, 0, "", true},
        // Without its echo an OK may answer any line: the write goes once more.
        {"no echo, then accepted", {"\r\nOK\r\n", echo + "\r\nOK\r\n"}, 1, "", true},
        {"no echo twice", {"\r\nOK\r\n", "\r\nOK\r\n"}, 0, "", true},
        {"a garbled echo refused, then accepted", {"ATS5\xB1=5551234\r\r\nERROR\r\n", echo + "\r\nOK\r\n"}, 1, "",
         true},
    };
    for (const ValueCase& c : cases) {
        script.replies = {c.replies.begin(), c.replies.end()};
        script.written.clear();
        int purges = script.purges;
        EXPECT_EQ(link.SetValue("S51", "5551234"), c.result) << c.name;
        EXPECT_EQ(script.purges > purges, c.purged) << c.name;
        EXPECT_EQ(script.written, Repeat(echo, int(c.replies.size()))) << c.name;
        std::string echoed, sent;
        EXPECT_FALSE(link.EchoedAnotherCommand(echoed, sent)) << c.name;
    }
}

// A command echoed in place of the line, answered OK, is what the router ran: the exchange ends
// at once and says what came back, for the caller to tell.
TEST_F(ScriptedLinkTest, AnotherCommandEchoedEndsTheExchange)
{
    struct Case {
        const char* name;
        std::function<int()> exchange;
        std::string reply;
        std::string echoed;
        std::string sent;
    };
    std::string value = "unchanged";
    const std::vector<Case> cases = {
        {"a write for a query", [&] { return link.QueryValue("S7", value); }, "ATS7=\r\r\nOK\r\n", "ATS7=", "ATS7?"},
        {"another register written", [&] { return link.SetValue("S62", "42"); }, "ATS2=42\r\r\nOK\r\n", "ATS2=42",
         "ATS62=42"},
        {"a write for an item", [&] { return link.QueryValue("I0", value); }, "\r\nATI4=\r\r\nOK\r\n", "ATI4=", "ATI0"},
        {"another profile stored", [&] { return link.SaveToNvram(0); }, "AT&W1\r\r\nOK\r\n", "AT&W1", "AT&W0"},
    };
    for (const Case& c : cases) {
        script.replies = {c.reply, c.reply};
        script.written.clear();
        EXPECT_EQ(c.exchange(), 0) << c.name;
        EXPECT_EQ(value, "unchanged") << c.name;
        EXPECT_EQ(script.written, c.sent + "\r") << c.name; // not sent again
        std::string echoed, sent;
        ASSERT_TRUE(link.EchoedAnotherCommand(echoed, sent)) << c.name;
        EXPECT_EQ(echoed, c.echoed) << c.name;
        EXPECT_EQ(sent, c.sent) << c.name;
    }
    // The next exchange starts afresh.
    script.replies = {"ATS7?\r\r\n30\r\n\r\nOK\r\n"};
    EXPECT_EQ(link.QueryValue("S7", value), 1);
    std::string echoed, sent;
    EXPECT_FALSE(link.EchoedAnotherCommand(echoed, sent));
}

TEST_F(ScriptedLinkTest, SaveToNvramNeedsExactlyOneOk)
{
    script.replies = {"AT&W0\r\r\nOK\r\n"};
    EXPECT_EQ(link.SaveToNvram(0), 1);
    EXPECT_EQ(script.written, "AT&W0\r");
    script.replies = {"AT&W0\r\r\nCONNECT\r\n\r\r\nOK\r\n"};
    EXPECT_EQ(link.SaveToNvram(0), 0);
    script.replies = {"AT&W0\r\r\nOK\r\n\r\nOK\r\n"};
    EXPECT_EQ(link.SaveToNvram(0), 0);
    // An OK without the echo may answer anything: the store goes once more, and without the
    // echo again it failed.
    script.replies = {"\r\nOK\r\n", "AT&W0\r\r\nOK\r\n"};
    script.written.clear();
    EXPECT_EQ(link.SaveToNvram(0), 1);
    EXPECT_EQ(script.written, "AT&W0\rAT&W0\r");
    script.replies = {"\r\nOK\r\n", "\r\nOK\r\n"};
    EXPECT_EQ(link.SaveToNvram(0), 0);
}

TEST_F(ScriptedLinkTest, HangupFailsWithDtrDropsWhenNothingAnswers)
{
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick replies" : "until the silence");
        link.SetQuickReplies(quick);
        script.written.clear();
        script.dtrChanges = 0;
        int64_t start = clock.NowMs();
        EXPECT_EQ(link.Hangup(), 0);
        EXPECT_EQ(script.written, Repeat("+++AT\r", 3));
        EXPECT_EQ(script.dtrChanges, 6); // off and on again after every attempt
        EXPECT_EQ(script.dtr, DtrControl::Enable);
        // Three attempts of two silent reads and a 1 s drop; the reads keep the guard time. Quick,
        // the escape waits only for the router's guard time (1 s), its own three characters at
        // 115200 bit/s (1 ms) and the settle time (10 ms).
        EXPECT_EQ(clock.NowMs() - start, 3 * ((quick ? 1000 + 1 + 10 : 3000) + 3000 + 1000));
    }
}

// A DTR change that fails neither ends the attempts early nor alters the result.
TEST_F(ScriptedLinkTest, HangupWithoutDtrControlStillTriesThreeTimes)
{
    script.dtrFails = true;
    EXPECT_EQ(link.Hangup(), 0);
    EXPECT_EQ(script.written, Repeat("+++AT\r", 3));
    EXPECT_EQ(script.dtrChanges, 0);
}

TEST_F(ScriptedLinkTest, ExchangesLeaveTheNormalTimeouts)
{
    auto silentReadMs = [&] {
        char buffer[8];
        int64_t start = clock.NowMs();
        link.Port().Read(buffer, sizeof buffer);
        return clock.NowMs() - start;
    };
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick replies" : "until the silence");
        link.SetQuickReplies(quick);
        script.replies = {"ATD1;\r\r\nNO CARRIER\r\n"};
        EXPECT_EQ(link.Dial("1"), 0);
        EXPECT_EQ(silentReadMs(), 500);
        char buffer[8];
        int got = -1;
        EXPECT_EQ(link.ReadRaw(buffer, sizeof buffer, got, 7), 0);
        EXPECT_EQ(got, 0);
        EXPECT_EQ(silentReadMs(), 500);
        script.replies = {"\r\nOK\r\n", "ATH\r\r\nOK\r\n"};
        EXPECT_EQ(link.Hangup(), 1);
        EXPECT_EQ(silentReadMs(), 500);
    }
}

// Quick replies against timed replies: every case runs in both modes with the same outcome;
// only the time an exchange takes differs.
class QuickReplyTest : public ScriptedLinkTest, public ::testing::WithParamInterface<bool> {};

enum class ExchangeKind { Command, Query, Write, Dial };

struct TimedExchange {
    ExchangeKind kind;
    std::string line; // of a command
    std::vector<Script::Piece> reply;
    int result;
    Codes codes;       // of a command or a dial
    std::string value; // of a query; "unchanged" when it failed
    bool purged;
};

struct QuickCase {
    const char* name;
    TimedExchange first;
    int64_t quickMs;  // how long the first exchange takes with quick replies
    int64_t normalMs; // ... and without
    std::vector<TimedExchange> next = {}; // each started a second after the one before
};

TEST_P(QuickReplyTest, SameOutcomeInBothModes)
{
    const std::string ok = "\r\nOK\r\n";
    const std::string query = "ATS42?\r";
    const std::string write = "ATS51=5551234\r";
    using K = ExchangeKind;
    std::vector<QuickCase> cases = {
        {"only the echo", {K::Command, "AT\r", {{0, "AT\r"}}, 1, {}, "", false}, 500, 500},
        {"left-over bytes before the echo", {K::Command, "AT\r", {{0, "xyAT\r" + ok}}, 1, {30, 28, 1}, "", false}, 10, 500},
        {"left-over bytes before the echo of a query",
         {K::Query, "", {{0, ok + query + "\r\n4\r\n" + ok}}, 1, {}, "4", true}, 10, 500},
        {"a value then OK", {K::Query, "", {{0, query + "\r\n3\r\n" + ok}}, 1, {}, "3", false}, 10, 500},
        {"ERROR to a command", {K::Command, "AT\r", {{0, "AT\r\r\nERROR\r\n"}}, 1, {27, 30, 27}, "", false}, 10, 500},
        {"ERROR to a write", {K::Write, "", {{0, write + "\r\nERROR\r\n"}}, 0, {}, "", true}, 10, 500},
        {"a reply in two pieces 100 ms apart", {K::Query, "", {{0, query + "\r\n3\r\n"}, {100, ok}}, 1, {}, "3", false},
         110, 600},
        {"a final line that never comes", {K::Command, "ATI\r", {{0, "ATI\r\r\nCV7-1UBRI\r"}}, 1, {0}, "", false}, 500, 500},
        {"OK inside a value's text", {K::Query, "", {{0, query + "\r\nBOOK OK\r\n"}, {100, ok}}, 1, {}, "BOOK OK", false},
         110, 600},
        {"a byte within the settle time", {K::Command, "AT\r", {{0, "AT\r" + ok}, {5, "x"}}, 1, {1, 30}, "", false}, 505, 505},
        // A byte after the exchange is over is left for the next one, which treats it as it
        // treats every left-over byte.
        {"a late byte, then a command", {K::Command, "AT\r", {{0, "AT\r" + ok}, {600, "x"}}, 1, {1}, "", false}, 10,
         500, {{K::Command, "AT\r", {{0, "AT\r" + ok}}, 1, {30, 28, 1}, "", false}}},
        {"a late byte, then a query", {K::Command, "AT\r", {{0, "AT\r" + ok}, {600, "x"}}, 1, {1}, "", false}, 10, 500,
         {{K::Query, "", {{0, query + "\r\n3\r\n" + ok}}, 1, {}, "3", true}}},
        {"a late byte, then a write", {K::Command, "AT\r", {{0, "AT\r" + ok}, {600, "x"}}, 1, {1}, "", false}, 10, 500,
         {{K::Write, "", {{0, write + ok}}, 1, {}, "", true}}},
        // The dial ends at its call's result: an OK or progress texts before it do not end it.
        {"the dial past an OK", {K::Dial, "", {{0, "ATD5;\r" + ok}, {2000, "\r\nCONNECT 64000\r\n\r"}}, 1, {1, 16}, "", false},
         2010, 32000},
        {"the dial past the call progress texts",
         {K::Dial, "", {{0, "ATD5;\r"}, {1500, "\r\nCARRIER 64000\r\n\r\r\nPROTOCOL:ISDN\r\n\r"},
             {2000, "\r\nCHANNEL B1\r\n\r\r\nCONNECT 64000\r\n\r"}}, 1, {20, 21, 24, 16}, "", false},
         2010, 32000},
        {"the CR after CONNECT within the settle time",
         {K::Dial, "", {{0, "ATD5;\r"}, {2000, "\r\nCONNECT\r\n"}, {2005, "\r"}}, 1, {2}, "", false}, 2015, 32005},
        {"CONNECT at a rate the link does not know ends the dial unconnected",
         {K::Dial, "", {{0, "ATD5;\r\r\nCONNECT 128000\r\n\r"}}, 0, {27, 30, 27, 28}, "", false}, 10, 30000},
        {"the dial with no result", {K::Dial, "", {{0, "ATD5;\r" + ok}}, 0, {1}, "", false}, 30000, 30000},
    };
    // Each failure ends the dial as well; none of them is a result code.
    for (const char* failure : {"NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE", "ERROR"})
        cases.push_back({failure, {K::Dial, "", {{0, "ATD5;\r"}, {6000, "\r\n" + std::string(failure) + "\r\n"}}, 0,
            {27, 30, 27}, "", false}, 6010, 36000});
    link.SetQuickReplies(GetParam());
    auto run = [&](const TimedExchange& exchange) {
        script.timedReplies = {exchange.reply};
        int purges = script.purges;
        std::string value = "unchanged";
        int result = 0;
        switch (exchange.kind) {
        case K::Command:
            result = link.SendCommand(exchange.line);
            EXPECT_EQ(CodesOf(link), exchange.codes);
            break;
        case K::Query:
            result = link.QueryValue("S42", value);
            EXPECT_EQ(value, exchange.value);
            break;
        case K::Write:
            result = link.SetValue("S51", "5551234");
            break;
        case K::Dial:
            result = link.Dial("5");
            EXPECT_EQ(CodesOf(link), exchange.codes);
            break;
        }
        EXPECT_EQ(result, exchange.result);
        EXPECT_EQ(script.purges > purges, exchange.purged);
    };
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(c.name);
        script.arriving.clear();
        script.input.clear();
        int64_t start = clock.NowMs();
        run(c.first);
        EXPECT_EQ(clock.NowMs() - start, GetParam() ? c.quickMs : c.normalMs);
        for (const TimedExchange& next : c.next) {
            start += 1000;
            clock.AdvanceTo(start);
            run(next);
        }
    }
}

// The names replace the plain index in the test's name. They have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Modes, QuickReplyTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Quick" : "UntilSilence"; });

// This is the one outcome that differs between the modes. The first exchange ends at 10 ms, the
// "x" comes at 50 ms and the second command starts at 110 ms, so it reads "xAT" (30), "\r" (28)
// and OK (1).
TEST_F(ScriptedLinkTest, QuickReplyLeavesAByteAfterTheSettleTimeToTheNextExchange)
{
    // Until the silence, this byte would be part of the reply; quick, it is left over.
    link.SetQuickReplies(true);
    script.timedReplies = {{{0, "AT\r\r\nOK\r\n"}, {50, "x"}}, {{0, "AT\r\r\nOK\r\n"}}};
    ASSERT_EQ(link.SendCommand("AT\r"), 1);
    EXPECT_EQ(CodesOf(link), Codes{1});
    clock.Advance(100);
    ASSERT_EQ(link.SendCommand("AT\r"), 1);
    EXPECT_EQ(CodesOf(link), (Codes{30, 28, 1}));
}

TEST_F(ScriptedLinkTest, QuickRepliesFollowTheSettingUnlessTheRunDecides)
{
    const std::string path = ::testing::TempDir() + "quick-replies.ini";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("[Link]\nQuickReplies=1\n", file);
    std::fclose(file);
    struct Case {
        std::string settingsFile;
        std::optional<bool> choice; // --quick, --no-quick
        bool quick;
    };
    const Case cases[] = {
        {path, std::nullopt, true},
        {path, false, false},
        {path + ".missing", std::nullopt, false}, // off by default
        {path + ".missing", true, true},
    };
    for (const Case& c : cases) {
        const LinkOptions options{{}, c.choice, Settings({c.settingsFile})};
        EXPECT_EQ(RouterLink(nullptr, options).UsesQuickReplies(), c.quick) << c.settingsFile;
    }
    std::remove(path.c_str());
}

// The settle time grows with the time a character takes. At 115200 bit/s four characters need
// about 0.35 ms and the 10 ms seen above apply; at 2400 bit/s they need more than that.
TEST_F(ScriptedLinkTest, QuickReplySettlesLongerAtLowSpeeds)
{
    // SetUp has already configured the port at 115200, so it is closed and configured again with
    // the new speed.
    link.ClosePort();
    link.SetLineSpeed(2400);
    ASSERT_TRUE(link.ConfigurePort());
    link.SetQuickReplies(true);
    script.timedReplies = {{{0, "AT\r\r\nOK\r\n"}}};
    int64_t start = clock.NowMs();
    ASSERT_EQ(link.SendCommand("AT\r"), 1);
    // Four characters of ten bits at 2400 bit/s: 16.7 ms.
    EXPECT_EQ(clock.NowMs() - start, 17);
}

// The engine against the simulated router.
class SimLinkTest : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, because the options differ. Until then router is
    // null, so Commands must not be used before it.
    void Connect(const SimRouterOptions& options = {})
    {
        router = &routers.Add("sim", options);
        clock.Advance(options.lineUpAfterMs); // calls need the ISDN line up
        link.SetPortName("sim");
        link.SetLineSpeed(115200);
        ASSERT_TRUE(link.ConfigurePort());
    }
    // Complete command lines without their "\r". Neither "+++" nor bytes passed on during a data
    // call appear here.
    std::vector<std::string> Commands() const { return router->Log().Commands(); }

    VirtualClock clock;
    ScopedClock useClock{clock};
    SimRouterProvider routers;
    ScopedSerialDevices useDevices{routers};
    SimRouter* router = nullptr;
    // No port at all: tests never list the system's own ports.
    RouterLink link{nullptr, LinkOptions{}};
};

// The log has each command once and in call order, so nothing was repeated behind the caller's
// back.
TEST_F(SimLinkTest, ReadsWritesAndStoresRegisters)
{
    Connect();
    std::string value;
    ASSERT_EQ(link.QueryValue("I7", value), 1);
    EXPECT_EQ(value, "C7A1234");
    EXPECT_EQ(link.SetValue("S51", "5551234"), 1);
    ASSERT_EQ(link.QueryValue("S51", value), 1);
    EXPECT_EQ(value, "5551234");
    EXPECT_EQ(link.SaveToNvram(0), 1);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"ATI7", "ATS51=5551234", "ATS51?", "AT&W0"}));
}

TEST_F(SimLinkTest, LeftOverBytesBeforeTheEcho)
{
    SimRouterOptions options;
    // The escape ends before the "n", which is no hexadecimal digit, so this is one control byte
    // followed by "noise".
    options.garbageBeforeEcho = "\x11noise";
    Connect(options);
    ASSERT_EQ(link.SendCommand("AT\r"), 1);
    ASSERT_FALSE(link.Codes().empty());
    EXPECT_EQ(link.Codes()[0], 30);
    EXPECT_TRUE(link.HasResultCode(1));
    std::string value;
    EXPECT_EQ(link.QueryValue("I7", value), 1);
    EXPECT_EQ(value, "C7A1234");
    EXPECT_EQ(link.SetValue("S51", "5551234"), 1);
}

// An empty value must come back as a success that clears the string, not look like a failed query.
TEST_F(SimLinkTest, EmptyRegisterValue)
{
    SimRouterOptions options;
    options.replies[52] = {""};
    Connect(options);
    std::string value = "unchanged";
    EXPECT_EQ(link.QueryValue("S52", value), 1);
    EXPECT_EQ(value, "");
}

// The progress texts come first, so Dial must not judge by the first code; the connect code is the
// last of the four. Dial itself adds the ";" to the number.
TEST_F(SimLinkTest, DialSucceedsOnConnectAfterCallProgressTexts)
{
    SimRouterOptions options;
    options.connectDetails = true;
    Connect(options);
    EXPECT_EQ(link.Dial(options.dataNumber), 1);
    EXPECT_EQ(CodesOf(link), (Codes{20, 21, 24, 16}));
    EXPECT_EQ(Commands().back(), "ATD" + options.dataNumber + ";");
}

TEST_F(SimLinkTest, DialFailsWithoutConnect)
{
    SimRouterOptions options;
    options.busyNumbers = {"5550000"};
    Connect(options);
    EXPECT_EQ(link.Dial("5550000"), 0);
    EXPECT_FALSE(router->CallUp());
}

TEST_F(SimLinkTest, HangupThroughEscapeWaitsForTheGuardTime)
{
    SimRouterOptions options;
    options.connectAfterMs = 100; // within one silent read
    Connect(options);
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick replies" : "until the silence");
        link.SetQuickReplies(quick);
        // A data call: the router passes bytes on until the escape.
        ASSERT_EQ(link.SendCommand("ATD" + router->Options().dataNumber + "\r"), 1);
        ASSERT_TRUE(link.HasResultCode(16));
        int written = 0;
        ASSERT_EQ(link.WriteRaw("hello\r", 6, false, written), 1);
        ASSERT_EQ(written, 6);
        // "+++" right after the data would be data itself: the escape needs a second of silence.
        int64_t start = clock.NowMs();
        EXPECT_EQ(link.Hangup(), 1);
        EXPECT_FALSE(router->CallUp());
        // Quick, the escape ends at the OK the router sends a guard time after it: the second
        // before it, the second after it and the settle time, then ATH.
        if (quick) {
            EXPECT_EQ(clock.NowMs() - start, 1000 + 1000 + 10 + options.replyAfterMs + 10);
        }
    }
    const std::string dial = "ATD" + options.dataNumber;
    EXPECT_EQ(Commands(), (std::vector<std::string>{dial, "ATH", dial, "ATH"}));
}

// A test call as the pages place it: the dial in command mode, then the hang-up, whose escape
// the router does not answer. Quick replies change how long it takes, not what the router hears.
TEST_F(SimLinkTest, TestCallSendsTheSameBytesQuickerWithQuickReplies)
{
    Connect();
    const std::string number = router->Options().dataNumber;
    const int64_t connectMs = router->Options().connectAfterMs;
    std::string heard[2];
    int64_t took[2] = {};
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick replies" : "until the silence");
        link.SetQuickReplies(quick);
        const size_t before = router->Log().AllReceived().size();
        const int64_t start = clock.NowMs();
        ASSERT_EQ(link.Dial(number), 1);
        EXPECT_EQ(link.Hangup(), 1);
        EXPECT_FALSE(router->CallUp());
        took[quick] = clock.NowMs() - start;
        heard[quick] = router->Log().AllReceived().substr(before);
    }
    EXPECT_EQ(heard[false], "ATD" + number + ";\r+++AT\rATH\r");
    EXPECT_EQ(heard[true], heard[false]);
    // Until the silence: 30 s after CONNECT, 3 s after the escape and after each line.
    EXPECT_GE(took[false], connectMs + 30000 + 3 * 3000);
    // Quick: CONNECT, the escape's guard time, AT and ATH, each with its settle time.
    EXPECT_GE(took[true], connectMs + 1000);
    EXPECT_LE(took[true], connectMs + 4000);
}

TEST_F(SimLinkTest, HangupThroughAtWhenTheEscapeIsNotAnswered)
{
    Connect();
    ASSERT_EQ(link.Dial(router->Options().dataNumber), 1);
    ASSERT_TRUE(router->CallUp());
    // In command mode "+++" is no command; AT brings OK, then ATH ends the call.
    EXPECT_EQ(link.Hangup(), 1);
    EXPECT_FALSE(router->CallUp());
    std::vector<std::string> commands = Commands();
    // The size is unsigned, so with fewer than two commands the index below would wrap round to a
    // huge number.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], "AT");
    EXPECT_EQ(commands.back(), "ATH");
}

// ATH is sent only after an OK, so a router that takes commands but never answers sees just the AT
// of each of the three attempts.
TEST_F(SimLinkTest, HangupFailsWhenTheRouterNeverConfirms)
{
    SimRouterOptions options;
    options.silent = true;
    Connect(options);
    EXPECT_EQ(link.Hangup(), 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"AT", "AT", "AT"}));
}

TEST_F(SimLinkTest, UserTextNeverBecomesASecondCommand)
{
    Connect();
    std::string value = "unchanged";
    EXPECT_EQ(link.SetValue("S51", std::string(60, '1')), 0);
    EXPECT_EQ(link.SetValue("S51", "1\rATZ"), 0);
    EXPECT_EQ(link.SetValue("S51", std::string("1\0", 2)), 0);
    EXPECT_EQ(link.QueryValue("S51\nATZ", value), 0);
    EXPECT_EQ(link.Dial("5551234\rATZ"), 0);
    EXPECT_EQ(link.Dial("555;ATZ"), 0);
    EXPECT_EQ(link.Dial("555\xC3\xA9"), 0);
    EXPECT_EQ(link.Dial(std::string("18005550100\0", 12)), 0);
    // No number at all is refused too, rather than a bare "ATD;" held for the dial wait.
    SetLastError(0);
    EXPECT_EQ(link.Dial(""), 0);
    EXPECT_EQ(GetLastError(), EINVAL);
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(router->Log().AllReceived().empty());
    // The longest line that fits is still sent.
    link.SetValue("S51", std::string(56, '1'));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"ATS51=" + std::string(56, '1')}));
    link.Dial("9,W5551234*#");
    EXPECT_EQ(Commands().back(), "ATD9,W5551234*#;");
}

}
