#include "tests/support/SimDevice.h"

#include <vector>

namespace {

// Runs a detection as the review page does: one step per tick, waiting the delay the step asks
// for, until the run ends.
struct DetectionRun {
    bool result = false;
    int step = 0;
    int failedChannel = 0;
    int calls = 0;
    std::vector<int> steps; // the step each call executed
};

class DetectionTest : public SimDeviceTest {
protected:
    DetectionRun Run(unsigned stepLimit, bool channel1 = true, bool channel2 = true, int maxCalls = 100000)
    {
        DetectionRun run;
        do {
            int delayMs = 1;
            run.steps.push_back(run.step);
            run.result = device->AutoConfigureStep(run.step, delayMs, run.failedChannel, stepLimit, channel1,
                                                   "5552345001", channel2, "5552345002");
            ++run.calls;
            clock.Advance(delayMs);
        } while (run.result && run.step != 0 && run.calls < maxCalls);
        return run;
    }

    int Writes() { return CountCommands("ATS") - Queries(); }
    int Queries()
    {
        int count = 0;
        for (const std::string& line : router->Log().Commands())
            count += line.back() == '?';
        return count;
    }
};

TEST_F(DetectionTest, ConfiguredRouterEndsAtOnceWithoutWriting)
{
    SimRouterOptions options;
    options.replies[kLineStatusRow] = {"4", -1};
    ConnectOne(options);
    DetectionRun run = Run(100);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.calls, 1);
    EXPECT_EQ(run.step, 0);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(DetectionTest, AutoSpidFindsSwitchTypeAndSpids)
{
    ConnectOne();
    clock.Advance(3000); // the line is up
    DetectionRun run = Run(1000);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.step, 0);
    EXPECT_EQ(run.failedChannel, 0);
    EXPECT_EQ(run.steps.back(), 11);
    EXPECT_EQ(CountCommands("ATS50=4"), 1);
    EXPECT_EQ(CountCommands("ATS50="), 1);
    // S50 holds what the router found, not the guess.
    EXPECT_EQ(device->Entry(kSwitchTypeRow).number, SwitchType::Ni1);
    EXPECT_EQ(device->Entry(kSwitchTypeRow).valid, 1);
    EXPECT_EQ(Register(*router, kSwitchTypeRow), "2");
    std::string spid;
    EXPECT_TRUE(device->GetSpid(2, spid));
    EXPECT_FALSE(spid.empty());
}

TEST_F(DetectionTest, WindowPassingWithoutASpidNamesItsChannel)
{
    for (int missing : {1, 2}) {
        SCOPED_TRACE(missing);
        SimRouterOptions options;
        options.replies[missing == 1 ? kSpid1Row : kSpid2Row] = {"", -1};
        ConnectOne(options);
        clock.Advance(3000);
        DetectionRun run = Run(1000);
        EXPECT_TRUE(run.result);
        EXPECT_EQ(run.step, 0);
        EXPECT_EQ(run.failedChannel, missing);
        EXPECT_EQ(run.steps.back(), 7);
        EXPECT_EQ(CountCommands("ATS50="), 1); // the router reached the SPID stage: no second guess
    }
}

TEST_F(DetectionTest, DisabledChannelTwoIsClearedAndNeverReadBack)
{
    ConnectOne();
    clock.Advance(3000);
    DetectionRun run = Run(1000, true, false);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.step, 0);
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
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.calls, 101);
}

// Once the three guesses have had their windows, the last one is no finding: the run waits,
// a second a pass and without a word to the router, until it is aborted.
TEST_F(DetectionTest, AllGuessesTriedWaitsForTheAbort)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    ConnectOne(options);
    DetectionRun run;
    auto runFor = [&](int64_t ms) {
        const int64_t end = clock.NowMs() + ms;
        int calls = 0;
        while (run.result && clock.NowMs() < end) {
            int delayMs = 1;
            run.result = device->AutoConfigureStep(run.step, delayMs, run.failedChannel, unsigned(-1), true,
                                                   "5552345001", true, "5552345002");
            ++calls;
            clock.Advance(delayMs);
        }
        return calls;
    };
    run.result = true;
    runFor(200000); // three windows of 60 s, and some
    ASSERT_TRUE(run.result);
    std::vector<std::string> guesses;
    for (const std::string& line : router->Log().Commands()) {
        if (line.rfind("ATS50=", 0) == 0)
            guesses.push_back(line);
    }
    EXPECT_EQ(guesses, (std::vector<std::string>{"ATS50=4", "ATS50=1", "ATS50=0"}));

    const size_t heard = router->Log().Commands().size();
    int calls = runFor(600000);
    EXPECT_TRUE(run.result);
    EXPECT_NE(run.step, 0);
    EXPECT_LE(calls, 2 * 600 + 2);
    EXPECT_EQ(router->Log().Commands().size(), heard);

    device->AbortWait();
    EXPECT_LE(runFor(600000), 2);
    EXPECT_FALSE(run.result);
}

TEST_F(DetectionTest, AbortEndsTheRunAtTheNextWait)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    ConnectOne(options);
    int step = 0, delayMs = 0, failedChannel = 0;
    auto next = [&] {
        return device->AutoConfigureStep(step, delayMs, failedChannel, unsigned(-1), true, "5552345001", true,
                                         "5552345002");
    };
    for (int call = 0; call < 20; ++call)
        ASSERT_TRUE(next());
    device->AbortWait();
    bool result = true;
    for (int call = 0; call < 2 && result; ++call)
        result = next();
    EXPECT_FALSE(result);
}

} // namespace
