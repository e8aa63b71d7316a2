/*
 * Checks how settings are found, read and complained about, using real files in a temporary
 * directory. Settings are built either from program facts, which give the list of files to look
 * in, or directly from a list of paths. Values are then asked for by section and key, and Check
 * tells in words what could not be read or understood. Environment changes are undone when a test
 * ends.
 */
#include "platform/files/Settings.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; a string literal does.
    ScopedEnv(const char* name, const std::string& value) : name(name)
    {
        const char* old = getenv(name);
        hadOld = old != nullptr;
        // Copied before setenv, which may invalidate the text getenv returned.
        if (old)
            oldValue = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset must be removed again, since set but empty is a different
        // state.
        if (hadOld)
            setenv(name, oldValue.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool hadOld = false;
    std::string oldValue;
};

ProgramFacts Facts(const std::string& settingsDirectory)
{
    ProgramFacts facts;
    facts.folderName = "product";
    facts.settingsDirectory = settingsDirectory;
    return facts;
}

TEST(Settings, ChosenFileIsTheOnlyOneRead)
{
    TempDirectory dir;
    WriteWholeFile(dir.File("only.ini"), "[Registration]\nHost = corvane-reg \n[System]\nModemSetup=\n");
    const Settings settings = Settings::ForProgram(Facts(dir.Path()), dir.File("only.ini"));
    EXPECT_EQ(settings.Files(), std::vector<std::string>{dir.File("only.ini")});
    // Section and key match whatever their case, and the blanks around the value are dropped.
    EXPECT_EQ(settings.Get("registration", "host"), "corvane-reg");
    EXPECT_EQ(settings.Where("registration", "host"), dir.File("only.ini") + ":2");
    EXPECT_EQ(settings.Get("System", "ModemSetup"), "");
    EXPECT_EQ(settings.Get("Test", "DefaultTestNumber"), "");
    // Get gives "" for an empty key and for an absent one; Where is "" for a key that no file
    // sets.
    EXPECT_EQ(settings.Where("Test", "DefaultTestNumber"), "");
}

TEST(Settings, UserFileOverridesTheInstalledDefaultsKeyByKey)
{
    TempDirectory dir;
    // Must be set before ForProgram, which derives the user file's path from it.
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path());
    const Settings settings = Settings::ForProgram(Facts(dir.File("etc")), "");
    ASSERT_EQ(settings.Files().size(), 2u);
    EXPECT_EQ(settings.Files()[1], dir.File("product/settings.ini"));

    ASSERT_EQ(mkdir(dir.File("product").c_str(), 0700), 0);
    // Written after the Settings object was built, so Get must not depend on what the files held
    // at that time.
    WriteWholeFile(settings.Files()[1], "[Test]\nDefaultTestNumber=5551234\n");
    EXPECT_EQ(settings.Get("Test", "DefaultTestNumber"), "5551234");
    // Missing defaults and a user file without a key are nothing to tell.
    std::string problem;
    EXPECT_TRUE(settings.Check(problem)) << problem;
}

TEST(Settings, AFileThatCannotBeReadIsPassedOverAndTold)
{
    TempDirectory dir;
    const std::string fifo = dir.File("pipe.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.Path(), dir.File("missing.ini")}) {
        // With true even a missing file is a problem, unlike the missing defaults in the test
        // above.
        const Settings settings({path}, true);
        EXPECT_EQ(settings.Get("Test", "DefaultTestNumber"), ""); // once hung or aborted
        std::string problem;
        EXPECT_FALSE(settings.Check(problem));
        EXPECT_EQ(problem.rfind("cannot read the settings file " + path + ": ", 0), 0u) << problem;
    }
    std::string problem;
    Settings({fifo}, true).Check(problem);
    EXPECT_EQ(problem, "cannot read the settings file " + fifo + ": Is a FIFO (named pipe), not a regular file");
    // Reuses the string, so Check must replace the old text, not append to it.
    Settings({dir.File("missing.ini")}, true).Check(problem);
    EXPECT_EQ(problem, "cannot read the settings file " + dir.File("missing.ini") + ": No such file or directory");
}

// A line that reading passes over is told with its file and line; the lines reading takes
// (values in quotes, comments, blank lines, a key with an empty value, CR LF) are not.
TEST(Settings, MalformedLinesAreToldWithFileAndLine)
{
    TempDirectory dir;
    const std::string path = dir.File("settings.ini");
    struct Case {
        std::string text;
        std::string problem; // after "PATH:"; "" when the file is fine
    };
    const Case cases[] = {
        {"; comment\r\n# comment\r\n\r\n[Test]\r\nDefaultTestNumber=\r\nHost = \" x \"\r\n", ""},
        {"[Test]\r\nDefaultTestNumber=1\r\n[Link\r\n", "3: \"[Link\" is not a section: it has no \"]\""},
        {"[\n", "1: \"[\" is not a section: it has no \"]\""},
        {"[Test]\n  DefaultTestNumber  \n", "2: \"DefaultTestNumber\" is not a setting: it has no \"=\""},
    };
    for (const Case& c : cases) {
        WriteWholeFile(path, c.text);
        std::string problem;
        EXPECT_EQ(Settings({path}).Check(problem), c.problem.empty()) << c.text;
        if (!c.problem.empty())
            EXPECT_EQ(problem, path + ":" + c.problem);
    }
}

} // namespace
