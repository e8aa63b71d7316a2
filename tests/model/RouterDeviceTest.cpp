/*
 * Drives a device object against the simulated router that the SimDeviceTest fixture supplies, and
 * checks two things together: what the calls return, and which commands reached the router's log.
 * The length of the log tells whether an answer came from the device's stored register entry or
 * was asked for again. Each fixture test calls ConnectOne before it uses the device; faults such
 * as wrong replies or refused writes are set through the simulator's options, before or after
 * that. Waiting is simulated by advancing the fixture's clock. A last test looks up switch type
 * names without any router.
 */
#include "tests/support/SimDevice.h"

#include "app/ProgressBarSink.h"
#include "model/BoundedPoll.h"
#include "platform/window/ProgressControl.h"

namespace {

using RouterDeviceTest = SimDeviceTest;

// One register read with its expected outcome. An overrideTimes of 1 spoils only the first reply,
// and -1 spoils every one.
struct ReadCase {
    const char* what;
    int index;
    const char* value;    // the router's own value ("" keeps its default)
    const char* override; // the reply given instead, nullptr for none
    int overrideTimes;
    int expectOk;
    const char* expectText;
    int expectQueries;
    int32_t expectNumber; // the entry's number, for numeric registers
};

TEST_F(RouterDeviceTest, ValidatedReadCutsReplacesAndRetries)
{
    // A bad reply is asked for again, up to five queries in all. "12x" once and then "12" succeeds
    // on the second query; "300" each time fails and leaves "240". Bad text is still returned,
    // made to fit: "ABC123" is filled up to "ABC123*", "ABCD1234" is cut to seven characters, and
    // "55a1" ends before the letter. The last three rows show that the text stays as the router
    // sent it while the entry holds the decoded number, such as 3 for switch type "2".
    const ReadCase cases[] = {
        {"number with a letter, then right", 43, "12", "12x", 1, 1, "12", 2, 12},
        {"number above its maximum", 74, "", "300", -1, 0, "240", 5, 240},
        {"serial number too short", 113, "", "ABC123", -1, 0, "ABC123*", 5, 0},
        {"serial number too long", 113, "", "ABCD1234", -1, 0, "ABCD123", 5, 0},
        {"digits with a letter", 51, "", "55a1", -1, 0, "55", 5, 0},
        {"switch type decoded", 50, "2", nullptr, 0, 1, "2", 1, 3},
        {"operating mode decoded", 71, "8", nullptr, 0, 1, "8", 1, 4},
        {"unlisted operating mode", 71, "3", nullptr, 0, 1, "3", 1, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        SimRouterOptions options;
        if (c.override)
            options.replies[c.index] = {c.override, c.overrideTimes};
        ConnectOne(options);
        // Set after connecting, since the router object is used directly here; an empty value
        // leaves the register as the simulator set it up.
        if (*c.value)
            router->SetRegister(c.index, c.value, clock.NowMs());

        std::string text;
        EXPECT_EQ(device->ReadRegister(c.index, text), c.expectOk);
        EXPECT_EQ(text, c.expectText);
        // Counts the whole log, so it relies on ConnectOne leaving no commands in it.
        EXPECT_EQ(int(router->Log().Commands().size()), c.expectQueries);

        // The full read keeps the same outcome in the entry.
        if (c.override)
            router->Options().replies[c.index] = {c.override, c.overrideTimes};
        unsigned index = unsigned(c.index);
        // Moves the index on by one even when the read failed, so one bad register does not stop a
        // full read. The null argument means that no progress is shown.
        device->ReadNextRegister(index, nullptr);
        EXPECT_EQ(index, unsigned(c.index) + 1);
        const RegisterEntry& entry = device->Entry(c.index);
        EXPECT_EQ(entry.valid, c.expectOk);
        // Digits and Text registers are compared by their text, the other kinds by their number. A
        // failed numeric read still stores its replacement, as with 240 above.
        if (RegisterTable[c.index].kind == RegisterKind::Digits || RegisterTable[c.index].kind == RegisterKind::Text) {
            EXPECT_EQ(entry.text, c.expectText);
        } else {
            EXPECT_EQ(entry.number, c.expectNumber);
        }
    }
}

TEST_F(RouterDeviceTest, FullReadAsksFor44RegistersWithTheBarFollowing)
{
    ConnectOne();
    ProgressControl bar;
    ProgressBarSink barSink(bar);
    // Disabled first, so that finding the bar enabled at the end proves that the read did it.
    bar.EnableWindow(false);
    unsigned index = 0;
    int steps = 0;
    do {
        unsigned before = index;
        ASSERT_EQ(device->ReadNextRegister(index, &barSink), 1);
        // The last step starts with the index already past the table and only wraps it to 0, so
        // there is no bar position to compare.
        if (before < kRegisterCount) {
            EXPECT_EQ(bar.GetPos(), int(before));
        }
        // The bound of 200 in the loop condition makes an index that never returns to 0 fail the
        // count below instead of hanging the test.
        ++steps;
    } while (index != 0 && steps < 200);
    EXPECT_EQ(steps, 115); // 114 registers, then the step that wraps the index
    EXPECT_EQ(router->Log().Commands().size(), 44u);
    EXPECT_EQ(bar.GetLower(), 0);
    EXPECT_EQ(bar.GetUpper(), 113);
    EXPECT_EQ(bar.GetStep(), 1);
    EXPECT_TRUE(bar.IsWindowEnabled());

    std::string serial;
    // Answered from the entry filled by the full read, which is why the command count is still 44
    // afterwards.
    EXPECT_TRUE(device->GetSerialNumber(serial));
    EXPECT_EQ(serial, "C7A1234");
    EXPECT_EQ(device->Entry(13).valid, 0); // skipped
    EXPECT_EQ(router->Log().Commands().size(), 44u);
}

// With a limit of 2, the first two polls each send a query and report running. The third reports
// LimitReached without sending one, so the log stays at two commands.
TEST_F(RouterDeviceTest, LinePollGivesUpAfterItsLimit)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    ConnectOne(options);
    device->BeginLineWait();
    EXPECT_TRUE(device->PollLineStatus(2).IsRunning());
    EXPECT_TRUE(device->PollLineStatus(2).IsRunning());
    JobOutcome last = device->PollLineStatus(2);
    EXPECT_TRUE(last.IsFailed());
    EXPECT_EQ(last.reason, JobOutcome::Reason::LimitReached);
    EXPECT_EQ(router->Log().Commands().size(), 2u);
}

TEST_F(RouterDeviceTest, LinePollEndsWhenTheLineIsUpOrOnAbort)
{
    ConnectOne(); // the line comes up 2 s after power-on
    device->BeginLineWait();
    JobOutcome outcome;
    int ticks = 0;
    // Time passes only through the clock here, one second per tick. The cap of 100 ticks ends the
    // loop if the line never comes up.
    while ((outcome = device->PollLineStatus(BoundedPoll::kNoLimit)).IsRunning() && ticks < 100) {
        clock.Advance(1000);
        ++ticks;
    }
    EXPECT_TRUE(outcome.IsDone());
    EXPECT_TRUE(device->IsLineUp());

    // Takes the line down again and empties the log, so the count at the end covers the second
    // wait alone.
    router->SetLineUpAt(SimRouter::kNever);
    router->Log().Clear();
    device->BeginLineWait();
    EXPECT_TRUE(device->PollLineStatus(BoundedPoll::kNoLimit).IsRunning());
    // The abort shows in the outcome of the next poll, so a caller has to poll once more to learn
    // of it.
    device->AbortWait();
    outcome = device->PollLineStatus(BoundedPoll::kNoLimit);
    EXPECT_TRUE(outcome.IsFailed());
    EXPECT_EQ(outcome.reason, JobOutcome::Reason::Aborted);
    EXPECT_EQ(router->Log().Commands().size(), 1u) << "the aborted tick asks nothing";
}

// The constant reply "4" decodes to AutoSpid, which is returned but not accepted as final. Each
// call therefore spends five queries and leaves the entry invalid, giving 5 and then 10. Once the
// router answers normally, one query settles it and the next call uses the entry, so the total
// stops at 11.
TEST_F(RouterDeviceTest, SwitchTypeStillSearchingIsAskedAgain)
{
    SimRouterOptions options;
    options.replies[kSwitchTypeRow] = {"4", -1};
    ConnectOne(options);
    EXPECT_EQ(device->GetSwitchType(), SwitchType::AutoSpid);
    EXPECT_EQ(device->Entry(kSwitchTypeRow).valid, 0);
    EXPECT_EQ(CountCommands("ATS50?"), 5);
    EXPECT_EQ(device->GetSwitchType(), SwitchType::AutoSpid);
    EXPECT_EQ(CountCommands("ATS50?"), 10);

    router->Options().replies.clear();
    EXPECT_EQ(device->GetSwitchType(), SwitchType::Ni1);
    EXPECT_EQ(device->GetSwitchType(), SwitchType::Ni1);
    EXPECT_EQ(CountCommands("ATS50?"), 11);
}

TEST_F(RouterDeviceTest, WritesKeepTheEntryAndRefuseValuesThatDoNotFit)
{
    ConnectOne();
    std::string number;
    ASSERT_TRUE(device->SetPhoneNumber(1, "5551234"));
    // Adds no command of its own: the log below holds just the write and its read back.
    EXPECT_TRUE(device->GetPhoneNumber(1, number));
    EXPECT_EQ(number, "5551234");
    // The OK says the router took a line; the read back says it holds the number.
    EXPECT_EQ(router->Log().Commands(), (std::vector<std::string>{"ATS51=5551234", "ATS51?"}));

    // Refused without a byte sent: the router would take the rest as commands of its own.
    router->Log().Clear();
    EXPECT_FALSE(device->SetPhoneNumber(1, "123&F&W"));
    // The refused value also invalidates the entry, although the router still holds the old
    // number, as the register check below shows.
    EXPECT_EQ(device->Entry(kPhoneNumber1Row).valid, 0);
    EXPECT_FALSE(device->SetSpid(2, std::string(21, '1')));
    EXPECT_FALSE(device->SetSwitchType(SwitchType::Unknown));
    EXPECT_FALSE(device->SetOperatingMode(0));
    EXPECT_FALSE(device->SetOperatingMode(6));
    EXPECT_TRUE(router->Log().Commands().empty());
    EXPECT_EQ(Register(*router, kPhoneNumber1Row), "5551234");

    // A write the router refuses leaves the entry invalid, so the next read asks again.
    router->Options().refuseWrite.insert(kPhonePort1Row);
    EXPECT_FALSE(device->SetPortEnabled(1, false));
    EXPECT_EQ(device->Entry(kPhonePort1Row).valid, 0);
    // The entry is invalid after the refused write, so the answer comes from the router, where the
    // port is still enabled.
    EXPECT_TRUE(device->IsPortEnabled(1));
    EXPECT_TRUE(device->SetPortEnabled(2, false));
    EXPECT_FALSE(device->IsPortEnabled(2));
    EXPECT_EQ(Register(*router, kPhonePort2Row), "0");
}

TEST_F(RouterDeviceTest, OperatingModeIsWrittenAndKeptDecoded)
{
    ConnectOne();
    ASSERT_TRUE(device->SetOperatingMode(OperatingMode::InternetMp));
    // The router's code for a mode differs from the program's number: InternetMp goes out as 4 but
    // is kept, returned and formatted as 3.
    EXPECT_EQ(Register(*router, kOperatingModeRow), "4");
    router->Log().Clear();
    int mode = 0;
    EXPECT_TRUE(device->GetOperatingMode(mode));
    EXPECT_EQ(mode, OperatingMode::InternetMp);
    EXPECT_TRUE(router->Log().Commands().empty());
    unsigned index = kOperatingModeRow;
    std::string line;
    device->Registers().FormatNextLine(index, line);
    EXPECT_EQ(line, "S71=3\r\n");

    ASSERT_TRUE(device->SetOperatingMode(OperatingMode::PointToPointV120));
    // This mode needs register 73 set to 0 before register 71 is written, each with a read back.
    // Since the log was last cleared before GetOperatingMode, the exact match also shows that
    // formatting a line sends nothing.
    EXPECT_EQ(router->Log().Commands(), (std::vector<std::string>{"ATS73=0", "ATS73?", "ATS71=2", "ATS71?"}));
    EXPECT_STREQ(RouterDevice::OperatingModeName(5), "Point To Point (V.120)");
    EXPECT_STREQ(RouterDevice::OperatingModeName(9), "Unknown");
}

TEST(SwitchTypeNames, ListAndLookUp)
{
    std::vector<std::string> names;
    int cursor = 0;
    std::string name;
    // The cursor starts at 0 and is moved on by each call until it returns false; the size check
    // stops a list that never ends.
    while (RouterDevice::NextSwitchTypeName(cursor, name) && names.size() < 10)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Unknown Switch Type", "AT&T Point-To-Point", "AT&T 5ESS Custom",
                                               "NI1", "DMS-100 Custom"}));
    EXPECT_EQ(RouterDevice::SwitchTypeFromName("NI1"), SwitchType::Ni1);
    EXPECT_EQ(RouterDevice::SwitchTypeFromName("ni1"), SwitchType::Unknown);
    EXPECT_STREQ(RouterDevice::SwitchTypeName(6), "Unknown Switch Type");
    // Auto-SPID has a name of its own but is absent from the list above, so a caller offering the
    // listed names does not offer it.
    EXPECT_STREQ(RouterDevice::SwitchTypeName(5), "Auto-SPID");
}

} // namespace
