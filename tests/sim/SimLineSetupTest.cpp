/*
 * Checks how the simulated router finds out about its ISDN line: it watches status register S42
 * climb, or stop, as simulated time passes. The numbers, SPIDs and switch type are written to S50
 * to S54 first, then the clock is moved on and the same registers are read back, since the
 * detection writes its findings there. A table runs the matching and mismatching pairs of line and
 * switch type through one test. The tests after it cover single departures such as a missing
 * number, a wrong SPID or a late line.
 */
#include "SimTestFixture.h"

#include "sim/SimLineSetup.h"

namespace {

// What the detection sees through S42, S50, S52 and S54 after the numbers have been written, the
// SPIDs cleared and a switch type set, with the default times (stage 2 after 4 s, stage 3 after
// 5 s, stage 4 3 s later).
struct StageCase {
    const char* name;
    SimSwitch line;
    // 4 asks for automatic detection; 0 to 3 name a type.
    int setting; // raw S50
    int statusAt1s, statusAt6s, statusAt9s;
    // Until the detection has found something, S50 reads back as it was written. After an
    // automatic detection it holds the type found, so "4" turns into "2" on the Ni1 line.
    const char* switchAt1s;
    const char* switchAt9s;
    const char* spid1; // at 9 s, for the default number 5552345001
};

using enum SimSwitch;
// A type that fits the line climbs through 1, 3 and 4, one that does not stays at 1, and a
// point-to-point line ends at 2 without SPIDs.
const StageCase kStageCases[] = {
    {"Ni1", Ni1, 2, 1, 3, 4, "2", "2", "55523450010101"},
    {"Ess5", Ess5, 1, 1, 3, 4, "1", "1", "0123450010"},
    {"Dms100", Dms100, 3, 1, 3, 4, "3", "3", "555234500100"},
    {"AutoOnNi1", Ni1, 4, 1, 3, 4, "4", "2", "55523450010101"},
    // Auto-SPID is a national ISDN service: a 5ESS custom line needs its own type set.
    {"AutoOnEss5", Ess5, 4, 1, 1, 1, "4", "4", ""},
    {"AutoOnDms100", Dms100, 4, 1, 3, 4, "4", "3", "555234500100"},
    {"WrongGuessOnNi1", Ni1, 1, 1, 1, 1, "1", "1", ""},
    {"PointToPointGuessOnEss5", Ess5, 0, 1, 1, 1, "0", "0", ""},
    {"PointToPoint", PointToPoint, 0, 1, 2, 2, "0", "0", ""},
    {"AutoOnPointToPoint", PointToPoint, 4, 1, 1, 1, "4", "4", ""},
    {"Ess5GuessOnPointToPoint", PointToPoint, 1, 1, 1, 1, "1", "1", ""},
};

class SimIsdnStagesTest : public SimFixture, public ::testing::WithParamInterface<StageCase> {
protected:
    // A router on a line that is up from the start.
    SimRouterOptions OpenLineUp(SimRouterOptions options = {})
    {
        // Overrides what the caller asked for. The options are handed back so that tests can read
        // the line's default numbers and switch from them.
        options.lineUpAfterMs = 0;
        Open(options);
        return options;
    }

    void Configure(const std::string& number1, const std::string& number2, int setting)
    {
        Exchange("ATS51=" + number1 + "\r");
        Exchange("ATS53=" + number2 + "\r");
        Exchange("ATS52=\r");
        Exchange("ATS54=\r");
        // The switch type goes last because writing it starts the detection over, which then works
        // with the numbers and the cleared SPIDs already in place.
        Exchange("ATS50=" + std::to_string(setting) + "\r");
    }
};

TEST_P(SimIsdnStagesTest, DetectionSeesTheStages)
{
    const StageCase& c = GetParam();
    SimRouterOptions options;
    options.lineSwitch = c.line;
    options = OpenLineUp(options);
    Configure(options.lineNumber1, options.lineNumber2, c.setting);
    const int64_t configured = Now();

    // The times are absolute, counted from the end of the configuration, so time spent in one
    // check does not shift the next. Stage 3 comes at 5 s and stage 4 at 8 s; looking at 6 s and 9
    // s leaves a second after each.
    clock.AdvanceTo(configured + 1000);
    EXPECT_EQ(Register(42), std::to_string(c.statusAt1s));
    EXPECT_EQ(Register(50), c.switchAt1s);
    clock.AdvanceTo(configured + 6000);
    EXPECT_EQ(Register(42), std::to_string(c.statusAt6s));
    EXPECT_EQ(Register(52), "") << "SPIDs come only at stage 4";
    clock.AdvanceTo(configured + 9000);
    EXPECT_EQ(Exchange("ATS42?\r"), "ATS42?\r\r\n" + std::to_string(c.statusAt9s) + "\r\n\r\nOK\r\n");
    EXPECT_EQ(Register(50), c.switchAt9s);
    EXPECT_EQ(Register(52), c.spid1);
    // The second channel is expected to get a SPID exactly where the table has one for the first.
    EXPECT_EQ(Register(54), *c.spid1 ? SimLineSetup::SpidFor(c.line, options.lineNumber2) : "");
}

INSTANTIATE_TEST_SUITE_P(Switches, SimIsdnStagesTest, ::testing::ValuesIn(kStageCases),
    [](const auto& info) { return std::string(info.param.name); });

// Borrows the helpers under a suite name of its own. Its tests are plain `TEST_F`, so they must
// not call `GetParam()`, which has no value there.
class SimLineSetupTest : public SimIsdnStagesTest {};

TEST_F(SimLineSetupTest, DisabledChannelGetsNoSpid)
{
    const SimRouterOptions options = OpenLineUp();
    Configure(options.lineNumber1, "", 4);
    Pass(9000);
    EXPECT_EQ(Register(42), "4");
    EXPECT_EQ(Register(52), SimLineSetup::SpidFor(options.lineSwitch, options.lineNumber1));
    EXPECT_EQ(Register(54), "");
}

// Unlike an empty second number, which still lets S42 reach 4, a number the line does not know
// stops it at 3, although the first channel has its SPID.
TEST_F(SimLineSetupTest, NumberTheLineDoesNotHaveGetsNoSpid)
{
    const SimRouterOptions options = OpenLineUp();
    Configure(options.lineNumber1, "5559999999", 2);
    Pass(9000);
    EXPECT_EQ(Register(42), "3");
    EXPECT_EQ(Register(52), SimLineSetup::SpidFor(options.lineSwitch, options.lineNumber1));
    EXPECT_EQ(Register(54), "");
}

TEST_F(SimLineSetupTest, WrongSpidIsRefused)
{
    const SimRouterOptions options = OpenLineUp();
    Configure(options.lineNumber1, "", 2);
    // Has to come after `Configure`, which clears S52, and before time passes.
    Exchange("ATS52=1234\r");
    Pass(9000);
    EXPECT_EQ(Register(42), "1");
}

TEST_F(SimLineSetupTest, ConfiguredRouterIsFullyUpOnceTheLineIs)
{
    SimRouterOptions options;
    options.lineUpAfterMs = 2000;
    Open(options);
    // Set directly rather than by commands, as if the router had been configured before it was
    // switched on.
    router->SetRegister(51, options.lineNumber1, Now());
    router->SetRegister(52, SimLineSetup::SpidFor(options.lineSwitch, options.lineNumber1), Now());
    EXPECT_EQ(Register(42), "0");
    Pass(1999);
    EXPECT_EQ(Register(42), "0");
    Pass(1);
    EXPECT_EQ(Register(42), "1");
    // Stage 4 is due 5 s + 3 s = 8 s after the line came up at 2000, not after the start.
    Pass(8000);
    EXPECT_EQ(Register(42), "4");
}

TEST_F(SimLineSetupTest, RewritingTheSwitchTypeStartsOver)
{
    const SimRouterOptions options = OpenLineUp();
    Configure(options.lineNumber1, options.lineNumber2, 1);
    Pass(60000);
    EXPECT_EQ(Register(42), "1");
    // The minute spent on the wrong type counts for nothing: the stages are timed from this write,
    // so S42 is still 1 after 4 s and reaches 3 once 5 s have passed.
    Exchange("ATS50=2\r");
    Pass(4000);
    EXPECT_EQ(Register(42), "1");
    Pass(1500);
    EXPECT_EQ(Register(42), "3");
}

} // namespace
