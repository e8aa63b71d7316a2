/*
 * Tests the registration call at two levels against a simulated router on a virtual clock. The
 * first tests use the device's own pieces: the dial line, lines sent, waits for text, and the
 * keeping and restoring of S71 and S73, which the dial line overwrites. The later ones run
 * RegistrationCall, which joins these pieces: Begin checks the record, Tick is called until the
 * job stops running, and HangUp is left to the caller. The fixtures share `device`, `router` and
 * `clock`, and the router's log is cleared where a check should see only what follows.
 */
#include "tests/support/SimDevice.h"

#include "link/ProgressSink.h"
#include "model/RegisterTable.h"
#include "model/RegistrationCall.h"
#include "model/RegistrationRowCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using RegistrationCallTest = SimDeviceTest;

// The fixed start of each dial line; prefixes and number follow the D directly. It sets S71 to 2
// and S73 to 0, which is why both registers have to be kept before a call and put back after it.
const std::string kDialCommand = "AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0 D";

// The data service echoes every byte, so the test chooses exactly what arrives.
class EchoCallTest : public SimDeviceTest {
protected:
    // Leaves the test inside an open data call. The log is cleared last, so it then holds only
    // what the test itself sends.
    void SetUp() override
    {
        SimRouterOptions options;
        options.lineUpAfterMs = 0;
        ConnectOne(options);
        ASSERT_TRUE(device->SendRegistrationDial("", "", router->Options().dataNumber));
        ASSERT_TRUE(device->WaitForText("CONNECT", true, 30));
        router->Log().Clear();
    }
};

// The explicit lengths are needed: a string built from the bare literal would end at its first NUL
// and the line would be just Welcome and a carriage return.
TEST_F(EchoCallTest, WaitTreatsNulAsAnOrdinaryByteAndKeepsWhatFollowsItsText)
{
    // Telnet's CR NUL before a prompt and a NUL right after it.
    ASSERT_TRUE(device->SendLine(std::string("Welcome\r\0login: \0tail", 22)));
    EXPECT_TRUE(device->WaitForText("login: ", true, 2));
    // Passing false searches what the wait before left in the buffer, so this finds the bytes that
    // came right behind the prompt.
    EXPECT_TRUE(device->WaitForText(std::string("\0tail", 5), false, 2));
    // A text with a NUL between its characters is searched for as it is.
    ASSERT_TRUE(device->SendLine(std::string("Pass\0word:", 10)));
    EXPECT_TRUE(device->WaitForText(std::string("Pass\0word:", 10), true, 2));
    EXPECT_FALSE(device->WaitForText("Password:", true, 2));
}

TEST_F(EchoCallTest, WaitEndsAfterSilenceOrAFullBufferAndAnEmptyTextIsFoundAtOnce)
{
    // The third argument is in seconds, so 3 must use up at least 3000 ms of the virtual clock
    // when nothing arrives.
    int64_t start = clock.NowMs();
    EXPECT_FALSE(device->WaitForText("Login: ", true, 3));
    EXPECT_GE(clock.NowMs() - start, 3000);

    // The echo of 5000 bytes fills the wait's buffer, which ends the wait before its 2 seconds of
    // silence are over.
    ASSERT_TRUE(device->SendLine(std::string(5000, 'x')));
    start = clock.NowMs();
    EXPECT_FALSE(device->WaitForText("y", true, 2));
    EXPECT_LT(clock.NowMs() - start, 2000); // full, not silent
    // What came stays for the next wait unless it clears.
    EXPECT_TRUE(device->WaitForText("xxx", false, 2));

    // The clock must not move at all, although 30 seconds are allowed.
    start = clock.NowMs();
    EXPECT_TRUE(device->WaitForText("", true, 30));
    EXPECT_EQ(clock.NowMs(), start);
}

TEST_F(EchoCallTest, LineIsItsTextAndOneCarriageReturnAndAnEmptyLineTheReturnAlone)
{
    ASSERT_TRUE(device->SendLine("[User] Last Name=Lovelace"));
    ASSERT_TRUE(device->SendLine(""));
    // The exact comparison rules out a line feed: the first return ends the text line and the
    // second is the whole empty line.
    EXPECT_EQ(router->Log().AllReceived(), "[User] Last Name=Lovelace\r\r");
}

TEST_F(RegistrationCallTest, DialLineCarriesThePrefixesAndRefusesAnythingButDialText)
{
    ConnectOne();
    ASSERT_TRUE(device->SendRegistrationDial("9,", "*70,", "18005550199"));
    ASSERT_FALSE(router->Log().Commands().empty());
    // The order on the line is outside prefix, call waiting prefix, number, with nothing put
    // between them.
    EXPECT_EQ(router->Log().Commands().front(), kDialCommand + "9,*70,18005550199");
    device->Hangup();
    router->Log().Clear();
    // Hyphen, parentheses, asterisk and space all pass through unchanged, so the texts are checked
    // but not rewritten.
    ASSERT_TRUE(device->SendRegistrationDial("9-", "(*70) ", "18005550199"));
    ASSERT_FALSE(router->Log().Commands().empty());
    EXPECT_EQ(router->Log().Commands().front(), kDialCommand + "9-(*70) 18005550199");
    device->Hangup();

    struct Refused {
        const char* what;
        std::string outside, callWaiting, number;
    };
    // Each entry breaks one rule and leaves the other parts usable. A semicolon, a line end or a
    // letter would let the text be more than a number to dial, and the last entry has only
    // permitted characters but too many of them.
    const Refused refused[] = {
        {"commands after the prefix", "9;&F&W", "", "18005550199"},
        {"a line end in the prefix", "9,\rATZ", "", "18005550199"},
        {"a NUL in the prefix", std::string("9\0", 2), "", "18005550199"},
        {"a letter in the number", "", "", "1800555019X"},
        {"a byte outside ASCII in the prefix", "9\xC3\xA9", "", "18005550199"},
        {"no number", "9,", "", ""},
        {"longer than a line may be", "9,,,,,,,,,,", "*70,", "18005550199"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        router->Log().Clear();
        EXPECT_FALSE(device->SendRegistrationDial(c.outside, c.callWaiting, c.number));
        // Entries rather than Commands is checked: a refused dial must not put anything on the
        // line, not even part of a command.
        EXPECT_TRUE(router->Log().Entries().empty());
    }
}

TEST_F(RegistrationCallTest, CallModesGoBackAsTheRouterHeldThemWithS73First)
{
    ConnectOne();
    // The cache is filled first and the router changed afterwards, so KeepCallModes has to ask the
    // router; values taken from the cache would be the old ones.
    ReadAll(*device);
    // 3 is a raw value no operating mode lists: a write through the mode table could not keep it.
    router->SetRegister(kOperatingModeRow, "3", clock.NowMs());
    router->SetRegister(kV120SettingRow, "1", clock.NowMs());
    device->KeepCallModes();
    ASSERT_TRUE(device->SendRegistrationDial("", "", router->Options().registrationNumber));
    ASSERT_TRUE(device->WaitForText("CONNECT", true, 30));
    // Proves that the dial line really changed the register, as otherwise the restore below would
    // show nothing.
    ASSERT_EQ(Register(*router, kOperatingModeRow), "2");
    device->Hangup();
    router->Log().Clear();
    device->RestoreCallModes();

    EXPECT_EQ(Register(*router, kOperatingModeRow), "3");
    EXPECT_EQ(Register(*router, kV120SettingRow), "1");
    // The values go back as the raw texts that were read, S73 before S71, in two separate
    // commands.
    EXPECT_EQ(router->Log().Commands(), (std::vector<std::string> {"ATS73=1", "ATS71=3"}));
    EXPECT_EQ(device->Entry(kOperatingModeRow).valid, 1);
    EXPECT_EQ(device->Entry(kOperatingModeRow).number, 0); // decoded: an unlisted mode
    EXPECT_EQ(device->Entry(kV120SettingRow).valid, 1);
    EXPECT_EQ(device->Entry(kV120SettingRow).number, 1);

    // Only once per call.
    router->Log().Clear();
    // The first restore used up the kept values. Sending them again could overwrite a change made
    // since.
    device->RestoreCallModes();
    EXPECT_TRUE(router->Log().Entries().empty());
}

// Each register goes back if it was read, whatever became of the other; what was not read is
// asked for again when next needed, and what did not go back is named, S73 first.
TEST_F(RegistrationCallTest, CallModesGoBackAsFarAsTheyWereReadAndWhatDidNotIsNamed)
{
    // `restores` holds the commands expected after the hangup and `notRestored` the rows
    // RestoreCallModes must return, in that order. `afterHangup` may be null.
    struct Case {
        const char* what;
        std::set<int> refuseRead;
        std::function<void(SimRouterOptions&)> afterHangup;
        std::vector<std::string> restores;
        std::vector<int> notRestored;
    };
    const Case cases[] = {
        {"S73 not read", {kV120SettingRow}, nullptr, {"ATS71=8"}, {kV120SettingRow}},
        {"S71 not read", {kOperatingModeRow}, nullptr, {"ATS73=1"}, {kOperatingModeRow}},
        {"neither read", {kOperatingModeRow, kV120SettingRow}, nullptr, {}, {kV120SettingRow, kOperatingModeRow}},
        {"S73 refused", {}, [](SimRouterOptions& o) { o.refuseWrite = {kV120SettingRow}; }, {"ATS73=1", "ATS71=8"},
            {kV120SettingRow}},
        {"the router stalls", {}, [](SimRouterOptions& o) { o.silent = true; }, {"ATS73=1", "ATS71=8"},
            {kV120SettingRow, kOperatingModeRow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimRouterOptions options;
        // Set before the connection, so the refusal also meets the read in KeepCallModes, and that
        // register then has no value to put back.
        options.refuseRead = c.refuseRead;
        ConnectOne(options);
        router->SetRegister(kOperatingModeRow, "8", clock.NowMs());
        router->SetRegister(kV120SettingRow, "1", clock.NowMs());
        ReadAll(*device);
        device->KeepCallModes();
        ASSERT_TRUE(device->SendRegistrationDial("", "", router->Options().registrationNumber));
        ASSERT_TRUE(device->WaitForText("CONNECT", true, 30));
        device->Hangup();
        // Applied only after the hangup, because the dial and the wait for CONNECT need a router
        // that answers.
        if (c.afterHangup)
            c.afterHangup(router->Options());
        router->Log().Clear();
        EXPECT_EQ(device->RestoreCallModes(), c.notRestored);
        // A write the router does not answer is tried again: each counts once here.
        std::vector<std::string> commands = router->Log().Commands();
        // std::unique joins neighbours only, which is enough while the retries of one write follow
        // each other: S73, S73, S71, S71 becomes S73, S71.
        commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
        EXPECT_EQ(commands, c.restores);
        for (int index : {kOperatingModeRow, kV120SettingRow}) {
            bool back = std::find(c.notRestored.begin(), c.notRestored.end(), index) == c.notRestored.end();
            // A register that did not go back must be invalid in the cache, so that its next use
            // reads the router instead of trusting an old value.
            EXPECT_EQ(device->Entry(index).valid, back ? 1 : 0) << index;
            // The router's own value is compared only in the cases that leave its options alone
            // after the hangup.
            if (back && !c.afterHangup) {
                EXPECT_EQ(Register(*router, index), index == kOperatingModeRow ? "8" : "1");
            }
        }
    }
}

// The registration call as a job of its own, with no page: the simulated registration service
// keeps the files its host wrote.
class RegistrationCallJobTest : public SimDeviceTest {
protected:
    // Records what the job does to its progress bar. The range of -1 and the disabled state show a
    // bar that was never touched.
    struct Bar : ProgressSink {
        void SetRange(int lower, int upper) override { range = {lower, upper}; }
        void SetStep(int value) override { step = value; }
        void SetPos(int position) override { positions.push_back(position); }
        void Enable(bool on) override { enabled = on; }
        std::pair<int, int> range {-1, -1};
        int step = 0;
        std::vector<int> positions;
        bool enabled = false;
    };

    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart, and the removal clears
        // what an earlier run may have left under the same id.
        keptFiles = testing::TempDir() + "registration-call-" + std::to_string(getpid());
        std::filesystem::remove_all(keptFiles);
        std::filesystem::create_directories(keptFiles);
        // A different value in each row makes swapped or repeated rows show up in the written
        // file.
        for (size_t row = 0; row < kRegistrationFieldCount; ++row)
            record[row] = "value " + std::to_string(row);
        record[kRegistrationSerialNumber] = "C7A1234";
    }
    void TearDown() override { std::filesystem::remove_all(keptFiles); }

    // Not part of SetUp, so a test can call it again for each case. It gives S71 and S73 the
    // values 8 and 1, which differ from the 2 and 0 the dial line sets.
    void Start(SimRouterOptions options = {})
    {
        options.registration.keepFilesIn = keptFiles;
        ConnectOne(options);
        router->SetRegister(kOperatingModeRow, "8", clock.NowMs());
        router->SetRegister(kV120SettingRow, "1", clock.NowMs());
    }

    // Ticks until the call is no longer running; the steps are finite, so is the loop.
    JobOutcome Run(RegistrationCall& call)
    {
        JobOutcome outcome = JobOutcome::Running();
        while (outcome.IsRunning())
            outcome = call.Tick();
        return outcome;
    }

    // Hangs up and checks that the call is down and both registers hold Start's values again.
    // HangUp must return an empty list, meaning that nothing failed to go back.
    void ExpectRouterBack(RegistrationCall& call)
    {
        ASSERT_TRUE(call.IsPlaced());
        EXPECT_TRUE(call.HangUp().empty());
        EXPECT_FALSE(call.IsPlaced());
        EXPECT_FALSE(router->CallUp());
        EXPECT_EQ(Register(*router, kOperatingModeRow), "8");
        EXPECT_EQ(Register(*router, kV120SettingRow), "1");
    }

    // The values the simulated registration service answers to.
    RegistrationSettings settings {"18005550199", "registration", "plover", "register.corvane.example", "(corvreg 1) "};
    RegistrationRecord record;
    std::string keptFiles;
};

TEST_F(RegistrationCallJobTest, WholeCallWritesTheRecordAtTheFarEndAndCountsTheRows)
{
    Start();
    RegistrationCall call(*device);
    Bar bar;
    ASSERT_TRUE(call.Begin(settings, record, "9,", "*70,", &bar));
    // Begin only checks and stores; the first byte goes out with the first Tick.
    EXPECT_TRUE(router->Log().Entries().empty());
    EXPECT_TRUE(Run(call).IsDone());
    EXPECT_EQ(call.NextStep(), RegistrationCall::kScriptDone);

    std::vector<std::string> commands = router->Log().Commands();
    ASSERT_GE(commands.size(), 3u);
    // Both registers are queried before the dial, since afterwards the router would only tell the
    // values the dial line had set.
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 3),
        (std::vector<std::string> {"ATS71?", "ATS73?", kDialCommand + "9,*70,18005550199"}));
    // The far end keeps one line for each row, in table order, as section, key and value. The
    // file's name ends in the record's serial number.
    std::string expected;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        expected += std::string("[") + RegistrationKeyTable[row].section + "] " + RegistrationKeyTable[row].key + "="
            + record[row] + "\n";
    std::ifstream file(keptFiles + "/cv7registration.C7A1234", std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), expected);

    // One position a row, the last one past the range's end.
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.range, std::make_pair(0, int(kRegistrationFieldCount) - 1));
    EXPECT_EQ(bar.step, 1);
    // Asserted, since front and back of an empty list would be undefined.
    ASSERT_EQ(bar.positions.size(), kRegistrationFieldCount);
    EXPECT_EQ(bar.positions.front(), 1);
    EXPECT_EQ(bar.positions.back(), int(kRegistrationFieldCount));
    // Success does not hang up either: the call is still placed until the caller ends it.
    ExpectRouterBack(call);
}

// A failed step names itself and leaves the call to the caller's HangUp; what is refused before
// the dial sends nothing at all.
TEST_F(RegistrationCallJobTest, FailedStepIsNamedAndTheCallIsLeftForTheHangUp)
{
    // `step` is what FailedStep must name, even when Begin itself refuses and no step has run.
    struct Case {
        const char* what;
        std::function<void(RegistrationSettings&, RegistrationRecord&)> change;
        int step;
        bool begun;  // Begin accepted the record
        bool placed; // something reached the router
    };
    // The three cases fail ever earlier: during the open call, in the dial step before anything is
    // sent, and in Begin, which names the upload step because a row is at fault.
    const Case cases[] = {
        {"the host's prompt never comes",
            [](RegistrationSettings& s, RegistrationRecord&) { s.hostPrompt = "(other 1) "; },
            RegistrationCall::kWaitHostPrompt, true, true},
        {"unusable settings", [](RegistrationSettings& s, RegistrationRecord&) { s.host = "-lroot"; },
            RegistrationCall::kDial, true, false},
        {"a row the far end would run", [](RegistrationSettings&, RegistrationRecord& r) { r[5] = "$(touch owned)"; },
            RegistrationCall::kUploadRows, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        // Copies, so that one case's change does not reach the next.
        RegistrationSettings callSettings = settings;
        RegistrationRecord callRecord = record;
        c.change(callSettings, callRecord);
        RegistrationCall call(*device);
        ASSERT_EQ(call.Begin(callSettings, callRecord, "", "", nullptr), c.begun);
        if (c.begun) {
            JobOutcome outcome = Run(call);
            EXPECT_TRUE(outcome.IsFailed());
            EXPECT_EQ(outcome.reason, JobOutcome::Reason::RouterFailed);
        }
        EXPECT_EQ(call.FailedStep(), c.step);
        if (c.placed) {
            // The failed step leaves the line up, so a caller that forgot HangUp would keep the
            // call open and the registers changed.
            EXPECT_TRUE(router->CallUp());
            ExpectRouterBack(call);
        } else {
            EXPECT_FALSE(call.IsPlaced());
            // HangUp without a placed call has nothing to restore and sends nothing, so a caller
            // may use it after each kind of failure.
            EXPECT_TRUE(call.HangUp().empty());
            EXPECT_TRUE(router->Log().Entries().empty());
        }
    }
}

} // namespace
