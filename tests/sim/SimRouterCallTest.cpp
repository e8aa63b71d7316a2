/*
 * Takes the simulated router through whole calls: dialling, talking online, escaping to command
 * mode and hanging up, by command, by DTR or by the line. Commands go in through the simulated
 * serial device, and replies are compared byte for byte, echo included, while `router` is asked
 * directly for its mode and whether the call is up. Reads end after a set silence in simulated
 * time, so the read timeout decides how much of a slow reply a test sees. A dial line ending in a
 * semicolon leaves the router in command mode; without it the router goes online.
 */
#include "SimTestFixture.h"

namespace {

// The CR at the end follows connect and progress texts, but not results such as BUSY or NO
// CARRIER.
const std::string kConnect = "\r\nCONNECT 64000\r\n\r";

class SimRouterCallTest : public SimFixture {
protected:
    void OpenWithLineUp(SimRouterOptions options = {})
    {
        options.lineUpAfterMs = 0;
        Open(options);
    }
    // Dials as the router link does: the reply ends after 30 s of silence.
    std::string Dial(const std::string& line)
    {
        // The result of a dial can come long after the echo, and the usual 500 ms would cut the
        // reply off before it. The short timeout is put back for the commands that follow.
        SetReadTimeout(30000);
        std::string reply = Exchange(line);
        SetReadTimeout(500);
        return reply;
    }
};

TEST_F(SimRouterCallTest, DialWithSemicolonConnectsAndStaysInCommandMode)
{
    OpenWithLineUp();
    EXPECT_EQ(Dial("ATD18005550100;\r"), "ATD18005550100;\r" + kConnect);
    EXPECT_TRUE(router->CallUp());
    EXPECT_EQ(Exchange("ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATH\r"), "ATH\r\r\nOK\r\n");
    EXPECT_FALSE(router->CallUp());
}

TEST_F(SimRouterCallTest, DialOutcomes)
{
    struct Case {
        std::string line;
        bool lineUp;
        std::string result;
    };
    // Separators and modifiers are skipped, so the first three lines all reach 18005550100. The
    // tone keys A to D are accepted as capitals, but a small "a" is an error. The literal with
    // \xC3\xA9 is split so that the digits after it are not read as part of the hex escape. The
    // line with a zero byte needs its length, 3 + 11 + 3 = 17, because the string would otherwise
    // end at that byte.
    const Case cases[] = {
        {"ATD9,*70,W18005550100;\r", true, kConnect},
        {"ATDT1-800-555-0100;\r", true, kConnect},
        // Every other dial character: tone keys, modifiers in both cases, spacing.
        {"ATD!@w9,p*70,t#ABCD 1 (800) 555.0100;\r", true, kConnect},
        {"ATD5551234;\r", true, "\r\nNO CARRIER\r\n"},
        {"ATD5550000;\r", true, "\r\nBUSY\r\n"},
        {"ATD18005550100;\r", false, "\r\nNO CARRIER\r\n"},
        {"ATD12x4;\r", true, "\r\nERROR\r\n"},
        {"ATD18005550100a;\r", true, "\r\nERROR\r\n"},
        {"ATD1800555\xC3\xA9" "0100;\r", true, "\r\nERROR\r\n"},
        {std::string("ATD18005550100\0;\r", 17), true, "\r\nERROR\r\n"},
    };
    for (const Case& c : cases) {
        SimRouterOptions options;
        options.busyNumbers = {"5550000"};
        // `kNever` keeps the line down, so a number that connects elsewhere ends in NO CARRIER.
        options.lineUpAfterMs = c.lineUp ? 0 : SimRouterOptions::kNever;
        Open(options);
        EXPECT_EQ(Dial(c.line), c.line + c.result) << c.line;
        device.reset();
    }
}

TEST_F(SimRouterCallTest, TheLineDropsACallThatCameUp)
{
    for (const bool online : {false, true}) {
        SimRouterOptions options;
        options.dropCallAfterMs = 60000; // past the 30 s of silence that end the dial
        OpenWithLineUp(options);
        const std::string line = online ? "ATD18005550100\r" : "ATD18005550100;\r";
        EXPECT_EQ(Dial(line), line + kConnect);
        if (online) {
            EXPECT_EQ(Exchange("hello\r"), "hello\r");
        }
        EXPECT_TRUE(router->CallUp());
        // `Dial` has already used up 30 s of silence, so the drop at 60 s falls within this wait
        // whichever way the call was dialled.
        Pass(60000);
        EXPECT_EQ(ReadReply(), "\r\nNO CARRIER\r\n") << line;
        EXPECT_FALSE(router->CallUp());
        // For the call without a semicolon this is a change: losing the line also takes the router
        // out of online mode.
        EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Command);
        EXPECT_EQ(Exchange("ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
        device.reset();
    }
}

TEST_F(SimRouterCallTest, ProgressTextsBeforeConnect)
{
    SimRouterOptions options;
    options.connectDetails = true;
    OpenWithLineUp(options);
    EXPECT_EQ(Dial("ATD18005550100;\r"),
        "ATD18005550100;\r\r\nCARRIER 64000\r\n\r\r\nPROTOCOL:ISDN\r\n\r\r\nCHANNEL B1\r\n\r" + kConnect);
}

TEST_F(SimRouterCallTest, OnlineBytesReachTheFarEndAndEscapeNeedsTheGuardTime)
{
    OpenWithLineUp();
    EXPECT_EQ(Dial("ATD18005550100\r"), "ATD18005550100\r" + kConnect);
    EXPECT_EQ(Exchange("hello\r"), "hello\r") << "the data service sends back what it gets";

    // Without a second of silence before it, "+++" is data.
    EXPECT_EQ(Exchange("x+++"), "x+++");
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Online);

    // This is the silence needed before "+++". More silence has to follow it before the OK comes,
    // which is why the read timeout is raised to 3 s; 500 ms would end the read too early.
    Pass(1000);
    SetReadTimeout(3000);
    EXPECT_EQ(Exchange("+++"), "\r\nOK\r\n");
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Command);
    // The escape changes only the mode; the call stays up until ATH.
    EXPECT_TRUE(router->CallUp());
    EXPECT_EQ(Exchange("ATH\r"), "ATH\r\r\nOK\r\n");
    EXPECT_FALSE(router->CallUp());
}

TEST_F(SimRouterCallTest, BytesAfterTheEscapeCancelIt)
{
    OpenWithLineUp();
    Dial("ATD18005550100\r");
    Pass(2000);
    // After two seconds of silence this could be an escape, so the router holds it back. The "a"
    // comes 300 ms later, too soon for the escape to count, and all four bytes go through as data.
    Write("+++");
    Pass(300);
    EXPECT_EQ(Exchange("a"), "+++a");
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Online);
}

TEST_F(SimRouterCallTest, DtrDropEndsTheCallUnderAmpersandD2)
{
    OpenWithLineUp();
    Dial("ATD18005550100\r");
    // The current settings are read first so that only DTR changes when they are written back.
    LineSettings settings;
    ASSERT_TRUE(device->GetState(settings));
    settings.dtrControl = DtrControl::Disable;
    ASSERT_TRUE(device->SetState(settings));
    EXPECT_EQ(ReadReply(), "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(router->CallUp());
    // DTR is raised again before the next command, to show that the router takes commands as
    // before.
    settings.dtrControl = DtrControl::Enable;
    ASSERT_TRUE(device->SetState(settings));
    EXPECT_EQ(Exchange("ATI\r"), "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n");
}

TEST_F(SimRouterCallTest, DtrDropIsIgnoredUnderAmpersandD0)
{
    OpenWithLineUp();
    Exchange("AT&D0\r");
    Dial("ATD18005550100\r");
    LineSettings settings;
    ASSERT_TRUE(device->GetState(settings));
    settings.dtrControl = DtrControl::Disable;
    ASSERT_TRUE(device->SetState(settings));
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Online);
}

TEST_F(SimRouterCallTest, RegistrationNumberReachesTheRegistrationServiceAndItsPasswordIsMasked)
{
    OpenWithLineUp();
    SetReadTimeout(30000);
    Write("AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0 D9,18005550199");
    const std::string reply = Exchange("\r");
    // `rfind` with position 0 looks only at the start of the reply, so this means "begins with";
    // the service's own text follows CONNECT.
    EXPECT_EQ(reply.rfind("AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0 D9,18005550199\r" + kConnect, 0), 0u);
    EXPECT_NE(reply.find("System Password:"), std::string::npos);
    SetReadTimeout(2000);
    Write("plover");
    EXPECT_NE(Exchange("\r").find("Login: "), std::string::npos);
    // The register assignments in front of the D take effect although the same line goes on to
    // dial.
    EXPECT_EQ(Register(71), "2");
    EXPECT_EQ(router->Log().AllReceived().find("plover"), std::string::npos);
    // The mask shows that the entry was logged and hidden, not just left out.
    EXPECT_NE(router->Log().AllReceived().find(SimLog::kMask), std::string::npos);

    // A password the service does not know is masked as well: the line is typed at a prompt
    // for one.
    Write("registration");
    EXPECT_NE(Exchange("\r").find("Password:"), std::string::npos);
    Write("plovr");
    Exchange("\r");
    EXPECT_EQ(router->Log().AllReceived().find("plovr"), std::string::npos);
    // The name typed at the login prompt stays readable, so masking depends on the prompt and not
    // on being connected to the service.
    EXPECT_NE(router->Log().AllReceived().find("registration\r"), std::string::npos);
}

} // namespace
