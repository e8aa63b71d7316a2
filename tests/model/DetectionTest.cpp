/*
 * Drives the automatic detection of switch type and SPIDs step by step against a simulated router.
 * A run is begun once and then stepped until its outcome is no longer running, with the simulated
 * clock moved on by the delay each step asks for, so minutes of waiting pass at once. The tests
 * then judge the run by its outcome, the channel it names as failed, the number of calls and the
 * commands the router heard.
 */
#include "tests/support/SimDevice.h"

#include "model/BoundedPoll.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs a detection as the review page does: one step per tick, waiting the delay the step asks
// for, until the run ends.
struct DetectionRun {
    JobOutcome outcome = JobOutcome::Running();
    // 0 when no channel failed, else 1 or 2.
    int failedChannel = 0;
    int calls = 0;
    std::vector<std::string> lastCall; // what the router heard in the last call
};

const DetectionChoices kBothChannels {true, "5552345001", true, "5552345002"};

class DetectionTest : public SimDeviceTest {
protected:
    // If maxCalls is reached the outcome is still running, so a run that does not end fails its
    // test instead of hanging it.
    DetectionRun Run(unsigned stepLimit, bool channel1 = true, bool channel2 = true, int maxCalls = 100000)
    {
        DetectionRun run;
        device->BeginAutoConfigure();
        do {
            // The log length before the step marks where this step's commands begin; the tail from
            // there on becomes lastCall.
            const size_t heard = router->Log().Commands().size();
            run.outcome = device->AutoConfigureStep(stepLimit, {channel1, "5552345001", channel2, "5552345002"});
            run.failedChannel = device->AutoConfigureFailedChannel();
            const std::vector<std::string>& commands = router->Log().Commands();
            run.lastCall.assign(commands.begin() + long(heard), commands.end());
            ++run.calls;
            // At least 1 ms, since a step that asks for no delay would otherwise leave the clock
            // standing and no window could run out.
            clock.Advance(std::max(run.outcome.delayMs, 1));
        } while (run.outcome.IsRunning() && run.calls < maxCalls);
        return run;
    }

    // Register reads and writes both start with ATS and reads end in a question mark: ATS50=4
    // followed by ATS50? counts 2 - 1 = 1 write.
    int Writes() { return CountCommands("ATS") - Queries(); }
    int Queries()
    {
        int count = 0;
        for (const std::string& line : router->Log().Commands())
            count += line.back() == '?';
        return count;
    }
};

// The scripted line status already tells of a working line, so the first step ends the run.
TEST_F(DetectionTest, ConfiguredRouterEndsAtOnceWithoutWriting)
{
    SimRouterOptions options;
    options.replies[kLineStatusRow] = {"4", -1};
    ConnectOne(options);
    DetectionRun run = Run(100);
    EXPECT_TRUE(run.outcome.IsDone());
    EXPECT_EQ(run.calls, 1);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(DetectionTest, AutoSpidFindsSwitchTypeAndSpids)
{
    ConnectOne();
    clock.Advance(3000); // the line is up
    DetectionRun run = Run(1000);
    EXPECT_TRUE(run.outcome.IsDone());
    EXPECT_EQ(run.failedChannel, 0);
    EXPECT_EQ(run.lastCall, (std::vector<std::string>{"ATS54?"})); // it ends reading SPID 2 back
    EXPECT_EQ(CountCommands("ATS50=4"), 1);
    // A single write to S50 shows that the first guess was enough.
    EXPECT_EQ(CountCommands("ATS50="), 1);
    // S50 holds what the router found, not the guess.
    EXPECT_EQ(device->Entry(kSwitchTypeRow).number, SwitchType::Ni1);
    EXPECT_EQ(device->Entry(kSwitchTypeRow).valid, 1);
    EXPECT_EQ(Register(*router, kSwitchTypeRow), "2");
    std::string spid;
    EXPECT_TRUE(device->GetSpid(2, spid));
    EXPECT_FALSE(spid.empty());
}

// A missing SPID still ends the run as done, so a caller has to look at the failed channel as well
// as the outcome.
TEST_F(DetectionTest, WindowPassingWithoutASpidNamesItsChannel)
{
    for (int missing : {1, 2}) {
        SCOPED_TRACE(missing);
        SimRouterOptions options;
        options.replies[missing == 1 ? kSpid1Row : kSpid2Row] = {"", -1};
        ConnectOne(options);
        clock.Advance(3000);
        DetectionRun run = Run(1000);
        EXPECT_TRUE(run.outcome.IsDone());
        EXPECT_EQ(run.failedChannel, missing);
        EXPECT_TRUE(run.lastCall.empty()); // it ends when the window has passed
        EXPECT_EQ(CountCommands("ATS50="), 1); // the router reached the SPID stage: no second guess
    }
}

// Channel 2's number is cleared with an empty write, and its SPID is not asked for.
TEST_F(DetectionTest, DisabledChannelTwoIsClearedAndNeverReadBack)
{
    ConnectOne();
    clock.Advance(3000);
    DetectionRun run = Run(1000, true, false);
    EXPECT_TRUE(run.outcome.IsDone());
    EXPECT_EQ(CountCommands("ATS53="), 1);
    EXPECT_EQ(Register(*router, kPhoneNumber2Row), "");
    EXPECT_EQ(CountCommands("ATS54?"), 0);
}

TEST_F(DetectionTest, StepLimitEndsTheRun)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    ConnectOne(options);
    DetectionRun run = Run(100);
    EXPECT_TRUE(run.outcome.IsFailed());
    EXPECT_EQ(run.outcome.reason, JobOutcome::Reason::LimitReached);
    // The limit allows 100 steps that leave the run going; the 101st reports it.
    EXPECT_EQ(run.calls, 101);
}

// A refused write ends the run as failed at once, before any switch type is tried.
TEST_F(DetectionTest, RefusedNumberEndsTheRunAsTheRoutersFailure)
{
    SimRouterOptions options;
    options.refuseWrite = {kPhoneNumber1Row};
    ConnectOne(options);
    clock.Advance(3000);
    DetectionRun run = Run(1000);
    EXPECT_TRUE(run.outcome.IsFailed());
    EXPECT_EQ(run.outcome.reason, JobOutcome::Reason::RouterFailed);
    EXPECT_EQ(run.calls, 2); // the line check, then the write of the first number
    EXPECT_EQ(CountCommands("ATS50="), 0);
}

// Once the three guesses have had their windows, the last one is no finding: the run waits,
// a second a pass and without a word to the router, until it is aborted.
TEST_F(DetectionTest, AllGuessesTriedWaitsForTheAbort)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    ConnectOne(options);
    // Kept outside the lambda so that each runFor carries on the same run where the last one
    // stopped.
    JobOutcome outcome = JobOutcome::Running();
    auto runFor = [&](int64_t ms) {
        const int64_t end = clock.NowMs() + ms;
        int calls = 0;
        while (outcome.IsRunning() && clock.NowMs() < end) {
            outcome = device->AutoConfigureStep(BoundedPoll::kNoLimit, kBothChannels);
            ++calls;
            clock.Advance(std::max(outcome.delayMs, 1));
        }
        return calls;
    };
    device->BeginAutoConfigure();
    // The windows take 3 x 60 = 180 s, which leaves 20 s in the final wait.
    runFor(200000); // three windows of 60 s, and some
    ASSERT_TRUE(outcome.IsRunning());
    std::vector<std::string> guesses;
    for (const std::string& line : router->Log().Commands()) {
        if (line.rfind("ATS50=", 0) == 0)
            guesses.push_back(line);
    }
    EXPECT_EQ(guesses, (std::vector<std::string>{"ATS50=4", "ATS50=1", "ATS50=0"}));

    const size_t heard = router->Log().Commands().size();
    int calls = runFor(600000);
    EXPECT_TRUE(outcome.IsRunning());
    EXPECT_EQ(outcome.delayMs, 1000);
    // At a second a pass, 600 s take about 600 calls; the bound leaves room for twice that, but
    // not for a run that spins 1 ms at a time.
    EXPECT_LE(calls, 2 * 600 + 2);
    EXPECT_EQ(router->Log().Commands().size(), heard);

    device->AbortWait();
    // Returns early, as the loop stops once the outcome is no longer running.
    EXPECT_LE(runFor(600000), 2);
    EXPECT_EQ(outcome.reason, JobOutcome::Reason::Aborted);
}

TEST_F(DetectionTest, AbortEndsTheRunAtTheNextWait)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    ConnectOne(options);
    auto next = [&] { return device->AutoConfigureStep(BoundedPoll::kNoLimit, kBothChannels); };
    device->BeginAutoConfigure();
    // Takes the run well past its start, so that the abort meets it under way.
    for (int call = 0; call < 20; ++call)
        ASSERT_TRUE(next().IsRunning());
    device->AbortWait();
    JobOutcome outcome = JobOutcome::Running();
    // Two calls are allowed because the abort takes effect at a wait, and the next step need not
    // be one.
    for (int call = 0; call < 2 && outcome.IsRunning(); ++call)
        outcome = next();
    EXPECT_TRUE(outcome.IsFailed());
    EXPECT_EQ(outcome.reason, JobOutcome::Reason::Aborted);
}

} // namespace
