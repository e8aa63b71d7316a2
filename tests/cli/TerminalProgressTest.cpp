/*
 * Checks what a long job's progress writes to standard error in each style, character for
 * character. The clock is virtual and moves only when a test advances it, so the moments at which
 * output is due, and the rates and times shown, are exact. RunJob plays one fixed job for all
 * three styles, and a second test passes register positions through RegisterReadProgress to check
 * what is counted.
 */
#include "cli/ErrorStream.h"
#include "cli/RegisterReadProgress.h"
#include "cli/TerminalProgress.h"
#include "model/RegisterTable.h"
#include "platform/os/Clock.h"
#include "tests/support/MemoryFile.h"

#include <gtest/gtest.h>

namespace {

// The registers read of a job over 12 s, a firmware transfer, a reboot wait, then a detection
// window of a minute.
std::string RunJob(TerminalProgress::Style style, const std::string& prefix)
{
    VirtualClock clock;
    MemoryFile err;
    ErrorStream stream(err.File(), style == TerminalProgress::Style::Bar);
    TerminalProgress progress(stream, style, prefix, clock);
    progress.Begin(TerminalProgress::Kind::Count, "registers read");
    progress.SetRange(0, 3);
    // Positions 0 to 3 are shown as 1/4 to 4/4 and fall at 0, 3, 6 and 9 s. As lines, 2/4 is
    // written at 3 s, 3/4 comes too soon after it, and 4/4 is due at 9 s.
    for (int i = 0; i < 4; ++i) {
        progress.SetPos(i);
        clock.Advance(3000);
    }
    progress.Begin(TerminalProgress::Kind::Bytes, "sending firmware", 128, 4096);
    progress.SetRange(0, 35);
    clock.Advance(2000);
    // Position 16 of 128 bytes each is 2048 bytes, half of the 4096 given to Begin, so the bar is
    // half full although the range runs to 35. 2 KiB in 2 s is 1.0 KiB/s, which leaves 2 s for the
    // rest.
    progress.SetPos(16);
    progress.Begin(TerminalProgress::Kind::Clock, "waiting for the router to restart");
    clock.Advance(12000);
    progress.Update();
    progress.BeginClock("detecting: trying NI1,", 60000);
    clock.Advance(7000);
    progress.Update();
    // Finish erases the bar, which is the last "\r\033[K" expected; it adds nothing to the lines.
    progress.Finish();
    return err.Text();
}

TEST(TerminalProgressTest, BarOnATerminalLinesElsewhereNothingWhenQuiet)
{
    const struct {
        TerminalProgress::Style style;
        const char* prefix;
        const char* expected;
    } cases[] = {
        // The first position falls in the job's first second: nothing yet.
        {TerminalProgress::Style::Bar, "",
            "\rregisters read 2/4 [==========>         ]\033[K"
            "\rregisters read 3/4 [===============>    ]\033[K"
            "\rregisters read 4/4 [====================]\033[K"
            "\rsending firmware 0/4 KiB [>                   ]\033[K"
            "\rsending firmware 2/4 KiB [==========>         ] 1.0 KiB/s, 0:02 left\033[K"
            "\rwaiting for the router to restart 0:00\033[K"
            "\rwaiting for the router to restart 0:12\033[K"
            "\rdetecting: trying NI1, 0:00 of 1:00\033[K"
            "\rdetecting: trying NI1, 0:07 of 1:00\033[K"
            "\r\033[K"},
        // A line when a phase begins, then at most one every five seconds.
        {TerminalProgress::Style::Lines, "/dev/pts/4: ",
            "/dev/pts/4: registers read 2/4\n"
            "/dev/pts/4: registers read 4/4\n"
            "/dev/pts/4: sending firmware 0/4 KiB\n"
            "/dev/pts/4: waiting for the router to restart 0:00\n"
            "/dev/pts/4: waiting for the router to restart 0:12\n"
            "/dev/pts/4: detecting: trying NI1, 0:00 of 1:00\n"
            "/dev/pts/4: detecting: trying NI1, 0:07 of 1:00\n"},
        {TerminalProgress::Style::Quiet, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunJob(c.style, c.prefix), c.expected);
}

// The opening walks 114 rows of the register table but reads 44 of them: the count is of reads.
TEST(TerminalProgressTest, RegistersAreCountedAsRead)
{
    VirtualClock clock;
    MemoryFile err;
    ErrorStream stream(err.File(), false);
    TerminalProgress progress(stream, TerminalProgress::Style::Lines, "", clock);
    RegisterReadProgress reads(progress);
    progress.Begin(TerminalProgress::Kind::Count, "registers read");
    // Moves past the job's first second, in which nothing is shown, so that the first register
    // read is reported at once.
    clock.Advance(2000);
    reads.SetRange(0, int(kRegisterCount) - 1);
    for (int row = 0; row < int(kRegisterCount); ++row)
        reads.SetPos(row);
    // The rows above all passed at one moment, so the reads after the first were counted but not
    // written. Five seconds later a line is due again, and Update writes the final count.
    clock.Advance(5000);
    progress.Update();
    EXPECT_EQ(err.Text(), "registers read 1/44\nregisters read 44/44\n");
}

}
