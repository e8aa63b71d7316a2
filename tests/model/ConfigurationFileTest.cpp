/*
 * Exercises loading and saving of the router's configuration file, first on its own and then
 * through simulated routers. A load fills a scratch register cache from text lines and stops at
 * the first bad one, giving its number; a save writes a register cache out and must leave an
 * existing file whole if it fails. The round trip tests join the two: one router's cache is saved,
 * loaded into a scratch cache and restored into a second router, whose registers and command log
 * are then checked. Loading sends nothing to a router; the restore does that.
 */
#include "tests/support/SimDevice.h"

#include "model/ConfigurationFile.h"
#include "model/RegisterCache.h"
#include "platform/os/LastError.h"
#include "tests/support/TempDirectory.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saving an empty cache gives exactly this line, line end included. A load is less strict and also
// takes a bare line feed or a blank after the text.
constexpr const char* kHeaderLine = "Corvane Configuration File\r\n";

struct LoadCase {
    const char* what;
    std::string text;
    ConfigurationFile::Outcome outcome;
    long line;     // of the error
    int index;     // a register whose scratch entry is checked (a refused line's: it stays invalid), -1 none
    // 0 stands for a refused line and also for an accepted line that is ignored, such as S13=2,
    // which loads as Done but leaves its entry invalid.
    int valid;
    // Compared for valid entries that do not hold digit strings, so the 0 given with S51= is not
    // checked.
    int32_t number;
};

using Outcome = ConfigurationFile::Outcome;

// Each case loads its text into a fresh cache and compares the outcome, the error line and one
// entry.
TEST(ConfigurationFile, LinesAreCheckedOneByOne)
{
    // A std::string, because the + in the cases below cannot join two plain literals.
    const std::string h = kHeaderLine;
    const LoadCase cases[] = {
        {"header with trailing text", "Corvane Configuration File \r\nS58=2\r\n", Outcome::Done, 0, 58, 1, 2},
        {"bare line ends", "Corvane Configuration File\nS58=2\n", Outcome::Done, 0, 58, 1, 2},
        {"empty file", "", Outcome::LineInError, 1, -1, 0, 0},
        {"wrong header", "Corvane Config\r\nS58=2\r\n", Outcome::LineInError, 1, 58, 0, 0},
        {"empty line", h + "S58=2\r\n\r\n", Outcome::LineInError, 3, -1, 0, 0},
        // Nothing after a refused line is taken.
        {"a good line after a refused one", h + "S58=0\r\nS62=5\r\n", Outcome::LineInError, 2, 62, 0, 0},
        {"no equals sign", h + "S58 2\r\n", Outcome::LineInError, 2, 58, 0, 0},
        {"equals sign first", h + "=2\r\n", Outcome::LineInError, 2, -1, 0, 0},
        {"lower-case name", h + "s58=2\r\n", Outcome::LineInError, 2, 58, 0, 0},
        {"blank before equals", h + "S58 =2\r\n", Outcome::LineInError, 2, 58, 0, 0},
        {"unknown register", h + "S111=2\r\n", Outcome::LineInError, 2, -1, 0, 0},
        {"skipped register", h + "S13=2\r\n", Outcome::Done, 0, 13, 0, 0},
        {"below minimum", h + "S58=0\r\n", Outcome::LineInError, 2, 58, 0, 0},
        {"above maximum", h + "S58=4\r\n", Outcome::LineInError, 2, 58, 0, 0},
        {"negative", h + "S62=-1\r\n", Outcome::LineInError, 2, 62, 0, 0},
        {"blank before the number", h + "S58= 3\r\n", Outcome::Done, 0, 58, 1, 3},
        {"letters after the number", h + "S58=3abc\r\n", Outcome::Done, 0, 58, 1, 3},
        {"digits with a letter", h + "S51=55a\r\n", Outcome::LineInError, 2, 51, 0, 0},
        {"digits too long", h + "S52=" + std::string(21, '1') + "\r\n", Outcome::LineInError, 2, 52, 0, 0},
        {"empty digits", h + "S51=\r\n", Outcome::Done, 0, 51, 1, 0},
        {"saved only, any value", h + "S46=x\r\nS82=999\r\nI0=\r\nI3=abc\r\nI7=1\r\n", Outcome::Done, 0, 82, 0, 0},
        {"switch type code 5", h + "S50=5\r\n", Outcome::Done, 0, 50, 1, 5},
        {"switch type code 0", h + "S50=0\r\n", Outcome::Done, 0, 50, 1, 0},
        {"switch type code 6", h + "S50=6\r\n", Outcome::LineInError, 2, 50, 0, 0},
        {"operating mode code 5", h + "S71=5\r\n", Outcome::Done, 0, 71, 1, 5},
        {"raw operating mode 8", h + "S71=8\r\n", Outcome::LineInError, 2, 71, 0, 0},
        {"restorable but never saved", h + "S0=5\r\n", Outcome::Done, 0, 0, 1, 5},
        {"later line wins", h + "S58=2\r\nS58=3\r\n", Outcome::Done, 0, 58, 1, 3},
        // A line for a register never restored is ignored however long; a value is bounded by
        // its register.
        {"a long I-line", h + "I3=" + std::string(5000, 'x') + "\r\nS58=2\r\n", Outcome::Done, 0, 58, 1, 2},
        {"a long number", h + "S51=" + std::string(5000, '5') + "\r\n", Outcome::LineInError, 2, 51, 0, 0},
    };
    TempDirectory dir;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(dir.File("c.cfg"), c.text);
        // A new cache for each case, so an entry made valid by an earlier case cannot pass for
        // this one's.
        RegisterCache scratch;
        long line = 0;
        int error = 0;
        EXPECT_EQ(ConfigurationFile::Load(dir.File("c.cfg"), scratch, line, error), c.outcome);
        if (c.outcome == Outcome::LineInError) {
            EXPECT_EQ(line, c.line);
        }
        // -1 must be kept out of here, as it would index RegisterTable before its start.
        if (c.index >= 0) {
            EXPECT_EQ(scratch.Entry(c.index).valid, c.valid);
            if (c.valid && RegisterTable[c.index].kind != RegisterKind::Digits) {
                EXPECT_EQ(scratch.Entry(c.index).number, c.number);
            }
        }
    }
}

// A path that cannot be read ends with an outcome and an error code, while a bad line ends with a
// line number and error 0.
TEST(ConfigurationFile, FilesThatCannotBeReadAreTold)
{
    TempDirectory dir;
    const std::string fifo = dir.File("pipe.cfg");
    // Nobody writes to this pipe, so an ordinary open for reading would block and the test would
    // hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.File("huge.cfg");
    WriteWholeFile(huge, kHeaderLine);
    // Grows the file to one byte over the limit without writing that much data, so the size alone
    // has to cause the refusal.
    ASSERT_EQ(truncate(huge.c_str(), off_t(ConfigurationFile::kMaxBytes) + 1), 0);
    const std::string longLine = dir.File("long.cfg");
    WriteWholeFile(longLine, kHeaderLine + std::string("S58=2\r\nS58=") + std::string(5000, '2') + "\r\n");
    struct Case {
        std::string path;
        Outcome outcome;
        int error;
        long line;
    } cases[] = {
        {dir.File("absent.cfg"), Outcome::CannotOpen, ENOENT, 0},
        // Once read whole or waited on for ever; now refused before they are opened.
        {dir.Path(), Outcome::CannotOpen, EISDIR, 0},
        {fifo, Outcome::CannotOpen, kErrorIsFifo, 0},
        {"/dev/zero", Outcome::CannotOpen, kErrorIsDevice, 0},
        {huge, Outcome::CannotRead, EFBIG, 0},
        {longLine, Outcome::LineInError, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RegisterCache scratch;
        long line = 0;
        int error = 0;
        EXPECT_EQ(ConfigurationFile::Load(c.path, scratch, line, error), c.outcome);
        EXPECT_EQ(error, c.error);
        if (c.outcome == Outcome::LineInError) {
            EXPECT_EQ(line, c.line);
        }
    }
    RegisterCache scratch;
    int error = 0;
    EXPECT_EQ(ConfigurationFile::Save(dir.File("no/such/dir.cfg"), scratch, error), Outcome::CannotCreate);
    EXPECT_EQ(error, ENOENT);
}

// Saving replaces the contents completely but carries the permissions of the old file over.
TEST(ConfigurationFile, SavingOverAPrivateFileKeepsItPrivate)
{
    TempDirectory dir;
    const std::string path = dir.File("CV7.cfg");
    WriteWholeFile(path, "old");
    // Set explicitly, since the mode WriteWholeFile leaves depends on the process's umask.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    RegisterCache registers;
    int error = 0;
    ASSERT_EQ(ConfigurationFile::Save(path, registers, error), Outcome::Done);
    EXPECT_EQ(ReadWholeFile(path), kHeaderLine);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // st_mode also holds the file type, which the mask removes before the permissions are
    // compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

using ConfigurationRoundTrip = SimDeviceTest;

// Saves what one router holds and restores it into another that differs, then compares the two
// register by register.
TEST_F(ConfigurationRoundTrip, SavedRouterRestoresIntoAnother)
{
    SimRouterOptions first;
    first.refuseRead.insert(58); // never read: missing from the file
    // A line break inside the value would split the I3 line in the file. The carriage return and
    // the line feed each become a blank, hence the two blanks expected between the texts below.
    first.firmwareText = "line one\r\nline two";
    Connected source = Connect(first, "first");
    ReadAll(*source.device);
    ASSERT_TRUE(source.device->SetOperatingMode(OperatingMode::InternetMpPlus));
    ASSERT_TRUE(source.device->SetPhoneNumber(2, "5559876"));

    TempDirectory dir;
    int error = 0;
    ASSERT_EQ(ConfigurationFile::Save(dir.File("CV7.cfg"), source.device->Registers(), error), Outcome::Done);
    std::string text = ReadWholeFile(dir.File("CV7.cfg"));
    // rfind from position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(text.rfind(kHeaderLine, 0), 0u);
    EXPECT_EQ(text.find("S58="), std::string::npos);
    // The leading line end in the pattern ties the name to the start of a line.
    EXPECT_NE(text.find("\r\nS71=4\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nI3=line one  line two\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nI7=C7A1234\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos); // no blank lines
    EXPECT_EQ(text.find("S0="), std::string::npos);

    Connected target = Connect({}, "second");
    // Both values differ from the source's. S58 is absent from the file, so its 3 has to survive
    // the restore; 77 in S62 has to give way to the source's value.
    target.router->SetRegister(58, "3", clock.NowMs());
    target.router->SetRegister(62, "77", clock.NowMs());
    RegisterCache scratch;
    long line = 0;
    ASSERT_EQ(ConfigurationFile::Load(dir.File("CV7.cfg"), scratch, line, error), Outcome::Done) << line;
    EXPECT_EQ(target.device->RestoreFrom(scratch), 1);

    int restored = 0;
    for (unsigned index = 0; index < kRegisterCount; ++index) {
        // S58 is left out because the two routers are meant to differ there.
        if (!RegisterTable[index].restorable || index == 58)
            continue;
        EXPECT_EQ(Register(*target.router, int(index)), Register(*source.router, int(index))) << RegisterTable[index].name;
        // Adds 1 for a register that was read from the source and belongs in the file, which is
        // how many the restore should write.
        restored += source.device->Entry(int(index)).valid && RegisterTable[index].saved;
    }
    EXPECT_EQ(restored, 19);
    // 19 registers make 38 commands, so a register is written even where the target already holds
    // the same value.
    EXPECT_EQ(CountCommands(*target.router, "ATS"), 2 * 19); // each write and its read back
    EXPECT_EQ(Register(*target.router, 58), "3");
    // The restore has to update the target's own cache too, not just the router behind it.
    EXPECT_EQ(target.device->Entry(kOperatingModeRow).number, OperatingMode::InternetMpPlus);
}

// S0 is left out when saving, yet a file that names it is still obeyed.
TEST_F(ConfigurationRoundTrip, RestoreWritesRegistersNeverSaved)
{
    ConnectOne();
    TempDirectory dir;
    WriteWholeFile(dir.File("c.cfg"), std::string(kHeaderLine) + "S0=5\r\nS51=\r\n");
    RegisterCache scratch;
    long line = 0;
    int error = 0;
    ASSERT_EQ(ConfigurationFile::Load(dir.File("c.cfg"), scratch, line, error), Outcome::Done);
    // Gives the empty S51 line something to clear; setting it on the simulated router directly
    // adds nothing to the command log checked below.
    router->SetRegister(kPhoneNumber1Row, "555", clock.NowMs());
    EXPECT_EQ(device->RestoreFrom(scratch), 1);
    EXPECT_EQ(router->Log().Commands(), (std::vector<std::string>{"ATS0=5", "ATS0?", "ATS51=", "ATS51?"}));
    EXPECT_EQ(Register(*router, 0), "5");
    EXPECT_EQ(Register(*router, kPhoneNumber1Row), "");
}

// A save that breaks off has to leave the old file byte for byte and no partial file beside it.
TEST_F(ConfigurationRoundTrip, FailedSaveKeepsTheOldFile)
{
    ConnectOne();
    ReadAll(*device);
    TempDirectory dir;
    const std::string old = std::string(kHeaderLine) + "S58=2\r\n";
    WriteWholeFile(dir.File("CV7.cfg"), old);

    // A file size limit makes the write fail part of the way through.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // The header takes 28 bytes, so it fits and the write breaks off among the registers. Lowering
    // just the soft limit lets the process raise it again afterwards without privileges.
    small.rlim_cur = 64;
    // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG instead.
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int error = 0;
    Outcome outcome = ConfigurationFile::Save(dir.File("CV7.cfg"), device->Registers(), error);
    // Undone before the checks, so that the limit cannot hit output written by the test itself,
    // and ahead of the signal handler, so that no write meets the limit with the default action
    // back in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(outcome, Outcome::CannotWrite);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadWholeFile(dir.File("CV7.cfg")), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // The one entry is the old file; a leftover temporary file would make it two.
    EXPECT_EQ(files, 1);
}

} // namespace
