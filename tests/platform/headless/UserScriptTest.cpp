/*
 * Checks the reader of user scripts, which turns each line of text into a step with a verb, a
 * control, a text, a key or a time-out. The tests go from well-formed lines, through lines that
 * must be refused with their number, to where the text comes from: a path or standard input. Both
 * sources are held to the same size limit, so that odd files end in an error message and not in a
 * hang or exhausted memory.
 */
#include "platform/headless/UserScript.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(UserScriptTest, ParsesEveryActionWithItsArguments)
{
    UserScript script;
    ASSERT_TRUE(script.Parse("# a comment line\n"
                             "\n"
                             "click 1063   # Start\n"
                             "click \"Exit\"\n"
                             "type 1001 \"555 \\\"12\\\"\\n\\x41\\101\"\n"
                             "leave \"Number\"\n"
                             "select 1010 \"NI1\"\n"
                             "answer \"OK\"\n"
                             "file \"/tmp/a b.cfg\"\n"
                             "file cancel\n"
                             "expect-page \"Welcome # not a comment\"\n"
                             "expect-message \"Unable\"\n"
                             "expect-text 1037 \"Title\"\n"
                             "expect-enabled 1040\n"
                             "expect-disabled 1040\n"
                             "expect-checked 1050\n"
                             "expect-unchecked \"Port 1\"\n"
                             "wait-until-enabled 1040\n"
                             "wait-until-enabled 1040 2.5\n"
                             "wait-for-message\n"
                             "wait-for-message 30\n"
                             "wait-for-message \"Router\" 5\n"
                             "wait-for-window \"Waiting for Reboot\"\n"
                             "wait 3\n"
                             "about\n"
                             "press Shift+Tab\n"
                             "close\n"))
        << script.ErrorLine() << ": " << script.Error();
    const auto& steps = script.Steps();
    ASSERT_EQ(steps.size(), 25u);

    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].verb, ScriptVerb::Click);
    EXPECT_TRUE(steps[0].control.byId);
    EXPECT_EQ(steps[0].control.id, 1063);
    // The source text is kept without the trailing comment and the blanks before it.
    EXPECT_EQ(steps[0].source, "click 1063");

    EXPECT_FALSE(steps[1].control.byId);
    EXPECT_EQ(steps[1].control.text, "Exit");

    EXPECT_EQ(steps[2].verb, ScriptVerb::Type);
    // \x41 is hexadecimal and \101 octal, both 65, the letter A; \" and \n are resolved as well.
    EXPECT_EQ(steps[2].text, "555 \"12\"\nAA");

    EXPECT_EQ(steps[6].verb, ScriptVerb::File);
    EXPECT_EQ(steps[6].text, "/tmp/a b.cfg");
    EXPECT_EQ(steps[7].verb, ScriptVerb::FileCancel);
    // A # inside quotes belongs to the text and starts no comment.
    EXPECT_EQ(steps[8].text, "Welcome # not a comment");

    EXPECT_EQ(steps[15].timeoutMs, UserScript::kDefaultWaitMs);
    // Seconds in the script become milliseconds, fractions included: 2.5 gives 2500.
    EXPECT_EQ(steps[16].timeoutMs, 2500);
    EXPECT_FALSE(steps[17].hasText);
    EXPECT_EQ(steps[17].timeoutMs, UserScript::kDefaultWaitMs);
    // Quotes tell the two optional arguments apart: a bare 30 is the time-out, while "Router" is
    // the text to wait for.
    EXPECT_FALSE(steps[18].hasText);
    EXPECT_EQ(steps[18].timeoutMs, 30000);
    EXPECT_TRUE(steps[19].hasText);
    EXPECT_EQ(steps[19].text, "Router");
    EXPECT_EQ(steps[19].timeoutMs, 5000);
    EXPECT_EQ(steps[20].verb, ScriptVerb::WaitForWindow);
    EXPECT_EQ(steps[20].timeoutMs, UserScript::kDefaultWaitMs);
    EXPECT_EQ(steps[21].verb, ScriptVerb::Wait);
    EXPECT_EQ(steps[21].timeoutMs, 3000);
    EXPECT_EQ(steps[22].verb, ScriptVerb::About);
    EXPECT_EQ(steps[23].verb, ScriptVerb::Press);
    EXPECT_EQ(steps[23].key, Key::ShiftTab);
    EXPECT_EQ(steps[24].verb, ScriptVerb::Close);
}

// Every key the usage names parses, and the error for another one lists them.
TEST(UserScriptTest, PressTakesTheNamedKeysOnly)
{
    // Goes through the table itself, so a key added there is tested without a change here.
    for (const KeyName& name : kKeyNames) {
        UserScript script;
        // Must be an ASSERT, since the next line reads step 0, which a failed parse need not have
        // left.
        ASSERT_TRUE(script.Parse(std::string("press ") + name.name + "\n")) << name.name;
        EXPECT_EQ(script.Steps()[0].key, name.key);
    }
    UserScript script;
    // Also fixes the order in which the error lists the keys.
    EXPECT_FALSE(script.Parse("press Return\n"));
    EXPECT_EQ(script.Error(), "expected: press KEY, KEY one of Enter, Escape, Tab, Shift+Tab, Space, Up, Down, Left or Right");
}

TEST(UserScriptTest, RejectsMalformedLinesNamingTheLine)
{
    // Each entry breaks one rule of the syntax. Arguments are strict both ways: a caption must be
    // in quotes, while a verb or a key must not be.
    const char* const badLines[] = {
        "push 1040",                  // unknown action
        "press 1040",                 // not a key
        "press \"Enter\"",            // a key is a word, not a text
        "press enter",                // key names as written
        "close 1062",
        "click",                      // missing control
        "click 1040 1041",            // too many arguments
        "click Exit",                 // a text must be quoted
        "type 1001",                  // missing text
        "type 1001 555",              // text not quoted
        "answer OK",                  // button not quoted
        "expect-page \"unterminated", // no closing quote
        "expect-page \"bad \\q\"",    // unknown escape
        "wait",                       // missing seconds
        "wait soon",                  // not a number
        "wait-until-enabled 1040 x",  // bad time-out
        "wait-for-message \"a\" \"b\"",
        "file other",
        "about 1",
        "\"click\" 1040",
    };
    for (const char* bad : badLines) {
        UserScript script;
        // The bad line comes third, after a good line and a comment, and another good line
        // follows. ErrorLine must therefore count comments and stop at the first bad line.
        EXPECT_FALSE(script.Parse(std::string("click 1063\n# fine\n") + bad + "\nclick 1062\n"))
            << bad;
        EXPECT_EQ(script.ErrorLine(), 3) << bad;
        EXPECT_FALSE(script.Error().empty()) << bad;
    }
}

TEST(UserScriptTest, MissingFileIsAnError)
{
    UserScript script;
    EXPECT_FALSE(script.Load("/nonexistent/script.txt"));
    // Only the path is looked for, not the whole wording.
    EXPECT_NE(script.Error().find("/nonexistent/script.txt"), std::string::npos);
}

// Puts a file in the place of standard input for one Load("-").
int LoadFromStandardInput(UserScript& script, const std::string& file)
{
    // Keeps the real standard input open under another number, because dup2 below closes
    // descriptor 0 before reusing it.
    int saved = dup(STDIN_FILENO);
    int fd = open(file.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << file;
    dup2(fd, STDIN_FILENO);
    // Descriptor 0 now refers to the same open file, so this one is no longer needed.
    close(fd);
    int loaded = script.Load("-");
    // Put back before returning, whether or not the load succeeded, so later tests find the
    // standard input they started with.
    dup2(saved, STDIN_FILENO);
    close(saved);
    return loaded;
}

TEST(UserScriptTest, OnlyARegularFileOfSensibleSizeIsRead)
{
    TempDirectory dir;
    const std::string fifo = dir.File("script.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.File("huge.txt");
    WriteWholeFile(huge, "");
    // Makes the file one byte larger than the limit without writing its contents. The cast comes
    // before the addition, so the sum is done in off_t.
    ASSERT_EQ(truncate(huge.c_str(), off_t(UserScript::kMaxBytes) + 1), 0);
    const std::pair<std::string, std::string> cases[] = {
        {dir.Path(), "Is a directory"},
        {fifo, "Is a FIFO (named pipe), not a regular file"}, // once waited for a writer for ever
        {"/dev/zero", "Is a device, not a regular file"},     // once ended in bad_alloc
        {huge, "larger than " + std::to_string(UserScript::kMaxBytes) + " bytes"},
    };
    for (const auto& [path, why] : cases) {
        UserScript script;
        EXPECT_FALSE(script.Load(path));
        // 0 means the error belongs to the file as a whole and not to a line.
        EXPECT_EQ(script.ErrorLine(), 0);
        EXPECT_EQ(script.Error(), "cannot read " + path + ": " + why);
    }

    UserScript script;
    // The quoted text alone has the longest length a line may have, so the verb, the number and
    // the quotes take the line over the limit. The short line before it shows that the length is
    // counted for each line.
    EXPECT_FALSE(script.Parse("click 1037\ntype 1001 \"" + std::string(UserScript::kMaxLineLength, 'x') + "\"\n"));
    EXPECT_EQ(script.ErrorLine(), 2);
    EXPECT_EQ(script.Error(), "line longer than " + std::to_string(UserScript::kMaxLineLength) + " characters");
}

TEST(UserScriptTest, DashReadsStandardInputBoundedTheSameWay)
{
    TempDirectory dir;
    WriteWholeFile(dir.File("s.txt"), "click 1037\nwait 1\n");
    UserScript script;
    // "click 1037" and "wait 1" give the two steps checked below.
    ASSERT_TRUE(LoadFromStandardInput(script, dir.File("s.txt")));
    EXPECT_EQ(script.Steps().size(), 2u);
    // The same object is loaded again after a success, so the new error must show. Given by its
    // path, /dev/zero is refused as a device; through standard input it is read until the size
    // limit stops it.
    EXPECT_FALSE(LoadFromStandardInput(script, "/dev/zero"));
    EXPECT_EQ(script.Error(),
              "cannot read standard input: larger than " + std::to_string(UserScript::kMaxBytes) + " bytes");
}

} // namespace
