// The outside receiver of a download: a real program, in real time.
#include "sim/ProcessReceiver.h"
#include "sim/SimRouter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Polls `until` for up to two seconds of real time.
bool Within2s(const std::function<bool()>& until)
{
    // The count adds up the requested sleeps, 400 of 5 ms, not time measured on a clock, so a busy
    // machine may wait longer than two seconds but gets its 400 checks.
    for (int waited = 0; waited < 2000; waited += 5) {
        if (until())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A last look after the final sleep, for a condition that came true during it.
    return until();
}

TEST(ProcessReceiver, TheProgramGetsTheBytesAndItsAnswerComesBackUntilItEnds)
{
    struct Case {
        const char* command;
        std::string expected; // what comes back before the program has ended
    };
    // The first program stops reading after three of the six bytes, the second reads nothing and
    // ends with a nonzero status, and the third cannot be started, its shell's message being
    // thrown away. All three have to count as finished.
    for (const Case& c : {Case {"head -c 3", "abc"}, Case {"printf ACK; exit 3", "ACK"}, Case {"exec /nonexistent 2>/dev/null", ""}}) {
        SCOPED_TRACE(c.command);
        ProcessReceiver receiver(c.command);
        receiver.Start(0);
        receiver.Feed("abcdef", 0);
        std::string answer;
        EXPECT_TRUE(Within2s([&] {
            // Output is taken before the end is asked for, and not again after the loop. So the
            // comparison below also requires that the receiver does not report its end while
            // output is still waiting.
            answer += receiver.TakeOutput(0);
            return receiver.IsFinished();
        }));
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(receiver.WaitFd(), -1);
    }
}

TEST(ProcessReceiver, RouterHandsItsDownloadModeOverAndRebootsAfterwards)
{
    SimRouterOptions options;
    options.receiverCommand = "head -c 4";
    options.rebootMs = 1000;
    SimRouter router(options, 0);
    router.Receive("\x41\x54\x1B\x5B\x1B\x2D\x0D", 0);
    ASSERT_EQ(router.CurrentMode(1), SimRouter::Mode::Download);
    EXPECT_GE(router.WaitFd(), 0);
    // These are just the four bytes that `head -c 4` waits for; with fewer the program would not
    // end and the poll would time out.
    router.Receive("\x02\x01\xFE\x55", 2);
    std::string output;
    EXPECT_TRUE(Within2s([&] {
        // Simulated time stands at 100 while the program runs in real time. The reboot therefore
        // starts at 100 and, with `rebootMs` at 1000, is over at 1100, the time the last check
        // uses.
        output += router.TakeOutput(100);
        return router.CurrentMode(100) != SimRouter::Mode::Download;
    }));
    output += router.TakeOutput(100);
    EXPECT_NE(output.find("\x02\x01\xFE\x55"), std::string::npos) << "the program's answer reaches the computer";
    EXPECT_EQ(router.CurrentMode(100), SimRouter::Mode::Rebooting);
    // The outside program took the bytes, so the router has no download of its own to show.
    EXPECT_EQ(router.LastDownload(), nullptr);
    EXPECT_EQ(router.CurrentMode(1100), SimRouter::Mode::Command);
}

TEST(ProcessReceiver, InputNoiseReachesTheProgram)
{
    SimRouterOptions options;
    // Four bytes are sent and each is doubled, which makes eight. Without the noise the program
    // would go on waiting for the other four and the poll would fail.
    options.receiverCommand = "head -c 8";
    options.faultsFrom = "AT\x1B[";
    options.noise.terms = {{SimNoiseKind::Dup, 1.0, SimNoiseDirection::In}};
    SimRouter router(options, 0);
    router.Receive("\x41\x54\x1B\x5B\x1B\x2D\x0D", 0);
    ASSERT_EQ(router.CurrentMode(1), SimRouter::Mode::Download);
    router.Receive("\x02\x01\xFE\x55", 2);
    std::string output;
    EXPECT_TRUE(Within2s([&] {
        output += router.TakeOutput(100);
        return router.CurrentMode(100) != SimRouter::Mode::Download;
    }));
    output += router.TakeOutput(100);
    EXPECT_NE(output.find("\x02\x02\x01\x01\xFE\xFE\x55\x55"), std::string::npos) << testing::PrintToString(output);
}

} // namespace
