/*
 * Saves and loads registration records as real files in a temporary folder and checks the outcome
 * from several sides: through the loader, through the file's raw text and mode, and through
 * Python's configparser as an independent reader. The later tests turn to where the file lives:
 * UserFolder sets the environment, RegistrationProfilePath derives a path from it, and the save
 * and load calls without a path argument must end up at the same place. The last tests cover the
 * choice between a user's record and an older one, and the error left behind when a save fails.
 */
#include "model/RegistrationProfile.h"

#include "platform/files/ProfileFile.h"
#include "platform/os/LastError.h"
#include "platform/os/ProgramPaths.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Puts the row number into each value, so a row that is lost, shifted or swapped shows up in a
// comparison: row 7 holds "value 7".
RegistrationRecord FilledRecord()
{
    RegistrationRecord record;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        record[row] = "value " + std::to_string(row);
    return record;
}

// Starts from a filled record because an empty one could not tell "cleared" from "never touched".
// With no file there, rows 1 and up must be overwritten with "", while row 0 keeps what the caller
// had.
TEST(RegistrationProfile, FirstRunLoadsEmptyFieldsAndLeavesTheSerialNumber)
{
    TempDirectory dir;
    RegistrationRecord record = FilledRecord();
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
    // The save writes row 0 too, as the configparser test shows, but the load does not take it
    // over, so the fresh record's empty row 0 stays empty.
    EXPECT_EQ(loaded[0], "");
    // Only the first 127 of the 200 characters come back. This looks at the loaded value alone, so
    // it does not tell whether saving or loading made the cut.
    EXPECT_EQ(loaded[7], std::string(127, 'n'));
    EXPECT_EQ(loaded[20], "value 20");

    struct stat info {};
    ASSERT_EQ(stat(dir.File("Register.CV7").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(RegistrationProfile, NewFileReadsBackWithAnIndependentIniReader)
{
    TempDirectory dir;
    SaveRegistrationRecord(FilledRecord(), dir.File("Register.CV7"));

    // RawConfigParser leaves percent signs alone, and optionxform=str keeps the case of the keys,
    // which configparser would otherwise turn to lower case and so break the comparison.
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
    // pclose gives the exit status of the shell, so a missing python3 or a parse error raised in
    // the script fails here, before the output is compared.
    ASSERT_EQ(pclose(pipe), 0);

    // The script prints section by section in file order, while this text follows
    // RegistrationKeyTable row by row. The two agree only if the file keeps the table's order and
    // the rows of one section stand together in the table.
    std::string expected;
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
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
    // old Last Name is replaced in place and First Name follows it directly inside the existing
    // [User] section.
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

// HOME and XDG_CONFIG_HOME as a test sets them, put back afterwards; nullptr unsets.
class UserFolder {
public:
    // Saves both variables before it sets either. The values are copied into strings because the
    // pointer from getenv may not survive a later setenv or unsetenv.
    UserFolder(const char* home, const char* configHome)
    {
        for (auto& [name, saved] : kept) {
            const char* value = getenv(name);
            // An empty optional means the variable was not set at all, which the destructor must
            // tell apart from one that was set to an empty string.
            saved = value ? std::optional<std::string>(value) : std::nullopt;
        }
        Set("HOME", home);
        Set("XDG_CONFIG_HOME", configHome);
    }
    // Runs on an early return from a failed ASSERT as well, so a failing test does not pass its
    // environment on to the next one.
    ~UserFolder()
    {
        for (const auto& [name, saved] : kept)
            Set(name, saved ? saved->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    // Drives both the saving and the restoring loop, so a further variable set in the constructor
    // has to be listed here too or it would stay changed.
    std::pair<const char*, std::optional<std::string>> kept[2] = {{"HOME", {}}, {"XDG_CONFIG_HOME", {}}};
};

bool ExistsBesideTheProgram()
{
    return access((ProgramPaths::ProgramDirectory() + "/Register.CV7").c_str(), F_OK) == 0;
}

TEST(RegistrationProfile, IsWrittenToTheUsersConfigurationFolderOnly)
{
    TempDirectory dir;
    // A file may already lie beside the program, so the test compares the state before and after
    // instead of demanding that none exists.
    const bool besideBefore = ExistsBesideTheProgram();
    const std::string home = dir.File("home"), config = dir.File("config");
    struct Case {
        const char* what;
        const char* configHome;
        std::string expected;
    };
    // An absolute XDG_CONFIG_HOME is used as it stands. Without one, or with a relative one, the
    // path falls back to .config under HOME.
    const Case cases[] = {
        {"XDG_CONFIG_HOME", config.c_str(), config + "/corvane/Register.CV7"},
        {"HOME alone", nullptr, home + "/.config/corvane/Register.CV7"},
        {"a relative XDG_CONFIG_HOME", "relative", home + "/.config/corvane/Register.CV7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each pass, so its destructor puts the environment back before the next case
        // sets its own.
        UserFolder folder(home.c_str(), c.configHome);
        std::string path;
        ASSERT_TRUE(RegistrationProfilePath(path));
        EXPECT_EQ(path, c.expected);
        // The test creates none of the folders on the way, such as home/.config/corvane, so a
        // successful save shows that they are made as needed.
        ASSERT_TRUE(SaveRegistrationRecord(FilledRecord()));
        struct stat info {};
        ASSERT_EQ(stat(c.expected.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        RegistrationRecord loaded;
        LoadRegistrationRecord(loaded);
        EXPECT_EQ(loaded[20], "value 20");
    }
    EXPECT_EQ(ExistsBesideTheProgram(), besideBefore);
}

TEST(RegistrationProfile, WithoutAHomeThereIsNowhereToSave)
{
    TempDirectory dir;
    // Unset and empty variables must behave alike. The cast gives both list elements the type
    // const char*, without which the loop's list type could not be deduced.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        UserFolder folder(empty, empty);
        std::string path;
        EXPECT_FALSE(RegistrationProfilePath(path));
        EXPECT_FALSE(SaveRegistrationRecord(FilledRecord()));
    }
    // A home whose place for configuration is taken by a file.
    WriteWholeFile(dir.File("config"), "");
    // With HOME unset there is nothing to fall back on, and a folder cannot be made below a
    // regular file, hence ENOTDIR.
    UserFolder folder(nullptr, dir.File("config").c_str());
    SetLastError(0);
    EXPECT_FALSE(SaveRegistrationRecord(FilledRecord()));
    EXPECT_EQ(GetLastError(), ENOTDIR);
}

TEST(RegistrationProfile, RecordOfAnOlderInstallIsReadWhileTheUserHasNone)
{
    TempDirectory dir;
    const std::string user = dir.File("user/Register.CV7");
    const std::string old = dir.File("program/Register.CV7");
    std::filesystem::create_directories(dir.File("user"));
    std::filesystem::create_directories(dir.File("program"));
    struct Case {
        const char* what;
        bool userHas, oldHas;
        std::string userPath;
        std::string expected;
    };
    // The old record is chosen only when it exists and the user's does not. If neither exists the
    // user's path comes back, even when that path is empty.
    const Case cases[] = {
        {"the user's wins", true, true, user, user},
        {"the user has none", false, true, user, old},
        {"neither has one", false, false, user, user},
        {"no home", false, true, "", old},
        {"no home and no old record", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote; remove does not throw when the file is already
        // absent.
        std::filesystem::remove(user);
        std::filesystem::remove(old);
        if (c.userHas)
            WriteWholeFile(user, "[User]\r\nLast Name=New\r\n");
        if (c.oldHas)
            WriteWholeFile(old, "[User]\r\nLast Name=Old\r\n");
        EXPECT_EQ(RegistrationProfileToRead(c.userPath, dir.File("program")), c.expected);
    }
    // The last case left neither file in place, so this shows that an empty program folder yields
    // the user's path even though nothing is there yet.
    EXPECT_EQ(RegistrationProfileToRead(user, ""), user);
}

// A file that is there but cannot be read is told and left as it is; one that cannot be written
// is told.
TEST(RegistrationProfile, SaveThatCannotReadOrWriteItsFileFailsWithTheReason)
{
    TempDirectory dir;
    struct Case {
        const char* what;
        std::string path;
        std::function<void(const std::string&)> make;
        int error;
    };
    // The large file is one byte over kMaxBytes. The missing folder must give ENOENT, so a save to
    // an explicit path does not create the folders above it.
    const Case cases[] = {
        {"a folder", dir.File("folder"), [](const std::string& p) { std::filesystem::create_directory(p); }, EISDIR},
        {"a file too large to be a profile", dir.File("large"),
            [](const std::string& p) { WriteWholeFile(p, std::string(ProfileFile::kMaxBytes + 1, 'x')); }, EFBIG},
        {"a folder that is not there", dir.File("missing/Register.CV7"), [](const std::string&) {}, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(c.path);
        std::error_code ignored;
        // For a missing file, file_size with an error code returns the same huge value before and
        // after, so the comparison below holds there too.
        const auto sizeBefore = std::filesystem::file_size(c.path, ignored);
        SetLastError(0);
        EXPECT_FALSE(SaveRegistrationRecord(FilledRecord(), c.path));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(std::filesystem::file_size(c.path, ignored), sizeBefore);
    }
}

} // namespace
