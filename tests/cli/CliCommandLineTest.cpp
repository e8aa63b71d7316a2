/*
 * Tests how command lines are parsed into CliOptions and what the usage text lists. A table runs
 * good and bad word lists through a helper that adds the program's name; a second test checks the
 * parsed values and the order of the ports, and a third the order of the help.
 */
#include "cli/CliCommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct UsageCase {
    std::vector<const char*> words; // after the program's name
    const char* error;              // "" for a good command line
};

// Passes null for the variable's ports, so the table cases get ports from their own words only.
// The array has no closing null pointer, unlike the one main receives, so the parser has to go by
// the count.
bool Parse(const std::vector<const char*>& words, CliOptions& options, std::string& error)
{
    std::vector<const char*> argv {"corvane"};
    argv.insert(argv.end(), words.begin(), words.end());
    return CliCommandLine::Parse(int(argv.size()), argv.data(), nullptr, options, error);
}

TEST(CliCommandLineTest, GoodUsageParsesAndBadUsageSaysWhy)
{
    const UsageCase cases[] = {
        {{"show"}, ""},
        {{"--port", "/dev/ttyUSB0", "save", "a.cfg", "--quiet"}, ""},
        {{"call", "--outside-line-prefix=9,", "5551234"}, ""},
        {{"configure", "--switch", "ni1", "--mode", "v120", "--test-call"}, ""},
        {{"configure", "--auto", "--timeout", "90"}, ""},
        {{"at", "ATI", "--", "-x"}, ""},
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"save"}, "save needs FILE"},
        {{"show", "extra"}, "show takes no arguments: 'extra' is one too many"},
        {{"--bogus", "show"}, "unknown option --bogus"},
        {{"show", "--port"}, "option --port needs a value"},
        {{"--json=1", "show"}, "option --json takes no value"},
        {{"--speed", "1234", "show"}, "option --speed '1234' is not a speed the search knows:"},
        {{"--jobs", "0", "show"}, "option --jobs '0' is not a number of ports (1 or more)"},
        {{"show", "--record", "r.ini"}, "--record is an option of register, not of show"},
        {{"register"}, "register needs --record FILE"},
        {{"configure"}, "configure needs either --auto or --switch NAME"},
        {{"configure", "--auto", "--switch", "3"}, "configure needs either --auto or --switch NAME"},
        {{"configure", "--switch", "ni1", "--timeout", "5"}, "--timeout goes with --auto only"},
        {{"configure", "--switch", "ni2"}, "option --switch 'ni2' is not a switch type:"},
        {{"configure", "--switch", "ni1", "--mode", "auto"}, "option --mode 'auto' is not one of mp, mp+, ppp, v120"},
        {{"configure", "--switch", "ni1", "--channel1", "yes"}, "option --channel1 'yes' is neither on nor off"},
    };
    for (const UsageCase& c : cases) {
        CliOptions options;
        std::string error;
        const bool parsed = Parse(c.words, options, error);
        const std::string expected = c.error;
        // An empty expected error stands for success. The empty word list needs its own label,
        // because front() on it would be undefined.
        EXPECT_EQ(parsed, expected.empty()) << (c.words.empty() ? "(none)" : c.words.front()) << ": " << error;
        // Compares only the beginning, so an entry such as the one for --speed 1234 can stop at
        // the colon and leave out the list that follows. For a good line this compares two empty
        // strings, and the check above decides.
        EXPECT_EQ(error.substr(0, expected.size()), expected);
    }
}

TEST(CliCommandLineTest, OptionsStandAnywhereAndTheVariablesPortsComeFirst)
{
    std::vector<const char*> argv {"corvane", "--port", "a", "configure", "--switch", "DMS-100 custom", "--port", "b",
        "--test-call", "555", "--mode", "mp+"};
    CliOptions options;
    std::string error;
    ASSERT_TRUE(CliCommandLine::Parse(int(argv.size()), argv.data(), "x:y", options, error)) << error;
    // The variable's "x:y" is split at the colon and goes first; a and b follow in the order
    // given, although one stands before the command and the other after it.
    EXPECT_EQ(options.ports, (std::vector<std::string> {"x", "y", "a", "b"}));
    EXPECT_TRUE(options.IsBench());
    EXPECT_EQ(options.configure.switchType, 4);
    // The value of --test-call is optional: here it takes the next word, while in the table above
    // it ends the line without one.
    EXPECT_EQ(options.configure.testNumber, "555");
    EXPECT_EQ(options.configure.mode, 4);
}

TEST(CliCommandLineTest, HelpListsEveryCommandAndOptionInOrder)
{
    const std::string usage = CliCommandLine::Usage();
    size_t at = 0;
    for (const char* line : {"  ports   ", "  at LINE...   ", "  --port PATH   ", "  --quick, --no-quick   ",
             "  --version   ", "call:       [--outside-line-prefix TEXT]", "register:   --record FILE"}) {
        const size_t found = usage.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        // The next search starts at this hit, so a line that is present but out of order is not
        // found.
        at = found;
    }
}

}
