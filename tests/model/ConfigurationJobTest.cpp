#include "tests/support/SimDevice.h"

#include "model/AutoConfiguration.h"
#include "model/BoundedPoll.h"
#include "model/ManualConfiguration.h"
#include "model/OperatingMode.h"
#include "model/RouterSummary.h"
#include "sim/SimLineSetup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const SimRouterOptions kLine;
const std::string kSpid1 = SimLineSetup::SpidFor(SimSwitch::Ni1, kLine.lineNumber1);
const std::string kSpid2 = SimLineSetup::SpidFor(SimSwitch::Ni1, kLine.lineNumber2);

class ConfigurationJobTest : public SimDeviceTest {
protected:
    // A router set up for its NI1 line with both numbers and SPIDs, in operating mode `rawMode`
    // (S71), read and confirmed as the options page leaves it; its log starts empty.
    void ConnectConfigured(const SimRouterOptions& options = {}, const std::string& rawMode = "1")
    {
        ConnectOne(options);
        clock.Advance(3000); // the line is up
        router->SetRegister(kSwitchTypeRow, "2", clock.NowMs());
        router->SetRegister(kPhoneNumber1Row, kLine.lineNumber1, clock.NowMs());
        router->SetRegister(kSpid1Row, kSpid1, clock.NowMs());
        router->SetRegister(kPhoneNumber2Row, kLine.lineNumber2, clock.NowMs());
        router->SetRegister(kSpid2Row, kSpid2, clock.NowMs());
        router->SetRegister(kOperatingModeRow, rawMode, clock.NowMs());
        ReadAll(*device);
        device->ConfirmConfigurationValues();
        router->Log().Clear();
    }

    JobOutcome RunManual(const ConfigurationChoices& choices)
    {
        ManualConfiguration job(*device);
        job.Begin(choices);
        JobOutcome outcome = JobOutcome::Running();
        while (outcome.IsRunning())
            outcome = job.Tick();
        failedStep = job.FailedStep();
        failure = job.Failure();
        return outcome;
    }

    ManualConfiguration::Step failedStep = ManualConfiguration::kFinished;
    std::string failure;
};

ConfigurationChoices NoSave(ConfigurationChoices choices)
{
    choices.save = false;
    return choices;
}

ConfigurationChoices EveryFieldChanged()
{
    ConfigurationChoices choices;
    choices.switchType = SwitchType::Dms100Custom;
    choices.channels[0].number = "5552345009";
    choices.channels[0].spid = kSpid1; // as the router holds it
    choices.channels[1].spid = "55523450020102";
    choices.phonePortOn[0] = true; // as the router holds it
    choices.phonePortOn[1] = false;
    choices.mode = OperatingMode::PointToPointV120;
    return choices;
}

struct ManualCase {
    const char* name;
    const char* rawMode; // S71 before the job
    ConfigurationChoices choices;
    Lines heard;
};

// Named in test listings by its name, not its bytes.
void PrintTo(const ManualCase& c, std::ostream* out)
{
    *out << c.name;
}

class ManualConfigurationTest : public ConfigurationJobTest, public testing::WithParamInterface<ManualCase> {};

// The router hears each differing value in the pages' order, each write read back, S73 before
// S71 and the store command last; what it already holds it does not hear.
TEST_P(ManualConfigurationTest, WritesWhatDiffersInThePagesOrder)
{
    const ManualCase& given = GetParam();
    ConnectConfigured({}, given.rawMode);
    JobOutcome outcome = RunManual(given.choices);
    EXPECT_TRUE(outcome.IsDone());
    EXPECT_EQ(router->Log().Commands(), given.heard);
}

INSTANTIATE_TEST_SUITE_P(Choices, ManualConfigurationTest,
    testing::Values(ManualCase {"NothingChosenOnlySaves", "1", {}, {"AT&W0"}},
        ManualCase {"NothingChosenWithoutSaveSendsNothing", "1", NoSave({}), {}},
        ManualCase {"EveryPageWritesWhatDiffers", "1", EveryFieldChanged(),
            {"ATS50=3", "ATS50?", "ATS51=5552345009", "ATS51?", "ATS54=55523450020102", "ATS54?", "ATS57=0",
                "ATS57?", "ATS73=0", "ATS73?", "ATS71=2", "ATS71?", "AT&W0"}},
        ManualCase {"AutoSelectIsLeftOnOpeningWithoutAMode", "0", NoSave({}), {"ATS71=4", "ATS71?"}},
        ManualCase {"AChosenModeLeavesAutoSelectInOneWrite", "0",
            NoSave({.mode = OperatingMode::InternetPpp}), {"ATS71=1", "ATS71?"}},
        ManualCase {"TheModeHeldIsNotWrittenAgain", "8", NoSave({.mode = OperatingMode::InternetMpPlus}), {}},
        ManualCase {"AnUnlistedModeStays", "3", NoSave({}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    int refused; // the register whose writes the router refuses
    bool refuseSave;
    ManualConfiguration::Step step;
    const char* failure;
    Lines heard;
};

// Named in test listings by its name, not its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class ManualRefusalTest : public ConfigurationJobTest, public testing::WithParamInterface<RefusalCase> {};

// A refused write ends the job: it names its step in the page's words and nothing after it is sent.
TEST_P(ManualRefusalTest, FailsNamingTheStepAndWritesNoMore)
{
    const RefusalCase& given = GetParam();
    SimRouterOptions options;
    if (given.refused)
        options.refuseWrite = {given.refused};
    options.refuseSave = given.refuseSave;
    ConnectConfigured(options);
    JobOutcome outcome = RunManual(EveryFieldChanged());
    EXPECT_TRUE(outcome.IsFailed());
    EXPECT_EQ(outcome.reason, JobOutcome::Reason::RouterFailed);
    EXPECT_EQ(failedStep, given.step);
    EXPECT_EQ(failure, given.failure);
    Lines heard = router->Log().Commands();
    EXPECT_EQ(Lines(heard.end() - long(std::min(heard.size(), given.heard.size())), heard.end()), given.heard);
    EXPECT_EQ(CountCommands("AT&W"), given.refuseSave ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, ManualRefusalTest,
    testing::Values(RefusalCase {"SwitchType", kSwitchTypeRow, false, ManualConfiguration::kSwitchType,
                        "Unable to change switch type to DMS-100 Custom.", {"ATS50=3"}},
        RefusalCase {"PhoneNumber", kPhoneNumber1Row, false, ManualConfiguration::kChannel1Number,
            "Unable to change phone number to 5552345009.", {"ATS50?", "ATS51=5552345009"}},
        RefusalCase {"Spid", kSpid2Row, false, ManualConfiguration::kChannel2Spid,
            "Unable to change SPID to 55523450020102.", {"ATS51?", "ATS54=55523450020102"}},
        RefusalCase {"PhonePort", kPhonePort2Row, false, ManualConfiguration::kPhonePort2,
            "Unable to change the enabled state for phone port 2.", {"ATS54?", "ATS57=0"}},
        RefusalCase {"ModeAtS73", kV120SettingRow, false, ManualConfiguration::kOperatingMode,
            "Unable to set Point to Point access mode", {"ATS57?", "ATS73=0"}},
        RefusalCase {"Save", 0, true, ManualConfiguration::kSave, "Failed to completely save current configuration.",
            {"ATS71?", "AT&W0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The detection runs on a line that never reaches the SPID stage until it is ended: by Cancel
// (the abort) or by its time limit. Either way the held values go back to the router.
struct EndCase {
    const char* name;
    int64_t timeLimitMs;
    int64_t abortAfterMs; // -1: never
    JobOutcome::Reason reason;
};

// Named in test listings by its name, not its bytes.
void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class AutoConfigurationEndTest : public ConfigurationJobTest, public testing::WithParamInterface<EndCase> {};

TEST_P(AutoConfigurationEndTest, PutsBackWhatWasHeld)
{
    const EndCase& given = GetParam();
    SimRouterOptions options;
    options.stage3AfterMs = 3600000; // the switch never answers in time
    ConnectConfigured(options);
    const AutoConfiguration::Held held {SwitchType::Ni1, {kSpid1, kSpid2}};
    const DetectionChoices choices {true, kLine.lineNumber1, true, kLine.lineNumber2};
    AutoConfiguration job(*device);
    job.Begin(given.timeLimitMs);
    const int64_t start = clock.NowMs();
    size_t ended = 0;
    JobOutcome outcome = JobOutcome::Running();
    while (outcome.IsRunning()) {
        if (given.abortAfterMs >= 0 && clock.NowMs() - start >= given.abortAfterMs)
            device->AbortWait();
        const bool detecting = job.NextPhase() == AutoConfiguration::Phase::Detect;
        outcome = job.Tick(BoundedPoll::kNoLimit, choices, held);
        if (detecting && job.NextPhase() != AutoConfiguration::Phase::Detect)
            ended = router->Log().Commands().size();
        clock.Advance(std::max(outcome.delayMs, 1));
    }
    EXPECT_EQ(outcome.reason, given.reason);
    if (given.timeLimitMs != AutoConfiguration::kNoTimeLimit)
        EXPECT_GE(clock.NowMs() - start, given.timeLimitMs);
    Lines heard = router->Log().Commands();
    EXPECT_EQ(Lines(heard.begin() + long(ended), heard.end()),
        (Lines {"ATS50=2", "ATS50?", "ATS52=" + kSpid1, "ATS52?", "ATS54=" + kSpid2, "ATS54?"}));
    EXPECT_EQ(job.Settled().switchType, SwitchType::Ni1);
    EXPECT_EQ(job.Settled().spids[1], kSpid2);
}

INSTANTIATE_TEST_SUITE_P(Ends, AutoConfigurationEndTest,
    testing::Values(EndCase {"Cancel", AutoConfiguration::kNoTimeLimit, 90000, JobOutcome::Reason::Aborted},
        EndCase {"TimeLimit", AutoConfiguration::kAllGuessesMs, -1, JobOutcome::Reason::LimitReached}),
    [](const auto& info) { return std::string(info.param.name); });

// A run that finds the line adopts the router's switch type and SPIDs, whatever was held.
TEST_F(ConfigurationJobTest, AutoConfigurationAdoptsWhatTheRouterFound)
{
    ConnectOne();
    router->SetRegister(kSwitchTypeRow, "4", clock.NowMs());
    clock.Advance(3000);
    AutoConfiguration job(*device);
    job.Begin();
    JobOutcome outcome = JobOutcome::Running();
    while (outcome.IsRunning()) {
        outcome = job.Tick(BoundedPoll::kNoLimit, {true, kLine.lineNumber1, true, kLine.lineNumber2},
            {SwitchType::Unknown, {"1", "2"}});
        clock.Advance(std::max(outcome.delayMs, 1));
    }
    EXPECT_TRUE(outcome.IsDone());
    EXPECT_EQ(job.FailedChannel(), 0);
    EXPECT_EQ(job.Settled().switchType, SwitchType::Ni1);
    EXPECT_EQ(job.Settled().spids[0], kSpid1);
    EXPECT_EQ(job.Settled().spids[1], kSpid2);
}

// The progress line: each guess in turn, its clock running from 0 to the window's length.
TEST_F(ConfigurationJobTest, AutoConfigurationTellsItsGuessesAndTheirClock)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    ConnectOne(options);
    AutoConfiguration job(*device);
    job.Begin(AutoConfiguration::kAllGuessesMs);
    std::vector<int> guesses;
    int64_t longest = 0;
    JobOutcome outcome = JobOutcome::Running();
    while (job.NextPhase() == AutoConfiguration::Phase::Detect) {
        outcome = job.Tick(BoundedPoll::kNoLimit, {true, kLine.lineNumber1, true, kLine.lineNumber2}, {});
        if (job.Guess() != SwitchType::Unknown) {
            if (guesses.empty() || guesses.back() != job.Guess())
                guesses.push_back(job.Guess());
            longest = std::max(longest, job.WindowElapsedSeconds());
        }
        clock.Advance(std::max(outcome.delayMs, 1));
    }
    EXPECT_EQ(guesses, (std::vector<int> {SwitchType::AutoSpid, SwitchType::Att5essCustom, SwitchType::AttPointToPoint}));
    EXPECT_GE(longest, AutoConfiguration::kWindowSeconds - 1);
    EXPECT_LE(longest, AutoConfiguration::kWindowSeconds + 1);
}

TEST_F(ConfigurationJobTest, SummaryReadsFromTheCacheWhatShowPrints)
{
    ConnectConfigured();
    RouterSummary summary;
    ASSERT_TRUE(summary.Read(*device));
    EXPECT_EQ(router->Log().Commands(), Lines {});
    EXPECT_EQ(summary.model, kLine.productText);
    EXPECT_EQ(summary.firmware, kLine.firmwareText);
    EXPECT_EQ(summary.serialNumber, kLine.serialNumber);
    EXPECT_EQ(summary.switchTypeName, "NI1");
    EXPECT_TRUE(summary.lineUp);
    EXPECT_GE(summary.lineStatus, 1);
    EXPECT_EQ(summary.channels[1].phoneNumber, kLine.lineNumber2);
    EXPECT_EQ(summary.channels[1].spid, kSpid2);
    EXPECT_TRUE(summary.channels[1].inUse);
    EXPECT_TRUE(summary.phonePortOn[0]);
    EXPECT_TRUE(summary.phonePortOn[1]);
    EXPECT_EQ(summary.mode, OperatingMode::InternetPpp);
    EXPECT_EQ(summary.modeName, "Internet Access (PPP)");
}

// A value the router will not give fails the summary; a port that reads as off is no answer.
TEST_F(ConfigurationJobTest, SummaryFailsAtAReadTheRouterRefuses)
{
    for (int refused : {kPhonePort2Row, kOperatingModeRow, kFirmwareRow}) {
        SCOPED_TRACE(refused);
        SimRouterOptions options;
        options.refuseRead = {refused};
        ConnectConfigured(options);
        RouterSummary summary;
        EXPECT_FALSE(summary.Read(*device));
    }
}

} // namespace
