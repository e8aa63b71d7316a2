/*
 * Puts a simulated router on a virtual-clock port, gives it one or more faults and compares the
 * bytes that come back exactly, echo and line ends included. A test fills a SimRouterOptions,
 * hands it to the fixture's Open and then talks through Exchange, which returns after a read that
 * brings nothing. Some tests change the fault while the port is open, through router->Options().
 * What the program read and what the router heard can differ under noise, so the log is checked
 * separately from the reply.
 */
#include "SimTestFixture.h"

#include <bit>

namespace {

class SimRouterFaultTest : public SimFixture {};

// What noise of kind Dup, given with 1.0, makes of a text: "AT\r" becomes "AATT\r\r".
std::string Doubled(const std::string& bytes)
{
    std::string doubled;
    for (char c : bytes)
        doubled += std::string(2, c);
    return doubled;
}

// The XOR of two bytes has a bit set where they differ, so a count of 1 means one flipped bit:
// 0x41 against 0x43 leaves 0x02. The cast to uint8_t matters where char is signed: 0x41 against
// 0xC1 would otherwise be sign-extended and count 25 bits instead of 1. Two empty strings pass.
bool OneBitApartEach(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::popcount(unsigned(uint8_t(a[i] ^ b[i]))) != 1)
            return false;
    return true;
}

TEST_F(SimRouterFaultTest, SilentRouterAnswersNothingButLogsTheLine)
{
    SimRouterOptions options;
    options.silent = true;
    Open(options);
    // Not even the echo comes back, so the log is what shows that the line arrived; it lists the
    // command without its CR.
    EXPECT_EQ(Exchange("ATZ\r"), "");
    EXPECT_EQ(router->Log().Commands(), std::vector<std::string> {"ATZ"});
}

TEST_F(SimRouterFaultTest, GarbageBeforeTheEchoOfTheFirstLines)
{
    SimRouterOptions options;
    options.garbageBeforeEcho = "\r\nOK\r\n";
    options.garbageLines = 1;
    Open(options);
    EXPECT_EQ(Exchange("ATS42?\r"), "\r\nOK\r\nATS42?\r\r\n0\r\n\r\nOK\r\n");
    // garbageLines = 1 was used up by the line before, so the same query now gets a clean echo.
    EXPECT_EQ(Exchange("ATS42?\r"), "ATS42?\r\r\n0\r\n\r\nOK\r\n");
}

TEST_F(SimRouterFaultTest, FaultsStrikeFromTheLineNamed)
{
    SimRouterOptions options;
    options.faultsFrom = "ATS51=";
    options.garbageBeforeEcho = "#";
    options.garbageLines = 1;
    options.refuseWrite = {53};
    options.refuseRead = {51};
    options.outputHeld = true;
    Open(options);
    // Register 53 is on the refuse list, yet the write passes because no line beginning with
    // "ATS51=" has been heard.
    EXPECT_EQ(Exchange("ATS53=5552345002\r"), "ATS53=5552345002\r\r\nOK\r\n");
    // The query does not match "ATS51=" either, so it neither sets the faults off nor is refused;
    // the register is still empty.
    EXPECT_EQ(Exchange("ATS51?\r"), "ATS51?\r\r\n\r\n\r\nOK\r\n");
    EXPECT_FALSE(router->HoldsOutput());
    EXPECT_EQ(Exchange("ATS51=5552345001\r"), "#ATS51=5552345001\r\r\nOK\r\n") << "the line named is the first faulty one";
    EXPECT_TRUE(router->HoldsOutput());
    // The simulated device gives up a held write: lift the hold to see the other faults.
    router->Options().outputHeld = false;
    // No "#" this time: the single garbage line was spent on the line that set the faults off.
    EXPECT_EQ(Exchange("ATS51?\r"), "ATS51?\r\r\nERROR\r\n");
    EXPECT_EQ(Exchange("ATS53=5552345002\r"), "ATS53=5552345002\r\r\nERROR\r\n");

    SimRouterOptions silent;
    silent.faultsFrom = "ATD";
    silent.silent = true;
    // Opens the port again, so router and device now belong to the second set of options.
    Open(silent);
    EXPECT_EQ(Exchange("ATI7\r"), "ATI7\r\r\nC7A1234\r\n\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATD18005550100;\r"), "");
    // The query answered two lines earlier gets nothing: silence lasts beyond the line that
    // started it.
    EXPECT_EQ(Exchange("ATI7\r"), "");
}

TEST_F(SimRouterFaultTest, PauseBetweenEchoAndResultSplitsTheReply)
{
    SimRouterOptions options;
    options.pauseBeforeResultMs = 800;
    Open(options);
    // The 800 ms pause outlasts the fixture's 500 ms read time-out, so Exchange returns with the
    // echo alone. The next ReadReply waits out the remaining 300 ms or so and gets the result.
    EXPECT_EQ(Exchange("ATI7\r"), "ATI7\r");
    EXPECT_EQ(ReadReply(), "\r\nC7A1234\r\n\r\nOK\r\n");
}

TEST_F(SimRouterFaultTest, RefusedRegisters)
{
    SimRouterOptions options;
    options.refuseWrite = {50};
    options.refuseRead = {51};
    Open(options);
    EXPECT_EQ(Exchange("ATS50=4\r"), "ATS50=4\r\r\nERROR\r\n");
    // The refused write left the old value: 2, not 4. Reading and writing are refused
    // independently, as register 51 shows the other way round.
    EXPECT_EQ(Exchange("ATS50?\r"), "ATS50?\r\r\n2\r\n\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATS51?\r"), "ATS51?\r\r\nERROR\r\n");
    EXPECT_EQ(Exchange("ATS51=5552345001\r"), "ATS51=5552345001\r\r\nOK\r\n");
}

TEST_F(SimRouterFaultTest, MalformedValuesForAGivenNumberOfQueries)
{
    SimRouterOptions options;
    // The second value is how many queries get the false reply. With 1 the second query already
    // sees the real value; with -1 the false one is still there.
    options.replies[74] = {"300", -1};
    options.replies[3] = {"12x", 1};
    options.replies[SimRegisterBank::kI7] = {"C7A12", 2};
    Open(options);
    EXPECT_EQ(Exchange("ATS74?\r"), "ATS74?\r\r\n300\r\n\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATS74?\r"), "ATS74?\r\r\n300\r\n\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATS3?\r"), "ATS3?\r\r\n12x\r\n\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATS3?\r"), "ATS3?\r\r\n13\r\n\r\nOK\r\n");
    // These two use up the count of 2; the third query must show the real value.
    Exchange("ATI7\r");
    Exchange("ATI7\r");
    EXPECT_EQ(Exchange("ATI7\r"), "ATI7\r\r\nC7A1234\r\n\r\nOK\r\n");
}

TEST_F(SimRouterFaultTest, NoConnect)
{
    SimRouterOptions options;
    options.noConnect = true;
    options.lineUpAfterMs = 0;
    Open(options);
    // Has to follow Open, which sets 500 ms. The longer time-out keeps Exchange from returning
    // with just the echo while the call is still being tried, and costs no real time on the
    // virtual clock.
    SetReadTimeout(30000);
    EXPECT_EQ(Exchange("ATD18005550100;\r"), "ATD18005550100;\r\r\nNO CARRIER\r\n");
}

TEST_F(SimRouterFaultTest, EscapeNotAnswered)
{
    SimRouterOptions options;
    options.ignoreEscape = true;
    options.lineUpAfterMs = 0;
    Open(options);
    SetReadTimeout(30000);
    // No semicolon after the number, unlike in NoConnect: by AT convention a semicolon returns the
    // modem to command mode, and the escape is only meaningful online.
    Exchange("ATD18005550100\r");
    SetReadTimeout(3000);
    EXPECT_EQ(Exchange("+++"), "+++") << "passed to the far end, which sends it back";
    EXPECT_EQ(router->CurrentMode(Now()), SimRouter::Mode::Online);
}

TEST_F(SimRouterFaultTest, HeldOutputMakesNoProgressAndLetsTimePass)
{
    SimRouterOptions options;
    options.outputHeld = true;
    Open(options);
    const int64_t before = Now();
    // Preset to a value Write cannot mean, so that the 0 below is known to come from the call.
    size_t written = 99;
    const uint8_t line[] = {'A', 'T', '\r'};
    // Calls the device directly because the fixture's Write insists that all bytes are taken. A
    // held write succeeds with 0 bytes and moves the clock, so a caller that retries until a
    // deadline gets there.
    EXPECT_TRUE(device->Write(line, sizeof line, written));
    EXPECT_EQ(written, 0u);
    EXPECT_GT(Now(), before);
    router->Options().outputHeld = false;
    // One echo and one OK: nothing of the held line was kept for later.
    EXPECT_EQ(Exchange("AT\r"), "AT\r\r\nOK\r\n");
}

TEST_F(SimRouterFaultTest, AnswersOnlyAtItsOwnSpeed)
{
    SimRouterOptions options;
    options.onlySpeed = 57600;
    Open(options);
    LineSettings settings;
    // Read first so that SetState changes the rate and leaves the other line settings as they
    // were.
    ASSERT_TRUE(device->GetState(settings));
    for (uint32_t rate : {115200u, 57600u}) {
        settings.baudRate = rate;
        ASSERT_TRUE(device->SetState(settings));
        EXPECT_EQ(Exchange("ATI\r"), rate == 57600 ? "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n" : "") << rate;
    }
    settings.baudRate = 12345;
    EXPECT_FALSE(device->SetState(settings));
}

TEST_F(SimRouterFaultTest, OrdinaryModemSaysOkToEverything)
{
    SimRouterOptions options;
    options.ordinaryModem = true;
    Open(options);
    EXPECT_EQ(Exchange("ATZ\r"), "ATZ\r\r\nOK\r\n");
    // OK without a value line, where the router would first send the register's content.
    EXPECT_EQ(Exchange("ATS42?\r"), "ATS42?\r\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATI\r"), "ATI\r\r\n56000 Data/Fax Modem V2.1\r\n\r\nOK\r\n");
}

TEST_F(SimRouterFaultTest, LineThatNeverComesUp)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    Open(options);
    Pass(3600 * 1000);
    EXPECT_EQ(Exchange("ATS42?\r"), "ATS42?\r\r\n0\r\n\r\nOK\r\n");
    // Takes effect at once: register 42 reads 1 with no further time passing.
    router->SetLineUpAt(Now());
    EXPECT_EQ(Exchange("ATS42?\r"), "ATS42?\r\r\n1\r\n\r\nOK\r\n");
}

TEST_F(SimRouterFaultTest, NoiseStrikesFromTheFaultsLineAndTheLogKeepsWhatWasHeard)
{
    SimRouterOptions options;
    options.faultsFrom = "ATS51=";
    options.noise.terms = {{SimNoiseKind::Dup, 1.0}};
    Open(options);
    EXPECT_EQ(Exchange("ATI7\r"), "ATI7\r\r\nC7A1234\r\n\r\nOK\r\n");
    // The line that sets the faults off is heard clean, the very next byte is not, though both
    // came in one write; the router's answers meet the noise from that line on.
    EXPECT_EQ(Exchange("ATS51=5552345001\rAT\r"), Doubled("ATS51=5552345001\r\r\nOK\r\nATT\r\r\nERROR\r\n"));
    EXPECT_EQ(router->Log().AllReceived(), "ATI7\rATS51=5552345001\rAATT\r\r");
    // One of the doubled As is missing from both the command and the echo, and the second CR adds
    // no command.
    EXPECT_EQ(router->Log().Commands(), (std::vector<std::string> {"ATI7", "ATS51=5552345001", "ATT"}));
}

TEST_F(SimRouterFaultTest, NoiseKeepsToItsDirection)
{
    const std::string line = "ATI\r";
    const std::string reply = "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n";
    for (SimNoiseDirection direction : {SimNoiseDirection::In, SimNoiseDirection::Out}) {
        SCOPED_TRACE(direction == SimNoiseDirection::In ? "in" : "out");
        SimRouterOptions options;
        options.noise.terms = {{SimNoiseKind::Flip, 1.0, direction}};
        Open(options);
        const std::string got = Exchange(line);
        // A new router is opened for each direction, so the log holds this pass's line alone.
        const std::string heard = router->Log().AllReceived();
        if (direction == SimNoiseDirection::In) {
            EXPECT_TRUE(OneBitApartEach(heard, line)) << testing::PrintToString(heard);
            EXPECT_EQ(got, "") << "a flipped CR ends no line";
        } else {
            EXPECT_EQ(heard, line);
            EXPECT_TRUE(OneBitApartEach(got, reply)) << testing::PrintToString(got);
        }
    }
}

TEST_F(SimRouterFaultTest, PauseOnTheLineHoldsBytesForASecondOfVirtualTime)
{
    struct Case {
        SimNoiseDirection direction;
        // Both totals carry the same 10 ms on top of the pauses: 3 x 1000 + 10 and 1 x 1000 + 10.
        int64_t firstReplyAfterMs;
        std::string firstRead;
    };
    // In: each of the three bytes holds the line a second more, and the router hears the line's
    // end three seconds late. Out: the reply's first byte comes a second after it was sent.
    for (const Case& c : {Case {SimNoiseDirection::In, 3010, "AT\r\r\nOK\r\n"}, Case {SimNoiseDirection::Out, 1010, "A"}}) {
        SimRouterOptions options;
        options.noise.terms = {{SimNoiseKind::Pause, 1.0, c.direction}};
        Open(options);
        // Must exceed the 3010 ms of the slower case, or the single Read below would come back
        // empty.
        SetReadTimeout(10000);
        const int64_t startMs = Now();
        Write("AT\r");
        uint8_t buffer[64];
        size_t got = 0;
        ASSERT_TRUE(device->Read(buffer, sizeof buffer, got));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), c.firstRead);
        EXPECT_EQ(Now() - startMs, c.firstReplyAfterMs);
        if (c.direction == SimNoiseDirection::In) {
            const std::vector<SimLog::Entry>& heard = router->Log().Entries();
            ASSERT_GE(heard.size(), 3u);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(heard[i].timeMs - startMs, int64_t(i + 1) * 1000) << "the log has it when it was heard";
        }
    }
}

} // namespace
