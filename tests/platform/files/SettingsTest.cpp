/*
 * Checks which settings files are consulted and how keys are looked up in them. Each test points
 * environment variables at a temporary directory through a scoped helper, then calls the static
 * settings functions. A file that cannot be read gives no values to a lookup, and a separate check
 * describes the problem in words.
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
    // Keeps the name as a pointer, so it must outlive the object; the string literals used here
    // do.
    ScopedEnv(const char* name, const std::string& value) : name(name)
    {
        const char* old = getenv(name);
        // Remembers whether the variable existed at all, since restoring an unset variable as an
        // empty one would not be the same. The old text is copied before setenv, which may
        // invalidate the pointer from getenv.
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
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

TEST(Settings, NamedFileIsTheOnlyOneRead)
{
    TempDirectory dir;
    WriteWholeFile(dir.File("only.ini"), "[Registration]\nHost = corvane-reg \n[System]\nModemSetup=\n");
    ScopedEnv settings("CORVANE_SETTINGS", dir.File("only.ini"));
    EXPECT_EQ(Settings::Files(), std::vector<std::string>{dir.File("only.ini")});
    // Section and key match without regard to case, and the blanks around the value are dropped.
    EXPECT_EQ(Settings::Get("registration", "host"), "corvane-reg");
    EXPECT_EQ(Settings::Get("System", "ModemSetup"), "");
    EXPECT_EQ(Settings::Get("Test", "DefaultTestNumber"), "");
}

TEST(Settings, UserFileOverridesKeyByKey)
{
    TempDirectory dir;
    ScopedEnv settings("CORVANE_SETTINGS", "");
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path());
    std::vector<std::string> files = Settings::Files();
    // The user's file is listed second, and it is listed before its folder has been created.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1], dir.File("corvane/settings.ini"));

    ASSERT_EQ(system(("mkdir -p " + dir.File("corvane")).c_str()), 0);
    WriteWholeFile(files[1], "[Test]\nDefaultTestNumber=5551234\n");
    EXPECT_EQ(Settings::Get("Test", "DefaultTestNumber"), "5551234");
}

TEST(Settings, AFileThatCannotBeReadIsPassedOverAndTold)
{
    TempDirectory dir;
    const std::string fifo = dir.File("pipe.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.Path()}) {
        // Lives for one pass of the loop, so the variable is restored before the next path is set.
        ScopedEnv settings("CORVANE_SETTINGS", path);
        EXPECT_EQ(Settings::Get("Test", "DefaultTestNumber"), ""); // once hung or aborted
        std::string problem;
        EXPECT_FALSE(Settings::Check(problem));
        // Only the start is compared because the reason after the path differs from case to case;
        // the FIFO's full text is checked below.
        EXPECT_EQ(problem.rfind("cannot read the settings file " + path + ": ", 0), 0u) << problem;
    }
    ScopedEnv settings("CORVANE_SETTINGS", fifo);
    std::string problem;
    Settings::Check(problem);
    EXPECT_EQ(problem, "cannot read the settings file " + fifo + ": Is a FIFO (named pipe), not a regular file");

    WriteWholeFile(dir.File("good.ini"), "[Test]\nDefaultTestNumber=1\n");
    // Overrides the FIFO setting while that object still lives. Destruction runs in reverse, so
    // the FIFO path comes back first and then the original value.
    ScopedEnv good("CORVANE_SETTINGS", dir.File("good.ini"));
    EXPECT_TRUE(Settings::Check(problem));
}

} // namespace
