/*
 * Checks the ordered list of folders in which data is looked for, given the folder of the program.
 */
#include "platform/os/ProgramPaths.h"

#include <gtest/gtest.h>

namespace {

// An unpacked or relocated package finds its data beside its bin/ folder before the configured one.
TEST(ProgramPathsTest, DataIsLookedForBesideTheProgramThenBesideItsBinFolderThenWhereConfigured)
{
    struct Case {
        std::string programDirectory;
        std::vector<std::string> expected;
    };
    // The share folder is added only when the last path component is exactly bin: /opt/cabin
    // merely ends in those letters and gets none.
    const Case cases[] = {
        {"/tmp/root/usr/bin", {"/tmp/root/usr/bin", "/tmp/root/usr/share/corvane", CORVANE_DATA_DIR}},
        {"/home/me/build/bin", {"/home/me/build/bin", "/home/me/build/share/corvane", CORVANE_DATA_DIR}},
        {"/opt/corvane", {"/opt/corvane", CORVANE_DATA_DIR}},
        {"/opt/cabin", {"/opt/cabin", CORVANE_DATA_DIR}},
        {"", {CORVANE_DATA_DIR}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramPaths::DataDirectoriesFor(c.programDirectory), c.expected) << c.programDirectory;
}

}
