#include "platform/os/ProgramPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const ProgramFacts kFacts = [] {
    ProgramFacts facts;
    facts.folderName = "product";
    facts.dataDirectory = "/usr/share/product";
    return facts;
}();

// An unpacked or relocated package finds its data beside its bin/ folder before the installed one.
TEST(ProgramPathsTest, DataIsLookedForBesideTheProgramThenBesideItsBinFolderThenWhereInstalled)
{
    struct Case {
        std::string programDirectory;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/tmp/root/usr/bin", {"/tmp/root/usr/bin", "/tmp/root/usr/share/product", "/usr/share/product"}},
        {"/home/me/build/bin", {"/home/me/build/bin", "/home/me/build/share/product", "/usr/share/product"}},
        {"/opt/product", {"/opt/product", "/usr/share/product"}},
        {"/opt/cabin", {"/opt/cabin", "/usr/share/product"}},
        {"/usr/bin", {"/usr/bin", "/usr/share/product"}},
        {"", {"/usr/share/product"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramPaths::DataDirectoriesFor(c.programDirectory, kFacts), c.expected) << c.programDirectory;
}

// What is there but could not be read as a file (a folder, a FIFO) is passed over for the next
// directory's file.
TEST(ProgramPathsTest, FindFileTakesTheFirstRegularFile)
{
    const std::string dir = ::testing::TempDir() + "find-file-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/a/clip.avi");
    std::filesystem::create_directories(dir + "/b");
    std::filesystem::create_directories(dir + "/c");
    ASSERT_EQ(mkfifo((dir + "/b/clip.avi").c_str(), 0600), 0);
    std::ofstream(dir + "/c/clip.avi") << "RIFF";
    EXPECT_EQ(ProgramPaths::FindFile("clip.avi", {"", dir + "/a", dir + "/b", dir + "/c"}), dir + "/c/clip.avi");
    EXPECT_EQ(ProgramPaths::FindFile("none.avi", {dir + "/c"}), "");
    std::filesystem::remove_all(dir);
}

}
