#include "RegistrationRun.h"

#include "model/RegisterTable.h"
#include "model/RegistrationRowCheck.h"
#include "model/RouterDevice.h"
#include "platform/window/ProgressControl.h"
#include "registration/RegSendPage.h"
#include "setup/OptionsPage.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kSendTitle = "Send Corvane Registration";
constexpr const char* kPassword = "plover";
const std::string kSerial = "C7A1234";
// The router's own operating mode before the call: Internet Access (MP+), raw 8, S73 set.
constexpr const char* kModeBefore = "8";
constexpr const char* kV120Before = "1";

// The opening of the failure box for a step. Where a test compares only this many characters, the
// box may go on with further text.
std::string StepMessage(int step)
{
    return "During the sending of the registration data,\nan error was detected at step " + std::to_string(step)
        + ".\n\nThe registration data has NOT been successfully sent.";
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the line ends as they were written, so the comparison with the expected
    // text is exact.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

class RegistrationCallPageTest : public RegistrationRun {
protected:
    SimRouter& StartWithModes(SimRouterOptions options = {})
    {
        // The registers are set once the router is running and before the call, so they are the
        // values the call has to read first and write back at the end.
        SimRouter& router = StartAtStandIn(options);
        router.SetRegister(kOperatingModeRow, kModeBefore, Now());
        router.SetRegister(kV120SettingRow, kV120Before, Now());
        return router;
    }

    // The chain with the sample record and both prefixes, to the send page.
    void ReachSendPage()
    {
        ASSERT_TRUE(user->Click(kRegisterId));
        FillChain(SampleRecord());
        // The dialing page is left out once a call has connected, so its boxes are ticked only
        // when it is the page on show.
        if (PageTitle() == "Select Dialing Options") {
            ASSERT_TRUE(user->Click(ControlId::kUseOutsideLinePrefix));
            ASSERT_TRUE(user->Click(ControlId::kUseCallWaitingPrefix));
            ASSERT_TRUE(user->Click("Next >"));
        }
        ASSERT_EQ(PageTitle(), kSendTitle);
    }

    // After a call: the router is back in command mode with its own operating mode, and the
    // device's entries say so.
    void ExpectModesRestored(SimRouter& router)
    {
        EXPECT_FALSE(router.CallUp());
        EXPECT_EQ(router.Register(kOperatingModeRow, Now()), kModeBefore);
        EXPECT_EQ(router.Register(kV120SettingRow, Now()), kV120Before);
        // Putting back takes two commands, S73 first and S71 last, and nothing may follow them.
        // The size is checked first because size() - 2 would wrap round on a shorter list.
        std::vector<std::string> commands = router.Log().Commands();
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[commands.size() - 2], std::string("ATS73=") + kV120Before);
        EXPECT_EQ(commands.back(), std::string("ATS71=") + kModeBefore);
        RegisterEntry mode, v120;
        // The entries are copied out inside Inspect and compared afterwards. The device must agree
        // with the router, or later pages would show the mode used for the call: an entry holds
        // the number 4 where the register holds the raw 8.
        user->Inspect([&] {
            mode = theOptionsPage->Device()->Entry(kOperatingModeRow);
            v120 = theOptionsPage->Device()->Entry(kV120SettingRow);
        });
        EXPECT_EQ(mode.valid, 1);
        EXPECT_EQ(mode.number, 4); // Internet Access (MP+)
        EXPECT_EQ(v120.valid, 1);
        EXPECT_EQ(v120.number, 1);
    }

    int64_t TimeOf(SimRouter& router, const std::string& bytes)
    {
        // Gives the time of the first log entry containing the bytes, or -1 if there is none.
        // Callers therefore test for 0 or more to learn whether something was sent.
        for (const SimLog::Entry& entry : router.Log().Entries())
            if (entry.bytes.find(bytes) != std::string::npos)
                return entry.timeMs;
        return -1;
    }

    // Searches the messages recorded during the test, so a password quoted in an error text is
    // caught as well.
    void ExpectPasswordNowhere()
    {
        for (const std::string& text : recorder.messages)
            EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    }
};

TEST_F(RegistrationCallPageTest, CallUploadsTheRecordAndPutsTheRouterBack)
{
    SimRouter& router = StartWithModes();
    ReachSendPage();
    // The page is remembered while it is in front, because the completion box is on top by the
    // time its controls are examined.
    Dialog* sendPage = user->VisiblePage();
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_TRUE(user->WaitForWindow("Registration Completed", kLongWaitMs)) << user->MessageText();

    int lit = 0;
    int barPosition = -1, barUpper = -1;
    user->Inspect([&] {
        // Six stage numbers and six stage texts make the 12 expected below: after a full run each
        // stage is lit.
        for (int id : {ControlId::kSendStage1Number, ControlId::kSendStage2Number, ControlId::kSendStage3Number,
                 ControlId::kSendStage4Number, ControlId::kSendStage5Number, ControlId::kSendStage6Number,
                 ControlId::kSendStage1Text, ControlId::kSendStage2Text, ControlId::kSendStage3Text,
                 ControlId::kSendStage4Text, ControlId::kSendStage5Text, ControlId::kSendStage6Text})
            lit += sendPage->GetDlgItem(id)->IsWindowEnabled();
        // The progress bar is the first child of the control that has the id, not that control
        // itself.
        auto* bar = static_cast<ProgressControl*>(sendPage->GetDlgItem(ControlId::kSendProgress)->Children().front());
        barPosition = bar->GetPos();
        barUpper = bar->GetUpper();
    });
    EXPECT_EQ(lit, 12);
    EXPECT_EQ(barUpper, 20);
    EXPECT_EQ(barPosition, 20);
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), kStandInTitle);
    EXPECT_EQ(ReturnedCodes(), std::vector<int> {1});
    EXPECT_EQ(State().callConnected, 1);

    // The modes are read as they are, then the dial line switches to V.120 for the call.
    std::vector<std::string> commands = router.Log().Commands();
    ASSERT_GE(commands.size(), 3u);
    // Both modes have to be read before the dial line changes them, or there would be nothing to
    // put back. The dialled text is the two prefixes and the number joined: "9," then "*70," then
    // 18005550199.
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 3),
        (std::vector<std::string> {"ATS71?", "ATS73?", "AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0 D9,*70,18005550199"}));
    RegistrationRecord record = SampleRecord();
    // Row 0 is the serial number, which also ends the kept file's name, so it is set here to the
    // value the router is known by.
    record[0] = kSerial;
    std::string expected;
    // The far end keeps one line per field in the order of the key table, each as "[section]
    // key=value". A lost, doubled or reordered row makes the texts differ.
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        expected += std::string("[") + RegistrationKeyTable[row].section + "] " + RegistrationKeyTable[row].key + "="
            + record[row] + "\n";
    EXPECT_EQ(ReadFile(keptFiles + "/cv7registration." + kSerial), expected);
    // The escape waits for its guard time after the last line of the call.
    int64_t logout = TimeOf(router, "logout");
    int64_t escape = TimeOf(router, "+++");
    ASSERT_GE(logout, 0);
    EXPECT_GE(escape - logout, ControlId::kRegLastName);
    ExpectModesRestored(router);
    ExpectPasswordNowhere();
}

// One way for the call to fail. The step is the number the message must name, and connected tells
// whether the line came up before the failure. The fault changes the simulated router and may be
// null, and a setting with an empty name means that none is written.
struct FailureCase {
    const char* what;
    int step;
    bool connected;
    std::function<void(SimRouterOptions&)> fault;
    std::pair<std::string, std::string> setting;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter, which it
// would otherwise show as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.what;
}

class RegistrationCallFailureTest : public RegistrationCallPageTest,
                                    public ::testing::WithParamInterface<FailureCase> { };

TEST_P(RegistrationCallFailureTest, FailedStepIsNamedThenTheLineIsHungUpAndTheBoxFollows)
{
    const FailureCase& c = GetParam();
    SimRouterOptions options;
    if (c.fault)
        c.fault(options);
    // The fault and the setting are both in place before the router and the wizard start, so the
    // whole run sees them.
    if (!c.setting.first.empty())
        WriteSettings({c.setting});
    SimRouter& router = StartWithModes(options);
    ReachSendPage();
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_TRUE(user->WaitForMessageBox("During the sending", kLongWaitMs));
    EXPECT_EQ(user->MessageText().substr(0, StepMessage(c.step).size()), StepMessage(c.step));
    ASSERT_TRUE(user->Answer("OK"));
    // The completion box follows a failure too, and answering it returns code 1 just as after a
    // success.
    EXPECT_EQ(user->ActiveCaption(), "Registration Completed");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), kStandInTitle);
    EXPECT_EQ(ReturnedCodes(), std::vector<int> {1});
    EXPECT_EQ(State().callConnected, c.connected ? 1 : 0);
    // The escape is expected even in the case that never connected, so hanging up does not depend
    // on how far the call got.
    EXPECT_GE(TimeOf(router, "+++"), 0); // hung up
    ExpectModesRestored(router);
    ExpectPasswordNowhere();
    if (!c.connected)
        return;

    // Once a call has connected, the next registration goes straight from the supplier page to
    // the send page and dials with the prefixes chosen before.
    router.Log().Clear();
    ASSERT_TRUE(user->Click(kRegisterId));
    // The three steps leave the user, company and supplier pages. The fault is still in force, so
    // this call fails as well and only its dialling is of interest.
    for (int next = 0; next < 3; ++next)
        ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), kSendTitle);
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_TRUE(user->WaitForMessageBox("During the sending", kLongWaitMs));
    std::vector<std::string> commands = router.Log().Commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[2], "AT E1 Q0 V1 W0 X2 &D2 &K1 S71=2 S73=0 D9,*70,18005550199");
}

// The connected column is false only for the case stopped at step 1, so the other two also go
// through the second registration. The test name is made from the first field, which must
// therefore be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Steps, RegistrationCallFailureTest,
    ::testing::Values(FailureCase {"NoConnect", 1, false, [](SimRouterOptions& o) { o.noConnect = true; }, {}},
        FailureCase {"NoHostPrompt", 14, true, nullptr, {"HostPrompt", "\"(other 1) \""}},
        FailureCase {
            "NoEchoOfARow", 17, true, [](SimRouterOptions& o) { o.registration.shellSilentAfterLines = 2; }, {}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.what); });

// Values that would end or leave the here-document at the far end are refused before anything
// is dialled, with the message of the step that would send them.
TEST_F(RegistrationCallPageTest, HostileValuesAreRefusedAtFinishWithNothingDialled)
{
    struct Case {
        const char* what;
        size_t row;
        std::string value;
        int step;
    };
    const Case cases[] = {
        {"dollar", 5, "$(touch owned)", 17},
        {"carriage return", 7, "Works\rtouch owned", 17},
        {"end of file", 10,
            "Lon\x04"
            "don",
            17},
        {"erase line", 12, "SW1Y\x15touch owned", 17},
        {"backquote", 19, "`touch owned`", 17},
        // Its echo could never be seen whole: once it failed only after the call was made.
        {"a row too long for its echo", 8, std::string(RegistrationRowCheck::kMaxRowLineLength, 'x'), 17},
        {"serial number with a blank", 0, "C7A 123", 15},
        {"serial number with a slash", 0, "../C7A1234", 15},
    };
    SimRouter& router = StartAtStandIn();
    ChangeState([](WizardState& state) { state.callConnected = 1; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(user->Click(kRegisterId));
        for (int next = 0; next < 3; ++next)
            ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), kSendTitle);
        RegistrationRecord before = State().registrationFields;
        ChangeState([&](WizardState& state) { state.registrationFields[c.row] = c.value; });
        ASSERT_TRUE(user->Click("Finish"));
        EXPECT_EQ(user->MessageText(), StepMessage(c.step));
        ASSERT_TRUE(user->Answer("OK"));
        EXPECT_EQ(user->ActiveCaption(), "Registration Completed");
        ASSERT_TRUE(user->Answer("OK"));
        EXPECT_EQ(PageTitle(), kStandInTitle);
        ChangeState([&](WizardState& state) { state.registrationFields = before; });
    }
    EXPECT_TRUE(router.Log().Entries().empty());
}

// Settings that are missing or would reach the far end as more than a value: step 0 fails
// before anything is sent. (A prefix that cannot be dialled is refused on the dialing-options
// page already.)
TEST_F(RegistrationCallPageTest, UnusableSettingsFailStepZeroWithNothingSent)
{
    struct Case {
        const char* what;
        std::pair<std::string, std::string> setting;
    };
    const Case cases[] = {
        {"dial number with a command", {"DialNumber", "18005550199;ATZ"}},
        {"host with a command", {"Host", "register;touch owned"}},
        {"host as an option", {"Host", "-lroot"}},
        {"prompt with a control byte", {"HostPrompt", "(corvreg 1)\x01"}},
        {"no password", {"Password", ""}},
    };
    SimRouter& router = StartAtStandIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings({c.setting});
        ASSERT_TRUE(user->Click(kRegisterId));
        for (int next = 0; next < 3; ++next)
            ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), "Select Dialing Options");
        ASSERT_TRUE(user->Click("Next >"));
        ASSERT_TRUE(user->Click("Finish"));
        ASSERT_TRUE(user->WaitForMessageBox("During the sending", kLongWaitMs));
        EXPECT_EQ(user->MessageText().substr(0, StepMessage(0).size()), StepMessage(0));
        ASSERT_TRUE(user->Answer("OK"));
        ASSERT_TRUE(user->Answer("OK"));
        EXPECT_EQ(PageTitle(), kStandInTitle);
    }
    EXPECT_TRUE(router.Log().Entries().empty());
}

// The parameter pairs the button that leaves the page with the title of the page that must then be
// on show.
class RegistrationCallLeaveTest : public RegistrationCallPageTest,
                                  public ::testing::WithParamInterface<std::pair<const char*, const char*>> { };

// Leaving the page while the call is up ends the call: a call left up is billed and leaves the
// router in data mode.
TEST_P(RegistrationCallLeaveTest, LeavingDuringTheCallHangsUpAndPutsTheRouterBack)
{
    auto [button, pageShown] = GetParam();
    SimRouter& router = StartWithModes();
    ReachSendPage();
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_TRUE(user->WaitUntilEnabled(ControlId::kSendStage3Number, kLongWaitMs)); // logged on at the terminal host
    ASSERT_TRUE(user->Click(button));
    EXPECT_EQ(PageTitle(), pageShown);
    // The hang-up is already in the log when the click returns, with no wait in between, so
    // leaving the page does not run ahead of it.
    EXPECT_GE(TimeOf(router, "+++"), 0);
    ExpectModesRestored(router);
    // Nothing of the call goes on after it.
    size_t commands = router.Log().Commands().size();
    EXPECT_TRUE(user->Wait(60000));
    EXPECT_EQ(user->MessageText(), "");
    EXPECT_EQ(recorder.CountOf(TemplateId::kRegistrationCompleted), 0);
    EXPECT_EQ(router.Log().Commands().size(), commands);
}

// "< Previous" cannot be part of a test name, so the names are chosen here. The comparison goes
// through std::string to compare the text and not the pointers.
INSTANTIATE_TEST_SUITE_P(Buttons, RegistrationCallLeaveTest,
    ::testing::Values(
        std::pair {"Cancel", "Registration stand-in"}, std::pair {"< Previous", "Select Dialing Options"}),
    [](const auto& info) { return std::string(info.param.first == std::string("Cancel") ? "Cancel" : "Previous"); });

std::string NotRestoredMessage(const std::string& named)
{
    return "Unable to restore the router's operating mode after the registration call.\n\nNot restored: " + named
        + ".";
}

struct ModesFault {
    const char* what;
    std::function<void(SimRouterOptions&)> fault;
    const char* named;
};

void PrintTo(const ModesFault& c, std::ostream* os)
{
    *os << c.what;
}

class RegistrationModesNotRestoredTest : public RegistrationCallPageTest,
                                         public ::testing::WithParamInterface<ModesFault> { };

// A router that refuses or stops answering after the hang-up keeps the call's V.120 mode: the
// user is told which registers did not go back, before the completion box.
TEST_P(RegistrationModesNotRestoredTest, RegistersNotPutBackAfterTheCallAreNamedBeforeTheBox)
{
    const ModesFault& c = GetParam();
    SimRouterOptions options;
    options.faultsFrom = "ATS73=";
    if (c.fault)
        c.fault(options);
    StartWithModes(options);
    ReachSendPage();
    ASSERT_TRUE(user->Click("Finish"));
    if (*c.named) {
        ASSERT_TRUE(user->WaitForMessageBox("Unable to restore", kLongWaitMs)) << user->MessageText();
        EXPECT_EQ(user->MessageText().rfind(NotRestoredMessage(c.named), 0), 0u) << user->MessageText();
        ASSERT_TRUE(user->Answer("OK"));
    } else {
        ASSERT_TRUE(user->WaitForWindow("Registration Completed", kLongWaitMs)) << user->MessageText();
    }
    EXPECT_EQ(user->ActiveCaption(), "Registration Completed");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), kStandInTitle);
    ExpectPasswordNowhere();
}

INSTANTIATE_TEST_SUITE_P(Faults, RegistrationModesNotRestoredTest,
    ::testing::Values(ModesFault {"AllGoBack", nullptr, ""},
        ModesFault {"S73Refused", [](SimRouterOptions& o) { o.refuseWrite = {kV120SettingRow}; }, "S73"},
        ModesFault {"RouterStalls", [](SimRouterOptions& o) { o.silent = true; }, "S73, S71"}),
    [](const ::testing::TestParamInfo<ModesFault>& info) { return std::string(info.param.what); });

// The close box of the frame during the call ends it as Cancel does: the router hears the
// hang-up and gets its own operating mode back before the wizard is gone, and what does not go
// back is told first.
TEST_P(RegistrationModesNotRestoredTest, ClosingTheWizardDuringTheCallHangsUpAndPutsTheRouterBack)
{
    const ModesFault& c = GetParam();
    SimRouterOptions options;
    options.faultsFrom = "ATS73=";
    if (c.fault)
        c.fault(options);
    SimRouter& router = StartWithModes(options);
    ReachSendPage();
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_TRUE(user->WaitUntilEnabled(ControlId::kSendStage3Number, kLongWaitMs)); // logged on at the terminal host
    ASSERT_TRUE(router.CallUp());
    ASSERT_TRUE(user->CloseActiveWindow());
    if (*c.named) {
        EXPECT_EQ(user->MessageText().rfind(NotRestoredMessage(c.named), 0), 0u) << user->MessageText();
        ASSERT_TRUE(user->Answer("OK"));
    }
    // No step of the call and no completion box after it.
    EXPECT_TRUE(user->ProgramEnded());
    EXPECT_EQ(frameResult, kIdCancel);
    EXPECT_EQ(recorder.CountOf(TemplateId::kRegistrationCompleted), 0);
    EXPECT_FALSE(router.CallUp());
    EXPECT_GE(TimeOf(router, "+++"), 0);
    // What did not go back stays as the dial line set it for the call.
    const std::string named = c.named;
    EXPECT_EQ(router.Register(kOperatingModeRow, Now()), named.find("S71") == std::string::npos ? kModeBefore : "2");
    EXPECT_EQ(router.Register(kV120SettingRow, Now()), named.find("S73") == std::string::npos ? kV120Before : "0");
    std::vector<std::string> commands = router.Log().Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands.back(), std::string("ATS71=") + kModeBefore);
}

} // namespace
