/*
 * Checks a file writer that builds the new version in a temporary file beside the old one and puts
 * it in place only on Commit. The order is Open, Write, Commit; an object destroyed before Commit
 * leaves the old file as it was and removes the temporary one. The tests look at the folder from
 * outside, by content, entry count, mode and owner, and also cover symbolic links and targets that
 * must not be replaced.
 */
#include "platform/files/ReplacingFile.h"

#include "platform/os/LastError.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Stops at the first step that fails, so Commit is not reached after a failed write. The writer is
// destroyed on return, which is when an uncommitted temporary file goes away.
bool Save(const std::string& path, const std::string& text, mode_t mode = 0666)
{
    ReplacingFile file(path, mode);
    return file.Open() && file.Write(text) && file.Commit();
}

// Follows symbolic links. On failure it records a test failure and returns a zeroed struct, so the
// caller's comparison still runs.
struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// Counts links and temporary files too but not "." and "..", which makes it a check for leftovers.
size_t EntriesIn(const std::string& folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplacingFile, TheOldFileStaysWholeUntilTheNewOneIsComplete)
{
    TempDirectory dir;
    const std::string path = dir.File("data.ini");
    WriteWholeFile(path, "old");
    {
        // Lives in a block of its own so that it is destroyed without a Commit, which is how a
        // save is given up.
        ReplacingFile file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new, not yet complete"));
        EXPECT_EQ(ReadWholeFile(path), "old");
        EXPECT_EQ(EntriesIn(dir.Path()), 2u); // the temporary file beside it
    } // given up
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    ASSERT_TRUE(Save(path, "new"));
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(ReplacingFile, ALongNameThatTheSystemTakesCanBeSaved)
{
    TempDirectory dir;
    // The name has 254 characters, one below the usual limit of 255, so a temporary name made by
    // adding a longer suffix to it would not fit.
    const std::string path = dir.File(std::string(250, 'n') + ".cfg"); // once "File name too long"
    // Two saves, because the first creates the file and the second replaces one that exists.
    ASSERT_TRUE(Save(path, "first"));
    ASSERT_TRUE(Save(path, "second"));
    EXPECT_EQ(ReadWholeFile(path), "second");
}

TEST(ReplacingFile, SavingThroughASymbolicLinkReplacesTheFileItNames)
{
    TempDirectory dir;
    fs::create_directory(dir.File("real"));
    const std::string real = dir.File("real/data.ini");
    WriteWholeFile(real, "old");
    fs::create_symlink("real/data.ini", dir.File("near"));  // relative to the link's folder
    fs::create_symlink(dir.File("near"), dir.File("far")); // a link to a link
    fs::create_symlink("real/new.ini", dir.File("dangling"));
    for (const char* link : {"near", "far"}) {
        ASSERT_TRUE(Save(dir.File(link), std::string("through ") + link)) << link;
        // Renaming over the link itself would leave a regular file here and the real file
        // unchanged, so both are checked.
        EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
        EXPECT_EQ(ReadWholeFile(real), std::string("through ") + link);
    }
    // The link's target does not exist yet; the save creates it where the link points and keeps
    // the link.
    ASSERT_TRUE(Save(dir.File("dangling"), "created"));
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling")));
    EXPECT_EQ(ReadWholeFile(dir.File("real/new.ini")), "created");
    // Just data.ini and new.ini: no temporary file is left in the folder of the real files.
    EXPECT_EQ(EntriesIn(dir.File("real")), 2u);
}

// A rename over a FIFO or a device node would put a regular file in its place and seem to
// have saved into it; a folder cannot be replaced at all. Each stays, and the error says why.
TEST(ReplacingFile, OnlyARegularFileIsReplaced)
{
    TempDirectory dir;
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder"));
    fs::create_symlink(dir.File("pipe"), dir.File("link-to-pipe"));
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {dir.File("pipe"), kErrorIsFifo},
        {dir.File("link-to-pipe"), kErrorIsFifo},
        {dir.File("folder"), EISDIR},
        {"/dev/null", kErrorIsDevice},
    };
    for (const Case& c : cases) {
        ReplacingFile file(c.path);
        SetLastError(0);
        // The refusal has to come from Open, before any data is written or a temporary file is
        // left behind.
        EXPECT_FALSE(file.Open()) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    EXPECT_TRUE(S_ISFIFO(StatOf(dir.File("pipe")).st_mode));
    EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
    // The three entries are the pipe, the folder and the link made above.
    EXPECT_EQ(EntriesIn(dir.Path()), 3u); // no temporary file left
}

TEST(ReplacingFile, TheNewVersionKeepsTheOldModeAPrivateFileStaysPrivate)
{
    TempDirectory dir;
    const std::string path = dir.File("data");
    struct Case {
        mode_t old;
        mode_t asked;
        mode_t kept;
    } cases[] = {
        {0755, 0666, 0755}, // once cut to 0644
        {0640, 0666, 0640},
        {0664, 0600, 0600}, // a file holding a secret is saved private
        {0400, 0666, 0400},
    };
    for (const Case& c : cases) {
        WriteWholeFile(path, "old");
        // Sets the mode explicitly because the umask affects the mode of a newly created file but
        // not chmod.
        ASSERT_EQ(chmod(path.c_str(), c.old), 0);
        ASSERT_TRUE(Save(path, "new", c.asked));
        EXPECT_EQ(StatOf(path).st_mode & 07777, c.kept) << std::oct << c.old << " " << c.asked;
    }
    // A new file has no old mode to keep, so the umask applies: 0666 without the bits of 022 is
    // 0644. The mask belongs to the whole process, so it is put back afterwards.
    mode_t mask = umask(022);
    ASSERT_TRUE(Save(dir.File("fresh"), "new", 0666));
    umask(mask);
    EXPECT_EQ(StatOf(dir.File("fresh")).st_mode & 0777, 0644u);
}

TEST(ReplacingFile, TheNewVersionKeepsTheOldOwnerWhereAllowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser may keep another user's ownership";
    TempDirectory dir;
    const std::string path = dir.File("data");
    WriteWholeFile(path, "old");
    // The numbers need not belong to real accounts; they only have to differ from the ids of the
    // user running the test.
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(Save(path, "new"));
    EXPECT_EQ(StatOf(path).st_uid, 4321u); // once the saver's
    EXPECT_EQ(StatOf(path).st_gid, 4322u);
}

} // namespace
