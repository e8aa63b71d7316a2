/*
 * Saves and loads registration records through a file in a temporary directory, then checks the
 * result by loading it again, reading its raw text, parsing it with Python and looking at its
 * mode. Saving writes row 0 along with the other rows, but loading leaves row 0 of the caller's
 * record alone. The last test checks only the path of the profile.
 */
#include "model/RegistrationProfile.h"

#include "platform/os/ProgramPaths.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Gives each row its own text, such as "value 7" for row 7, so a row stored under the wrong key
// shows up in a comparison.
RegistrationRecord FilledRecord()
{
    RegistrationRecord record;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        record[row] = "value " + std::to_string(row);
    return record;
}

TEST(RegistrationProfile, FirstRunLoadsEmptyFieldsAndLeavesTheSerialNumber)
{
    TempDirectory dir;
    RegistrationRecord record = FilledRecord();
    // No file exists yet; the old values in rows 1 and up must be cleared, not left standing.
    LoadRegistrationRecord(record, dir.File("Register.CV7"));
    EXPECT_EQ(record[0], "value 0");
    for (size_t row = 1; row < kRegistrationFieldCount; ++row)
        EXPECT_EQ(record[row], "") << row;
}

TEST(RegistrationProfile, RoundTripCutsLongValuesTo127Characters)
{
    TempDirectory dir;
    RegistrationRecord saved = FilledRecord();
    saved[7] = std::string(200, 'n');
    SaveRegistrationRecord(saved, dir.File("Register.CV7"));

    RegistrationRecord loaded;
    LoadRegistrationRecord(loaded, dir.File("Register.CV7"));
    // Row 0 was saved as "value 0", yet the new record keeps its own empty text because loading
    // skips that row.
    EXPECT_EQ(loaded[0], "");
    EXPECT_EQ(loaded[7], std::string(127, 'n'));
    EXPECT_EQ(loaded[20], "value 20");

    struct stat info {};
    ASSERT_EQ(stat(dir.File("Register.CV7").c_str(), &info), 0);
    // The mask drops the file type bits, leaving exactly read and write for the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(RegistrationProfile, NewFileReadsBackWithAnIndependentIniReader)
{
    TempDirectory dir;
    SaveRegistrationRecord(FilledRecord(), dir.File("Register.CV7"));

    // Setting optionxform to str stops Python from lowering the key names, and RawConfigParser
    // leaves percent signs in values alone.
    std::string command = "python3 -c \""
                          "import configparser,sys\n"
                          "p=configparser.RawConfigParser()\n"
                          "p.optionxform=str\n"
                          "p.read(sys.argv[1])\n"
                          "for s in p.sections():\n"
                          "  for k,v in p.items(s): print(s+'/'+k+'='+v)\n"
                          "\" " +
                          dir.File("Register.CV7");
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // A nonzero status means the command failed, for instance because Python rejected the file, so
    // the output would prove nothing.
    ASSERT_EQ(pclose(pipe), 0);

    std::string expected;
    // Python lists keys in file order, so this also checks that the rows are written in table
    // order.
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        expected += std::string(RegistrationKeyTable[row].section) + "/" + RegistrationKeyTable[row].key +
                    "=value " + std::to_string(row) + "\n";
    EXPECT_EQ(output, expected);
}

TEST(RegistrationProfile, ExistingFileKeepsItsOtherSectionsAndComments)
{
    TempDirectory dir;
    WriteWholeFile(dir.File("Register.CV7"), "; written by hand\r\n"
                                             "[Notes]\r\n"
                                             "Seen=yes\r\n"
                                             "[User]\r\n"
                                             "Last Name=Old\r\n");
    SaveRegistrationRecord(FilledRecord(), dir.File("Register.CV7"));
    std::string text = ReadWholeFile(dir.File("Register.CV7"));
    // A search from the end limited to position 0 is a test for a prefix: the old lines keep their
    // places, the old last name is replaced where it stood and the new key follows it.
    EXPECT_EQ(text.rfind("; written by hand\r\n[Notes]\r\nSeen=yes\r\n[User]\r\nLast Name=value 1\r\n"
                         "First Name=value 2\r\n",
                         0),
              0u)
        << text;
    RegistrationRecord loaded;
    LoadRegistrationRecord(loaded, dir.File("Register.CV7"));
    EXPECT_EQ(loaded[1], "value 1");
    EXPECT_EQ(loaded[19], "value 19");
}

TEST(RegistrationProfile, LivesBesideAWritableProgram)
{
    std::string path;
    ASSERT_TRUE(RegistrationProfilePath(path));
    EXPECT_EQ(path, ProgramPaths::ProgramDirectory() + "/Register.CV7");
}

} // namespace
