/*
 * Turns argument lists into a CommandLine and checks the fields that come out, the lists that must
 * be refused with an error text, and the help case that lifts the demand for a script. The Parse
 * helper supplies the program name, so a test lists just what a user would type.
 */
#include "programs/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int Parse(std::vector<const char*> args, CommandLine& line, std::string& error,
          const char* ports = nullptr)
{
    // Goes in front because argv[0] is the program's name. args is a copy, so the caller's list
    // keeps its own args[0] for the failure text.
    args.insert(args.begin(), "corvane-wizard");
    return line.Parse(static_cast<int>(args.size()), args.data(), ports, error);
}

TEST(CommandLineTest, ReadsEveryOption)
{
    CommandLine line;
    std::string error;
    ASSERT_TRUE(Parse({"--port", "/dev/pts/3", "--port=ttyUSB0", "--no-system-ports", "--headless",
                       "--script", "s.script", "--transcript=-"},
                      line, error, "/dev/pts/7::/dev/pts/8"))
        << error;
    // The separate list comes first, split at colons, and "::" yields no empty port; the --port
    // values follow in the order given.
    EXPECT_EQ(line.ports, (std::vector<std::string>{"/dev/pts/7", "/dev/pts/8", "/dev/pts/3", "ttyUSB0"}));
    EXPECT_FALSE(line.systemPorts);
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.scriptPath, "s.script");
    EXPECT_EQ(line.transcriptPath, "-");
    EXPECT_FALSE(line.demo);
}

TEST(CommandLineTest, RejectsBadUsage)
{
    const std::vector<std::vector<const char*>> bad = {
        {"--headless"},                                  // no script to drive it
        {"--headless", "--script", "s", "--screenshots", "d"},
        {"--script"},                                    // value missing
        {"--port", ""},
        {"--demo=yes"},
        {"--frobnicate"},
        {"extra"},
    };
    for (const auto& args : bad) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(Parse(args, line, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(CommandLineTest, HelpNeedsNothingElse)
{
    CommandLine line;
    std::string error;
    EXPECT_TRUE(Parse({"--headless", "--help"}, line, error));
    EXPECT_TRUE(line.help);
}

}
