#include "ConfigFlowRun.h"

#include "model/SwitchType.h"
#include "setup/OptionsPage.h"
#include "sim/SimLineSetup.h"
#include "tests/support/GarblingLine.h"

#include <algorithm>

namespace {

// In milliseconds. Far longer than the guesses take together, so a stage put off by this much is
// not reached during a test.
constexpr int64_t kHour = 3600000;

// Whether `expected` occurs in `commands` in this order (other commands may come between).
testing::AssertionResult InOrder(const std::vector<std::string>& commands, const std::vector<std::string>& expected)
{
    // The search resumes after the last match and never goes back. Commands A, B, A satisfy the
    // expected A, A, but a single A does not, so a line listed twice must really be sent twice.
    // Extra commands are not noticed; a test that forbids them needs its own check.
    auto at = commands.begin();
    for (const std::string& line : expected) {
        at = std::find(at, commands.end(), line);
        if (at == commands.end())
            return testing::AssertionFailure() << "no \"" << line << "\" in its place";
        ++at;
    }
    return testing::AssertionSuccess();
}

bool HasWrite(const std::vector<std::string>& commands)
{
    // Register writes look like ATS50=4 and queries like ATS50?, so the equals sign tells them
    // apart. AT&W0 has none and does not count as a write here.
    return std::any_of(commands.begin(), commands.end(),
        [](const std::string& line) { return line.find('=') != std::string::npos; });
}

} // namespace

class IsdnReviewPageTest : public ConfigFlowRun {
protected:
    // A router with no switch type of its own (Auto-SPID) on the given line.
    SimRouter& FreshRouter(const SimRouterOptions& options = {})
    {
        SimRouter& router = AddRouter(options);
        router.SetRegister(50, "4", Now());
        return router;
    }

    // A detection that waits for a switch that does not answer in time, with its popup up.
    SimRouter& StartSlowDetection()
    {
        // The router has no time limit of its own in this setup; the run lasts until the guesses
        // are used up or a test stops it.
        SimRouterOptions options;
        options.stage3AfterMs = kHour;
        SimRouter& router = FreshRouter(options);
        StartWizard();
        ToPhoneNumbers();
        EnterLineNumbers(router);
        // EXPECT is used because ASSERT cannot return from a function with a result. Callers check
        // the popup again with an ASSERT before they act on it.
        EXPECT_TRUE(user->WaitForWindow("Configuring ISDN Line", kLongWaitMs));
        return router;
    }

    int StoredSwitchType()
    {
        // A value that is left at -1 shows that the lambda did not run. The result is the type
        // kept by the wizard, which can differ from the one selected in the page's list.
        int switchType = -1;
        user->Inspect([&] { switchType = theOptionsPage->switchType; });
        return switchType;
    }
};

TEST_F(IsdnReviewPageTest, DetectionFindsNi1AndBothSpids)
{
    SimRouter& router = FreshRouter();
    StartWizard();
    ToPhoneNumbers();
    const size_t mark = Mark(router);
    EnterLineNumbers(router);
    ASSERT_TRUE(user->WaitForWindow("Configuring ISDN Line", kLongWaitMs));
    ASSERT_TRUE(DetectionDone());

    const SimRouterOptions& line = router.Options();
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "NI1");
    EXPECT_EQ(user->Text(ControlId::kChannel1Spid), SimLineSetup::SpidFor(SimSwitch::Ni1, line.lineNumber1));
    EXPECT_EQ(user->Text(ControlId::kChannel2Spid), SimLineSetup::SpidFor(SimSwitch::Ni1, line.lineNumber2));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    EXPECT_EQ(StoredSwitchType(), SwitchType::Ni1);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(InOrder(CommandsSince(router, mark),
        {"ATS42?", "ATS51=" + line.lineNumber1, "ATS53=" + line.lineNumber2, "ATS52=", "ATS54=", "ATS50=4", "ATS42?",
            "ATS50?", "ATS52?", "ATS54?"}));
}

TEST_F(IsdnReviewPageTest, LineThatKnowsOnlyTheFirstNumberGivesOnlySpid1)
{
    SimRouter& router = FreshRouter();
    StartWizard();
    ToPhoneNumbers();
    EnterLineNumbers(router, "5559999999");
    ASSERT_TRUE(user->WaitForMessageBox("The SPID for ISDN B Channel 2 could not be automatically determined.",
        kLongWaitMs));
    EXPECT_EQ(user->MessageText(),
        "The SPID for ISDN B Channel 2 could not be automatically determined.\n\n"
        "Please check the corresponding phone number.");
    ASSERT_TRUE(user->Answer("OK"));
    ASSERT_TRUE(DetectionDone());
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "NI1");
    EXPECT_EQ(user->Text(ControlId::kChannel1Spid), SimLineSetup::SpidFor(SimSwitch::Ni1, router.Options().lineNumber1));
    EXPECT_EQ(user->Text(ControlId::kChannel2Spid), "");
    EXPECT_FALSE(user->IsEnabled("Next >"));
}

// Each switch type of a real line is found by the guess that fits it: Auto-SPID on NI1 and
// DMS-100, the 5ESS guess after Auto-SPID's minute, point-to-point (no SPIDs, so Next is enabled
// without any click) by the last guess.
struct SwitchCase {
    // Becomes the suffix of the test's name, so it may hold only characters that GoogleTest
    // accepts there.
    const char* name;
    SimSwitch line;
    // The text of the item that the page's list must have selected at the end.
    const char* shown;
    // For that number, DMS-100 appends 00 to give 555234500100, while 5ESS puts 01 before the last
    // seven digits 2345001 and 0 after them to give 0123450010.
    const char* spid1; // for 5552345001
    int64_t atLeastMs; // windows of the guesses that found nothing
    // The full run of S50 writes, in order. The last one is the guess that fits.
    std::vector<std::string> guesses;
};

// WithParamInterface adds the parameter to a fixture that already exists, so the helpers of
// IsdnReviewPageTest stay available.
class DetectionOnEverySwitchTest : public IsdnReviewPageTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(DetectionOnEverySwitchTest, FindsTheLineSwitch)
{
    const SwitchCase& c = GetParam();
    SimRouterOptions options;
    options.lineSwitch = c.line;
    SimRouter& router = FreshRouter(options);
    StartWizard();
    ToPhoneNumbers();
    const size_t mark = Mark(router);
    EnterLineNumbers(router);
    const int64_t started = Now();
    ASSERT_TRUE(DetectionDone());
    EXPECT_GE(Now() - started, c.atLeastMs);
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), c.shown);
    EXPECT_EQ(user->Text(ControlId::kChannel1Spid), c.spid1);
    EXPECT_EQ(user->Text(ControlId::kChannel2Spid), SimLineSetup::SpidFor(c.line, options.lineNumber2));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    EXPECT_TRUE(recorder.messages.empty());
    std::vector<std::string> commands = CommandsSince(router, mark);
    EXPECT_TRUE(InOrder(commands, c.guesses));
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const std::string& line) { return line.starts_with("ATS50="); }),
        std::ssize(c.guesses));
}

// The guesses run 4, 1, 0, and each line stops them at a different point, so the three cases cover
// a first, second and third guess that fits.
INSTANTIATE_TEST_SUITE_P(Lines, DetectionOnEverySwitchTest,
    testing::Values(SwitchCase {"Dms100", SimSwitch::Dms100, "DMS-100 Custom", "555234500100", 0, {"ATS50=4"}},
        SwitchCase {"Ess5", SimSwitch::Ess5, "AT&T 5ESS Custom", "0123450010", 60000, {"ATS50=4", "ATS50=1"}},
        SwitchCase {"PointToPoint", SimSwitch::PointToPoint, "AT&T Point-To-Point", "", 120000,
            {"ATS50=4", "ATS50=1", "ATS50=0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The three guesses pass without the SPID stage: the last one is no finding, so the popup stays
// up, its clock running, until the user cancels; then the stored values go back.
TEST_F(IsdnReviewPageTest, AllGuessesFailingWaitsForCancelThenWritesTheOldValuesBack)
{
    SimRouterOptions options;
    options.stage3AfterMs = kHour; // the switch never answers in time
    SimRouter& router = ConfiguredRouter(options);
    StartWizard();
    ToPhoneNumbers();
    ASSERT_TRUE(user->IsChecked(ControlId::kChannel1Enable));
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->WaitForWindow("Configuring ISDN Line", kLongWaitMs));
    ASSERT_TRUE(user->Wait(600000));
    ASSERT_EQ(user->ActiveCaption(), "Configuring ISDN Line");
    const std::string clock = user->Text(ControlId::kWaitClock);
    ASSERT_TRUE(user->Wait(2000));
    EXPECT_NE(user->Text(ControlId::kWaitClock), clock);
    EXPECT_FALSE(user->IsEnabled("Next >"));
    std::vector<std::string> waited = CommandsSince(router, mark);
    EXPECT_EQ(std::count_if(waited.begin(), waited.end(), [](const std::string& line) { return line.starts_with("ATS50="); }), 3);
    const size_t cancelled = Mark(router);
    ASSERT_TRUE(user->Answer("Cancel"));
    ASSERT_TRUE(DetectionDone());

    const std::string spid1 = SimLineSetup::SpidFor(SimSwitch::Ni1, options.lineNumber1);
    const std::string spid2 = SimLineSetup::SpidFor(SimSwitch::Ni1, options.lineNumber2);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(InOrder(waited, {"ATS50=4", "ATS50=1", "ATS50=0"}));
    EXPECT_TRUE(InOrder(CommandsSince(router, cancelled), {"ATS50=2", "ATS52=" + spid1, "ATS54=" + spid2}));
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "NI1");
    EXPECT_EQ(user->Text(ControlId::kChannel1Spid), spid1);
    EXPECT_EQ(user->Text(ControlId::kChannel2Spid), spid2);
    EXPECT_EQ(router.Register(50, Now()), "2");
}

// With no switch type to write back, the page shows and stores what the router was left with,
// not "Unknown Switch Type".
TEST_F(IsdnReviewPageTest, FailedRunWithoutAStoredSwitchTypeShowsWhatTheRouterHolds)
{
    SimRouterOptions options;
    options.lineUpAfterMs = 30000;
    options.stage3AfterMs = kHour;
    SimRouter& router = FreshRouter(options);
    StartWizard();
    // The line is not up yet during the search: the options page takes no switch type.
    SearchWithoutTheLine();
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(StoredSwitchType(), SwitchType::Unknown);
    const size_t mark = Mark(router);
    EnterLineNumbers(router);
    ASSERT_TRUE(user->WaitForWindow("Configuring ISDN Line", kLongWaitMs));
    ASSERT_TRUE(user->Wait(200000)); // every guess has had its window
    ASSERT_TRUE(user->Answer("Cancel"));
    ASSERT_TRUE(DetectionDone());

    std::vector<std::string> commands = CommandsSince(router, mark);
    EXPECT_TRUE(InOrder(commands, {"ATS50=0", "ATS50?"}));
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "AT&T Point-To-Point");
    EXPECT_EQ(StoredSwitchType(), SwitchType::AttPointToPoint);
}

// Next stays disabled while the start-up machine runs: the detection would go on behind the
// next pages, writing to the router. Neither a stored point-to-point switch nor SPIDs typed
// into the fields the popup leaves usable enable it.
TEST_F(IsdnReviewPageTest, NextWaitsForTheDetectionToEnd)
{
    SimRouterOptions options;
    options.lineSwitch = SimSwitch::PointToPoint;
    SimRouter& router = AddRouter(options);
    router.SetRegister(50, "0", Now());
    router.SetRegister(51, options.lineNumber1, Now());
    router.SetRegister(53, options.lineNumber2, Now());
    StartWizard();
    ToPhoneNumbers();
    ASSERT_EQ(StoredSwitchType(), SwitchType::AttPointToPoint);
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->WaitForWindow("Configuring ISDN Line", kLongWaitMs));
    EXPECT_FALSE(user->IsEnabled("Next >"));
    ASSERT_TRUE(user->Type(ControlId::kChannel1Spid, "1234"));
    ASSERT_TRUE(user->Type(ControlId::kChannel2Spid, "5678"));
    EXPECT_FALSE(user->IsEnabled("Next >"));

    ASSERT_TRUE(DetectionDone());
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "AT&T Point-To-Point");
    EXPECT_TRUE(user->IsEnabled("Next >"));
}

TEST_F(IsdnReviewPageTest, CancelInThePopupWritesTheOldValuesBackWithoutAMessage)
{
    SimRouter& router = StartSlowDetection();
    ASSERT_EQ(user->ActiveCaption(), "Configuring ISDN Line");
    ASSERT_TRUE(user->Wait(5000));
    // The popup's clock must have moved during the five seconds.
    EXPECT_NE(user->Text(ControlId::kWaitClock), "00:00");
    // Taken just before the button, so the guess written when the detection began cannot pass for
    // the write back.
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Answer("Cancel"));
    ASSERT_TRUE(DetectionDone());

    EXPECT_TRUE(recorder.messages.empty());
    // The popup was opened once and did not come up again for a further guess after Cancel.
    EXPECT_EQ(recorder.CountOf(kConfiguringPopup), 1);
    // Auto-SPID was the stored type: it goes back, and so do the empty SPIDs.
    EXPECT_TRUE(InOrder(CommandsSince(router, mark), {"ATS50=4", "ATS52=", "ATS54="}));
    // Auto-SPID is not shown as a choice in the list, so nothing is selected even though S50 holds
    // 4.
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "");
    EXPECT_EQ(PageTitle(), "ISDN Configuration Review");
}

// Leaving the page while the popup is up, with Previous or with Cancel (which unwinds the flow
// to the options page): the popup goes with the page and the router hears nothing more.
struct LeaveCase {
    const char* name;
    const char* button;
    const char* pageAfter;
};

class LeavingDuringDetectionTest : public IsdnReviewPageTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingDuringDetectionTest, ClosesThePopupAndStopsTheDetection)
{
    SimRouter& router = StartSlowDetection();
    ASSERT_EQ(user->ActiveCaption(), "Configuring ISDN Line");
    // The popup is the active window and has a Cancel button of its own, which only ends the
    // detection. Naming the page as the target makes sure that the page's button is pressed.
    ASSERT_TRUE(user->Click(WeakWindowRef<>(user->VisiblePage()), GetParam().button));
    EXPECT_EQ(PageTitle(), GetParam().pageAfter);
    EXPECT_NE(user->ActiveCaption(), "Configuring ISDN Line");

    // Marked after the page is gone, so commands sent while leaving are not judged; only later
    // ones are.
    const size_t mark = Mark(router);
    // Two minutes span two windows of a guess. A detection that was still running would have
    // written its next guess by then.
    ASSERT_TRUE(user->Wait(120000));
    EXPECT_EQ(CommandsSince(router, mark), std::vector<std::string> {});
    // With a timeout of 0 this only asks whether the popup is there now.
    EXPECT_FALSE(user->WaitForWindow("Configuring ISDN Line", 0));
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingDuringDetectionTest,
    testing::Values(LeaveCase {"Previous", "< Previous", "Configure ISDN Phone Numbers"},
        LeaveCase {"Cancel", "Cancel", "Please select one of the following options."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IsdnReviewPageTest, ConfiguredLineEndsTheRunAtOnceWithoutAPopup)
{
    SimRouterOptions options;
    options.lineUpAfterMs = 0;
    SimRouter& router = ConfiguredRouter(options);
    StartWizard();
    // The router reaches the SPID stage and then the line is fully up.
    ASSERT_TRUE(user->Wait(10000));
    ToPhoneNumbers();
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Wait(3000));
    EXPECT_EQ(recorder.CountOf(kConfiguringPopup), 0);
    EXPECT_FALSE(HasWrite(CommandsSince(router, mark)));
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "NI1");
    EXPECT_EQ(user->Text(ControlId::kChannel1Spid), SimLineSetup::SpidFor(SimSwitch::Ni1, options.lineNumber1));
}

TEST_F(IsdnReviewPageTest, ManualFlowShowsWhatTheRouterHoldsAndWritesNothing)
{
    SimRouter& router = ConfiguredRouter();
    StartWizard();
    const size_t mark = Mark(router);
    ToManualReview();
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "NI1");
    EXPECT_EQ(user->Text(ControlId::kChannel1Number), router.Options().lineNumber1);
    EXPECT_EQ(user->Text(ControlId::kChannel1Spid), SimLineSetup::SpidFor(SimSwitch::Ni1, router.Options().lineNumber1));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    EXPECT_FALSE(HasWrite(CommandsSince(router, mark)));

    // Unticking channel 2 greys its four controls and writes nothing.
    ASSERT_TRUE(user->Click(ControlId::kChannel2Enable));
    for (int id : {ControlId::kChannel2NumberLabel, ControlId::kChannel2Number, ControlId::kChannel2SpidLabel, ControlId::kChannel2Spid})
        EXPECT_FALSE(user->IsEnabled(id)) << id;
    EXPECT_TRUE(user->IsEnabled(ControlId::kChannel1Spid));
    EXPECT_FALSE(HasWrite(CommandsSince(router, mark)));
}

// A digit read wrong in the search would make the flow take the router for holding what the
// user wants, and write nothing: the flow starts from values two reads agree on.
TEST_F(IsdnReviewPageTest, AValueReadWrongInTheSearchIsConfirmedBeforeTheFlowUsesIt)
{
    SimRouter& router = ConfiguredRouter();
    const std::string number = router.Options().lineNumber1;
    GarblingLine line(provider);
    ScopedSerialDevices garbling(line);
    line.OnceFromRouter("\r\n" + number + "\r\n", "\r\n" + number.substr(0, 8) + "71\r\n");
    StartWizard();
    ToManualReview();
    EXPECT_TRUE(line.AllStruck());
    EXPECT_EQ(user->Text(ControlId::kChannel1Number), number);
    EXPECT_EQ(CountCommands(router, "ATS51?"), 3); // the search's, and two alike
}

TEST_F(IsdnReviewPageTest, RefusedWritesAreReportedAndTheFieldsGoBack)
{
    SimRouterOptions options;
    options.refuseWrite = {52};
    SimRouter& router = ConfiguredRouter(options);
    StartWizard();
    ToManualReview();
    const std::string spid1 = user->Text(ControlId::kChannel1Spid);

    ASSERT_TRUE(user->Type(ControlId::kChannel1Spid, "123"));
    ASSERT_TRUE(user->Leave(ControlId::kChannel1Spid));
    EXPECT_EQ(user->MessageText().rfind("Unable to change SPID to 123.", 0), 0u) << user->MessageText();
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(user->Text(ControlId::kChannel1Spid), spid1);
    EXPECT_EQ(PageTitle(), "ISDN Configuration Review");

    // Neither "Unknown Switch Type" nor a number longer than the register takes reaches the
    // router; no system error is added to the message.
    size_t mark = Mark(router);
    ASSERT_TRUE(user->Select(ControlId::kSwitchType, "Unknown Switch Type"));
    EXPECT_EQ(user->MessageText(), "Unable to change switch type to Unknown Switch Type.");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(user->SelectedItem(ControlId::kSwitchType), "NI1");
    const std::string tooLong(25, '5');
    ASSERT_TRUE(user->Type(ControlId::kChannel2Number, tooLong));
    ASSERT_TRUE(user->Leave(ControlId::kChannel2Number));
    EXPECT_EQ(user->MessageText(), "Unable to change phone number to " + tooLong + ".");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_FALSE(HasWrite(CommandsSince(router, mark)));

    // Typing the same number again writes nothing.
    mark = Mark(router);
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, router.Options().lineNumber1));
    ASSERT_TRUE(user->Leave(ControlId::kChannel1Number));
    EXPECT_FALSE(HasWrite(CommandsSince(router, mark)));
}

// Enter presses Next while the SPID field still has the focus: the SPID must reach the router.
TEST_F(IsdnReviewPageTest, EnterAfterTypingASpidWritesIt)
{
    SimRouter& router = ConfiguredRouter();
    StartWizard();
    ToManualReview();
    ASSERT_TRUE(user->Type(ControlId::kChannel2Spid, "55523450020102"));
    const size_t mark = Mark(router);
    // There is no Leave before this, so pressing Enter itself has to bring about the write that
    // normally follows the loss of focus.
    ASSERT_TRUE(user->PressEnter());
    EXPECT_EQ(PageTitle(), "Configure Phone Ports");
    // The router and the wizard's own state are checked separately, since later pages could
    // otherwise work with an old SPID.
    EXPECT_TRUE(InOrder(CommandsSince(router, mark), {"ATS54=55523450020102"}));
    std::string spid2;
    user->Inspect([&] { spid2 = theOptionsPage->spid2; });
    EXPECT_EQ(spid2, "55523450020102");
}

// The message box takes the focus from the field Enter left it in: the value is still written
// once and told once.
TEST_F(IsdnReviewPageTest, EnterWithARefusedSpidWritesAndTellsOnceAndStaysOnThePage)
{
    SimRouterOptions options;
    options.refuseWrite = {54};
    SimRouter& router = ConfiguredRouter(options);
    StartWizard();
    ToManualReview();
    const std::string spid2 = user->Text(ControlId::kChannel2Spid);
    ASSERT_TRUE(user->Type(ControlId::kChannel2Spid, "55523450020102"));
    ASSERT_TRUE(user->PressEnter());
    EXPECT_EQ(user->MessageText().rfind("Unable to change SPID to 55523450020102.", 0), 0u);
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(user->MessageText(), "");
    EXPECT_EQ(PageTitle(), "ISDN Configuration Review");
    EXPECT_EQ(user->Text(ControlId::kChannel2Spid), spid2);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(CountCommands(router, "ATS54=55523450020102"), 1);
}
