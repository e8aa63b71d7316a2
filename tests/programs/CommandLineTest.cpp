/*
 * Checks what CommandLine makes of its arguments and of a list of ports, separated by colons, that
 * is passed beside them. The Parse helper adds the program name and a start directory for relative
 * paths; the tests then read the fields, or the reason left in error when the line is refused. Two
 * tests create links and files on disk, because the result there depends on what exists.
 */
#include "programs/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// The arguments are taken by value, so the program name can be put in front without changing the
// caller's list. "/start" is filled in only if the test has not set a directory of its own. A null
// ports means that there is no list.
int Parse(std::vector<const char*> args, CommandLine& line, std::string& error,
          const char* ports = nullptr)
{
    args.insert(args.begin(), "corvane-wizard");
    if (line.startDirectory.empty())
        line.startDirectory = "/start";
    return line.Parse(static_cast<int>(args.size()), args.data(), ports, error);
}

TEST(CommandLineTest, ReadsEveryOption)
{
    CommandLine line;
    std::string error;
    // The list at the end comes first in the result: "/dev/pts/7::../pts/8" gives two ports, since
    // the empty part between the colons is dropped, and "../pts/8" seen from "/start" is "/pts/8".
    // "links/sim" has a slash and becomes a path, while "ttyUSB0" stays as written. The "-" of the
    // transcript is kept and not turned into a file.
    ASSERT_TRUE(Parse({"--port", "/dev/pts/3", "--port=ttyUSB0", "--port", "links/sim", "--no-system-ports",
                       "--headless", "--script", "s.script", "--transcript=-"},
                      line, error, "/dev/pts/7::../pts/8"))
        << error;
    // Paths are taken against the start directory; a bare name is a device under /dev.
    EXPECT_EQ(line.ports, (std::vector<std::string>{"/dev/pts/7", "/pts/8", "/dev/pts/3", "ttyUSB0",
                                                    "/start/links/sim"}));
    EXPECT_FALSE(line.systemPorts);
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.scriptPath, "/start/s.script");
    EXPECT_EQ(line.transcriptPath, "-");
    EXPECT_FALSE(line.demo);
}

TEST(CommandLineTest, QuickRepliesAreTheRunsChoiceOnlyWhenAskedFor)
{
    struct Case {
        std::vector<const char*> args;
        std::optional<bool> quick; // none: the setting decides
    };
    // --no-quick wins over whatever asks for quick replies, in either order: it beats a --demo
    // before it and a --quick after it.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--quick"}, true},
        {{"--no-quick"}, false},
        {{"--demo"}, true},
        {{"--demo", "--no-quick"}, false},
        {{"--no-quick", "--quick"}, false},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        ASSERT_TRUE(Parse(c.args, line, error)) << error;
        EXPECT_EQ(line.QuickReplies(), c.quick) << (c.args.empty() ? "no option" : c.args[0]);
    }
}

TEST(CommandLineTest, RejectsBadUsage)
{
    // The program follows each message with its one hint to --help; the message carries none.
    const std::vector<std::pair<std::vector<const char*>, std::string>> bad = {
        {{"--headless"}, "--headless needs --script FILE: without a window only a user script can drive the wizard"},
        {{"--headless", "--script", "s", "--screenshots", "d"}, "--screenshots needs the window: leave out --headless"},
        {{"--script"}, "option --script needs FILE"},
        {{"--port", ""}, ""},
        {{"--transcript="}, ""},
        {{"--demo=yes"}, "option --demo takes no value"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"extra"}, "unexpected argument 'extra'"},
    };
    for (const auto& [args, message] : bad) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(Parse(args, line, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        // An empty expectation leaves the wording open; that there is some message has been
        // checked above.
        if (!message.empty())
            EXPECT_EQ(error, message) << args[0];
        EXPECT_EQ(error.find("--help"), std::string::npos) << error;
    }
}

TEST(CommandLineTest, BareNameOfAFileInTheStartDirectoryIsThatFile)
{
    const std::string directory = testing::TempDir();
    const std::string link = "corvane-port-" + std::to_string(getpid());
    // The link makes the bare name exist in the start directory. It points to /dev/null, so a
    // result that followed the link would differ from the expected path.
    ASSERT_EQ(symlink("/dev/null", (directory + "/" + link).c_str()), 0);
    CommandLine line;
    line.startDirectory = directory;
    std::string error;
    ASSERT_TRUE(Parse({"--port", link.c_str(), "--transcript", "out/t.txt"}, line, error, link.c_str()));
    // TempDir may end in a slash, which would leave two in a row; lexically_normal tidies the text
    // without following the link.
    const std::string absolute = std::filesystem::path(directory + "/" + link).lexically_normal().string();
    // The same port came from the list and from the option, and both entries stay: repeated ports
    // are not merged here.
    EXPECT_EQ(line.ports, (std::vector<std::string>{absolute, absolute}));
    EXPECT_EQ(line.transcriptPath, std::filesystem::path(directory + "/out/t.txt").lexically_normal().string());
    unlink((directory + "/" + link).c_str());
}

TEST(CommandLineTest, TheTranscriptMayNotBeTheScript)
{
    const std::string directory = testing::TempDir();
    const std::string script = directory + "/corvane-script-" + std::to_string(getpid());
    const std::string link = script + "-link";
    { std::ofstream(script) << "click 1037\n"; }
    ASSERT_EQ(symlink(script.c_str(), link.c_str()), 0);
    // Three spellings of one file: its own path, a symbolic link to it, and a path with "/./" in
    // it. Comparing the texts alone would miss the last two.
    for (const std::string& transcript : {script, link, directory + "/./" + script.substr(directory.size() + 1)}) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(Parse({"--script", script.c_str(), "--transcript", transcript.c_str()}, line, error)) << transcript;
        // The message is built from transcriptPath, so that field is already filled in although
        // Parse fails.
        EXPECT_EQ(error, "--transcript " + line.transcriptPath + " is the script file itself; it would be overwritten");
    }
    CommandLine line;
    std::string error;
    // A transcript beside the script that does not exist yet is accepted.
    EXPECT_TRUE(Parse({"--script", script.c_str(), "--transcript", (script + ".txt").c_str()}, line, error)) << error;
    unlink(link.c_str());
    unlink(script.c_str());
}

TEST(CommandLineTest, HelpNeedsNothingElse)
{
    CommandLine line;
    std::string error;
    // --headless without a script is refused elsewhere in these tests; --help lifts that demand.
    EXPECT_TRUE(Parse({"--headless", "--help"}, line, error));
    EXPECT_TRUE(line.help);
}

}
