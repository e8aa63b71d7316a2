/*
 * Checks how SimCommandLine turns option texts into the settings of the simulator. Faults and the
 * behaviour of the line end up in router, a SimRouterOptions, while matters of the run, such as
 * the exit time or the link path, are fields of the command line itself. Good lines are checked
 * field by field, and bad ones by a piece of the error message. Times are given in seconds and
 * kept in milliseconds.
 */
#include "programs/SimCommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts the program name in front, as the system would, so the tests list nothing but the options.
bool Parse(std::vector<const char*> args, SimCommandLine& commandLine, std::string& error)
{
    args.insert(args.begin(), "corvane-sim");
    return commandLine.Parse(int(args.size()), args.data(), error);
}

TEST(SimCommandLineTest, EveryFaultReachesTheRouterOptions)
{
    SimCommandLine c;
    std::string error;
    // The doubled backslashes reach the parser as a backslash and a letter, so decoding the
    // escapes is its work and not that of the C++ compiler.
    ASSERT_TRUE(Parse({"--silent", "--garbage", "\\r\\nOK\\x21", "--garbage-lines", "2",
                          "--pause-before-result", "0.7", "--refuse-write", "S50", "--refuse-read", "i7",
                          "--reply", "S74=300", "--reply", "S3=12x@1", "--line-never-up", "--no-connect",
                          "--ignore-escape", "--output-held", "--only-speed", "57600", "--ordinary-modem",
                          "--refuse-hangup", "--refuse-save", "--nak-block", "3", "--nak-times", "2", "--cancel-after-block", "5", "--no-eot-ack",
                          "--drop-call-after", "1.5", "--reboot-after-block", "4", "--faults-from", "AT\\x1b["},
        c, error))
        << error;
    const SimRouterOptions& r = c.router;
    EXPECT_TRUE(r.silent);
    // \x21 is the code of the exclamation mark, so the text ends in "OK!".
    EXPECT_EQ(r.garbageBeforeEcho, "\r\nOK!");
    EXPECT_EQ(r.garbageLines, 2);
    EXPECT_EQ(r.pauseBeforeResultMs, 700);
    EXPECT_EQ(r.refuseWrite, std::set<int> {50});
    // S50 is kept as plain 50 but i7 as 113, so both notations share one set of numbers.
    EXPECT_EQ(r.refuseRead, std::set<int> {113});
    EXPECT_EQ(r.replies.at(74).text, "300");
    // Without an @ part the count stays at -1; "S3=12x@1" is split into the text "12x" and the
    // count 1. The text is taken as it stands: "12x" is no number, and 300 is a value that --set
    // refuses for S74.
    EXPECT_EQ(r.replies.at(74).times, -1);
    EXPECT_EQ(r.replies.at(3).text, "12x");
    EXPECT_EQ(r.replies.at(3).times, 1);
    // There is no separate flag for this: a special value goes into the field that --line-up-after
    // fills with a time.
    EXPECT_EQ(r.lineUpAfterMs, SimRouterOptions::kNever);
    EXPECT_TRUE(r.noConnect && r.ignoreEscape && r.outputHeld && r.ordinaryModem);
    EXPECT_TRUE(r.refuseHangup && r.refuseSave);
    EXPECT_EQ(r.onlySpeed, 57600u);
    EXPECT_EQ(r.xmodem.nakBlock, 3);
    EXPECT_EQ(r.xmodem.nakBlockTimes, 2);
    EXPECT_EQ(r.xmodem.cancelAfterBlock, 5);
    // --no-eot-ack is stored as a zero in this field, not as a flag.
    EXPECT_EQ(r.xmodem.eotAckOn, 0);
    EXPECT_EQ(r.dropCallAfterMs, 1500);
    EXPECT_EQ(r.rebootAfterBlock, 4);
    EXPECT_EQ(r.faultsFrom, "AT\x1b[");
}

TEST(SimCommandLineTest, LineAndRunOptions)
{
    SimCommandLine c;
    std::string error;
    ASSERT_TRUE(Parse({"--switch", "dms100", "--line-up-after", "1.5", "--set", "S51=5552345001",
                          "--serial", "ABC1234", "--exit-after", "3", "--link", "/tmp/x", "--pace"},
        c, error))
        << error;
    EXPECT_EQ(c.router.lineSwitch, SimSwitch::Dms100);
    EXPECT_EQ(c.router.lineUpAfterMs, 1500);
    EXPECT_EQ(c.router.serialNumber, "ABC1234");
    ASSERT_EQ(c.registerValues.size(), 1u);
    // The value stays text. As a number 5552345001 would not fit into 32 bits.
    EXPECT_EQ(c.registerValues[0], (std::pair<int, std::string> {51, "5552345001"}));
    EXPECT_EQ(c.exitAfterMs, 3000);
    EXPECT_EQ(c.linkPath, "/tmp/x");
    EXPECT_TRUE(c.router.pace);
}

TEST(SimCommandLineTest, NoiseTermsAndSeed)
{
    SimCommandLine c;
    std::string error;
    // Commas separate the terms of one option, and a second --noise adds to the first: three terms
    // and two give the five expected below, in the order written. A term without a direction
    // applies to both.
    ASSERT_TRUE(Parse({"--noise", "flip:0.001:in,drop:1e-3,dup:1:out", "--noise", "insert:.5:both,pause:0",
                          "--noise-seed", "18446744073709551615", "--registers-at-exit", "regs.txt"},
        c, error))
        << error;
    struct Expected {
        SimNoiseKind kind;
        double rate;
        SimNoiseDirection direction;
    };
    // "1e-3" and ".5" are valid ways to write a rate, and the limits 0 and 1 themselves are
    // allowed.
    const Expected expected[] = {
        {SimNoiseKind::Flip, 0.001, SimNoiseDirection::In}, {SimNoiseKind::Drop, 0.001, SimNoiseDirection::Both},
        {SimNoiseKind::Dup, 1, SimNoiseDirection::Out}, {SimNoiseKind::Insert, 0.5, SimNoiseDirection::Both},
        {SimNoiseKind::Pause, 0, SimNoiseDirection::Both},
    };
    const std::vector<SimNoiseTerm>& terms = c.router.noise.terms;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(terms.size(), std::size(expected));
    for (size_t i = 0; i < terms.size(); ++i) {
        EXPECT_EQ(terms[i].kind, expected[i].kind) << i;
        EXPECT_DOUBLE_EQ(terms[i].rate, expected[i].rate) << i;
        EXPECT_EQ(terms[i].direction, expected[i].direction) << i;
    }
    // This is the largest value of 64 bits without a sign; the list of bad options below has the
    // next higher one, which must be refused and not wrap round to 0.
    EXPECT_EQ(c.noiseSeed, 18446744073709551615ull);
    EXPECT_EQ(c.registersPath, "regs.txt");

    // A seed that was not given stays empty, which keeps it apart from a seed of 0.
    SimCommandLine unseeded;
    ASSERT_TRUE(Parse({"--noise", "flip:0.1"}, unseeded, error)) << error;
    EXPECT_FALSE(unseeded.noiseSeed.has_value()) << "the run picks the seed";
}

TEST(SimCommandLineTest, BadOptionsAreNamed)
{
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // What counts as a number depends on the option: "1e3" is refused as seconds, although a noise
    // rate may have an exponent. Signs, leading blanks and hexadecimal are refused in both. For
    // --set the value is checked against the register, and a serial number such as "C7A123" fails
    // because it has six characters and not seven.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--exit-after"}, "option --exit-after needs SECONDS"},
        {{"--exit-after", "soon"}, "'soon' is not a number of seconds"},
        {{"--exit-after", "1e3"}, "'1e3' is not a number of seconds"},
        {{"--exit-after", "-1"}, "'-1' is not a number of seconds"},
        {{"--garbage-lines", " 2"}, "' 2' is not a count"},
        {{"--only-speed", "0x100"}, "is not a line speed"},
        {{"--pace=1"}, "option --pace takes no value"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--switch", "4ess"}, "is not one of ptp, 5ess, ni1, dms100"},
        {{"--serial", "C7A123"}, "is not 7 characters long"},
        {{"--set", "S74=300"}, "is not a value that register takes"},
        {{"--set", "S42=1"}, "is not a value that register takes"},
        {{"--refuse-write", "S111"}, "is not a register"},
        {{"--garbage", "\\q"}, "has a bad escape"},
        // Signs, blanks and hexadecimal once passed as numbers and escapes.
        {{"--garbage", "\\x-1"}, "has a bad escape"},
        {{"--garbage", "\\x 4"}, "has a bad escape"},
        {{"--exit-after", "0x1"}, "'0x1' is not a number of seconds"},
        {{"--exit-after", " 0.1"}, "' 0.1' is not a number of seconds"},
        {{"--number1", "555-1234"}, "is not a number of digits"},
        {{"--noise", "flip"}, "'flip' has a bad term 'flip': it is not KIND:RATE or KIND:RATE:DIR"},
        {{"--noise", "zap:0.1"}, "the kind 'zap' is not one of flip, drop, dup, insert, pause"},
        {{"--noise", "flip:0.1:up"}, "the direction 'up' is not one of in, out, both"},
        {{"--noise", "flip:0.1:in:out"}, "it is not KIND:RATE or KIND:RATE:DIR"},
        {{"--noise", "drop:0.1,"}, "'drop:0.1,' has an empty term"},
        {{"--noise", "drop:0.1,dup:2"}, "has a bad term 'dup:2': the rate '2' is not a chance from 0 to 1"},
        {{"--noise", "drop:-0.1"}, "the rate '-0.1' is not a chance"},
        {{"--noise", "drop:1e-"}, "the rate '1e-' is not a chance"},
        {{"--noise", "drop:0x1"}, "the rate '0x1' is not a chance"},
        {{"--noise", "drop:nan"}, "the rate 'nan' is not a chance"},
        {{"--noise", "drop: 0.1"}, "the rate ' 0.1' is not a chance"},
        {{"--noise-seed", "-1"}, "'-1' is not a number from 0 to 18446744073709551615"},
        {{"--noise-seed", "18446744073709551616"}, "is not a number from 0 to"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that nothing set by one bad line can affect the next.
        SimCommandLine commandLine;
        std::string error;
        EXPECT_FALSE(Parse(c.args, commandLine, error)) << c.args[0];
        // The expected text may stand anywhere in the message, so some cases give just the part
        // that tells the error apart.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
