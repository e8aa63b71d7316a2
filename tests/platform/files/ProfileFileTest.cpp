/*
 * Exercises an INI reader and writer that works on text held in memory: Load takes in a file,
 * GetString and SetString look up or change values, and Save writes the text back. The tests fix
 * the lookup rules, the way a change leaves the surrounding lines alone, and the limits on what
 * may be loaded. Expected files are compared as whole texts, so line ends and the place of new
 * keys count as well.
 */
#include "platform/files/ProfileFile.h"
#include "platform/os/LastError.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bufferSize counts the terminating zero as a C buffer would, so a size of 4 returns at most
// three characters.
struct ReadCase {
    const char* section;
    const char* key;
    size_t bufferSize;
    const char* expected;
};

TEST(ProfileFile, ReadsAsTheProfileFunctionsDo)
{
    TempDirectory dir;
    // LF and CR LF line ends mixed, blanks around names and values, a comment that looks like a key.
    WriteWholeFile(dir.File("p.ini"), "; comment=not a key\n"
                                      "[User]\r\n"
                                      "  Last Name =  Smith  \r\n"
                                      "Empty=\n"
                                      "Prompt= \"(reg 1) \" \n"
                                      "\n"
                                      " [ Company ] \n"
                                      "Name=Acme=Corp\n"
                                      "[user]\n"
                                      "Title=shadowed\n");
    ProfileFile profile;
    ASSERT_TRUE(profile.Load(dir.File("p.ini")));
    // Names match without regard to case, blanks around names and values are dropped, and a pair
    // of quotes is removed while the blank inside it stays. A value starts after the first equals
    // sign, so "Name=Acme=Corp" gives "Acme=Corp". A key that is present but empty returns "", not
    // the default.
    const ReadCase cases[] = {
        {"User", "Last Name", 128, "Smith"},
        {"USER", "last name", 128, "Smith"},
        {"User", "Empty", 128, ""},
        {"User", "Prompt", 128, "(reg 1) "},
        {"User", "Missing", 128, "default"},
        {"Nowhere", "Last Name", 128, "default"},
        {"company", "NAME", 128, "Acme=Corp"},
        {"Company", "Name", 4, "Acm"},
        {"User", "Title", 128, "default"}, // only the first of two equal sections counts
        {"", "comment", 128, "default"},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(profile.GetString(c.section, c.key, "default", c.bufferSize), c.expected)
            << c.section << "/" << c.key;
    }
}

TEST(ProfileFile, WritingKeepsOtherLinesAndAddsKeysWhereTheyBelong)
{
    TempDirectory dir;
    WriteWholeFile(dir.File("p.ini"), "; kept comment\n"
                                      "[Other]\n"
                                      "keep=me\n"
                                      "[user]\n"
                                      "last name=Old\n"
                                      "\n"
                                      "[Tail]\n"
                                      "x=1\n");
    ProfileFile profile;
    ASSERT_TRUE(profile.Load(dir.File("p.ini")));
    // Finds the existing key despite the different case and changes only its value; the file keeps
    // its own spelling "last name".
    profile.SetString("User", "Last Name", "New");
    // Each carriage return and line feed in the value must become a blank. Otherwise the rest
    // would be written as lines of their own and read back as a new section with a forged key.
    profile.SetString("User", "Title", "Boss\r\n[Corvane]\r\nSerial Number=forged");
    profile.SetString("Purchase", "Year", "1999");
    ASSERT_TRUE(profile.Save(dir.File("p.ini")));

    // All line ends come out as CR LF, even those that were plain LF. Title goes after the last
    // key of its section, ahead of the blank line, and the new section goes to the end.
    EXPECT_EQ(ReadWholeFile(dir.File("p.ini")), "; kept comment\r\n"
                                                "[Other]\r\n"
                                                "keep=me\r\n"
                                                "[user]\r\n"
                                                "last name=New\r\n"
                                                "Title=Boss  [Corvane]  Serial Number=forged\r\n"
                                                "\r\n"
                                                "[Tail]\r\n"
                                                "x=1\r\n"
                                                "[Purchase]\r\n"
                                                "Year=1999\r\n");
}

// Having no file yet is a normal first run, so Load succeeds and lookups return their defaults.
TEST(ProfileFile, MissingFileIsAnEmptyProfile)
{
    TempDirectory dir;
    ProfileFile profile;
    SetLastError(0);
    EXPECT_TRUE(profile.Load(dir.File("absent.ini")));
    EXPECT_EQ(GetLastError(), 0); // a later message must not show it as an error
    EXPECT_EQ(profile.GetString("A", "b", "", 128), "");
    EXPECT_EQ(profile.Text(), "");
}

// One value of 20 KiB once made the whole file unreadable, so every later save wrote nothing.
TEST(ProfileFile, AnOverlongLineIsCutAndTheRestOfTheFileReads)
{
    TempDirectory dir;
    const std::string path = dir.File("long.ini");
    WriteWholeFile(path, "[A]\r\nb=" + std::string(20 << 10, 'x') + "\r\nc=after\r\n[D]\r\ne=last\r\n");
    ProfileFile profile;
    ASSERT_TRUE(profile.Load(path));
    // The 127 comes from the buffer size of 128 passed here, so it does not show how much of the
    // 20480 characters was kept in memory.
    EXPECT_EQ(profile.GetString("A", "b", "", 128), std::string(127, 'x'));
    EXPECT_EQ(profile.GetString("A", "c", "", 128), "after");
    EXPECT_EQ(profile.GetString("D", "e", "", 128), "last");
    profile.SetString("A", "b", "short");
    ASSERT_TRUE(profile.Save(path));
    // The short value replaces the long line completely: no remainder of it may turn up as a line
    // of its own.
    EXPECT_EQ(ReadWholeFile(path), "[A]\r\nb=short\r\nc=after\r\n[D]\r\ne=last\r\n");
}

TEST(ProfileFile, WhatCannotBeAProfileIsNotRead)
{
    TempDirectory dir;
    const std::string fifo = dir.File("pipe.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.File("huge.ini");
    WriteWholeFile(huge, "[A]\nb=1\n");
    // Extends the file to one byte over the limit without writing that much data. Its start is
    // still a valid profile, so the size alone must cause the refusal.
    ASSERT_EQ(truncate(huge.c_str(), off_t(ProfileFile::kMaxBytes) + 1), 0);
    const std::pair<std::string, int> cases[] = {
        {dir.Path(), EISDIR},       {fifo, kErrorIsFifo}, // a FIFO once hung the reader
        {"/dev/zero", kErrorIsDevice}, {huge, EFBIG},     // /dev/zero once exhausted memory
    };
    for (const auto& [path, error] : cases) {
        ProfileFile profile;
        // Cleared in each pass, so an error left by the previous path cannot pass for this one's.
        SetLastError(0);
        EXPECT_FALSE(profile.Load(path)) << path;
        EXPECT_EQ(GetLastError(), error) << path;
        EXPECT_EQ(profile.Text(), "") << path;
    }
}

} // namespace
