/*
 * Drives the test parameters and test call pages as a user would, against a simulated router. Each
 * test sets up the router, starts the wizard and walks to a page, then judges the outcome by
 * message boxes, page titles, control states, the commands the router got or the options page's
 * `callConnected`. Where commands matter, Mark is taken before the action and CommandsSince gives
 * what followed it. The last test reaches the same pages from the options page instead of the
 * configuration flow.
 */
#include "tests/setup/ConfigFlowRun.h"

#include "setup/OptionsPage.h"
#include "tools/TestParamsPage.h"

// The test parameters and test call pages, inside a configuration flow and from the tools.
class TestCallPagesTest : public ConfigFlowRun {
protected:
    void ToTestParams()
    {
        ToManualReview();
        NextThrough({"Configure Phone Ports", "Select Operating Mode", "Select Test Parameters"});
    }

    void ToTestCall()
    {
        ToTestParams();
        NextThrough({"Making ISDN Test Call."});
    }

    // Where the tools page would open the pair: on the options page, with `fromTools` set.
    void OpenFromTools()
    {
        SearchToDone();
        OpenOptions();
        // The page takes its device and owner from the live options page, which is hidden before
        // the new page is created in its place.
        user->Inspect([] {
            OptionsPage* options = theOptionsPage;
            auto* page = new TestParamsPage(TestParamsPage::kStandAloneTest, options->Device(), options);
            options->ShowWindow(kHide);
            page->Create();
        });
        // A failed ASSERT in a helper returns from the helper only; the test that called it runs
        // on to its own next check.
        ASSERT_TRUE(user->Wait(10));
        ASSERT_EQ(PageTitle(), "Select Test Parameters");
    }

    int CallConnected()
    {
        // Starts at -1 so that a read that never happened matches neither 0 nor 1, the values the
        // tests expect.
        int connected = -1;
        user->Inspect([&] { connected = theOptionsPage->callConnected; });
        return connected;
    }
};

TEST_F(TestCallPagesTest, ParametersStartFromTheDefaults)
{
    ConfiguredRouter();
    StartWizard();
    ToTestParams();
    EXPECT_EQ(user->Text(ControlId::kTestNumber), kDataNumber);
    EXPECT_TRUE(user->Find(ControlId::kTestNumber)->HasFocus());
    EXPECT_TRUE(user->IsEnabled("Next >"));
    EXPECT_EQ(user->Text(ControlId::kOutsideLinePrefix), "9,");
    EXPECT_EQ(user->Text(ControlId::kCallWaitingPrefix), "*70,");
    EXPECT_FALSE(user->IsChecked(ControlId::kUseOutsideLinePrefix));
    EXPECT_FALSE(user->IsEnabled(ControlId::kOutsideLinePrefix));
    EXPECT_FALSE(user->IsEnabled(ControlId::kCallWaitingPrefix));
    ASSERT_TRUE(user->Click(ControlId::kUseOutsideLinePrefix));
    EXPECT_TRUE(user->IsEnabled(ControlId::kOutsideLinePrefix));

    // Emptying the edit by hand disables Next, unlike a blank number that was proposed, as the
    // next test shows. One digit is enough to enable it again.
    ASSERT_TRUE(user->Type(ControlId::kTestNumber, ""));
    EXPECT_FALSE(user->IsEnabled("Next >"));
    ASSERT_TRUE(user->Type(ControlId::kTestNumber, "1"));
    EXPECT_TRUE(user->IsEnabled("Next >"));
}

// The call is optional: without a proposed number Next still goes on, and Make Call tells that
// there is nothing to dial without sending anything.
TEST_F(TestCallPagesTest, WithoutAProposedNumberNextGoesOnAndMakeCallDialsNothing)
{
    // The settings have to be written before the wizard starts, so that the page finds a blank
    // number to propose.
    WriteSettings("[Test]\r\nDefaultTestNumber=\r\n");
    SimRouter& router = ConfiguredRouter();
    StartWizard();
    ToTestParams();
    EXPECT_EQ(user->Text(ControlId::kTestNumber), "");
    EXPECT_TRUE(user->IsEnabled("Next >"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Making ISDN Test Call.");
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Make Call"));
    // The two spaces after "to" are right: the empty number stands between them.
    EXPECT_EQ(user->MessageText(), "Test call to  has failed.\n\nThere is no phone number to dial.");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(CommandsSince(router, mark), std::vector<std::string> {});
    // The failed call does not hold the user on the page.
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(PageTitle(), "Saving Configuration.");
}

TEST_F(TestCallPagesTest, ConnectedCallIsHungUpAndReported)
{
    SimRouter& router = ConfiguredRouter();
    StartWizard();
    ToTestParams();
    // Both prefixes ticked, then the outside line unticked again: only the call-waiting one.
    ASSERT_TRUE(user->Click(ControlId::kUseOutsideLinePrefix));
    ASSERT_TRUE(user->Click(ControlId::kUseCallWaitingPrefix));
    ASSERT_TRUE(user->Click(ControlId::kUseOutsideLinePrefix));
    ASSERT_TRUE(user->Click("Next >"));
    const size_t mark = Mark(router);
    // The second round shows that the page can dial again once the first call was hung up.
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(user->Click("Make Call"));
        ASSERT_EQ(user->MessageText(), "Test call successfully completed.");
        EXPECT_EQ(user->ActiveCaption(), "Test Call");
        ASSERT_TRUE(user->Answer("OK"));
    }
    std::vector<std::string> commands = CommandsSince(router, mark);
    // Only the call-waiting prefix stands before the number; the unticked "9," must leave no trace
    // in the command.
    const std::string dial = std::string("ATD*70,") + kDataNumber + ";";
    EXPECT_EQ(std::count(commands.begin(), commands.end(), dial), 2);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "ATH"), 2);
    // The last command is the hang-up, so no call is left open after the second round.
    EXPECT_EQ(commands.back(), "ATH");
    EXPECT_EQ(CallConnected(), 1);
}

TEST_F(TestCallPagesTest, CallThatDoesNotConnectNamesOnlyTheNumber)
{
    SimRouterOptions options;
    options.noConnect = true;
    ConfiguredRouter(options);
    StartWizard();
    ToTestParams();
    // The ticked box puts "9," into the dial string, so the message below can show that it names
    // the number without the prefix.
    ASSERT_TRUE(user->Click(ControlId::kUseOutsideLinePrefix));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Click("Make Call"));
    // rfind with position 0 matches at the start only, so this is a "starts with" test; the text
    // that follows the sentence is left open.
    EXPECT_EQ(user->MessageText().rfind(std::string("Test call to ") + kDataNumber + " has failed.", 0), 0u)
        << user->MessageText();
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(CallConnected(), 0);
}

TEST_F(TestCallPagesTest, CallThatWillNotHangUpIsReportedAndStillCounts)
{
    SimRouterOptions options;
    options.refuseHangup = true;
    ConfiguredRouter(options);
    StartWizard();
    ToTestCall();
    ASSERT_TRUE(user->Click("Make Call"));
    // Two boxes come in a fixed order: the failed hang-up first, then the success of the call
    // itself.
    EXPECT_EQ(user->MessageText().rfind("Unable to successfully disconnect the call.", 0), 0u) << user->MessageText();
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(user->MessageText(), "Test call successfully completed.");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(CallConnected(), 1);
}

// A prefix takes whatever a dial string may hold; anything else is refused on Next, naming the
// field, before anything reaches the router.
TEST_F(TestCallPagesTest, PrefixesTakeDialCharactersAndNextNamesTheFieldOfAnyOther)
{
    SimRouter& router = ConfiguredRouter();
    StartWizard();
    ToTestParams();
    ASSERT_TRUE(user->Click(ControlId::kUseOutsideLinePrefix));
    ASSERT_TRUE(user->Click(ControlId::kUseCallWaitingPrefix));
    struct Case {
        std::string outside, callWaiting;
        std::string refusal; // "" when the call is placed
    };
    const std::string dialable = "\n\nA dial string holds only digits, the letters A to D, W, P and T, the "
                                 "characters * # , ! @ - ( ) . and spaces.";
    // Each case needs both boxes ticked and the parameters page in front. The fourth has a good
    // outside-line prefix, so the check must go on to the second field; its carriage return would
    // end the dial command and make ATZ a command of its own. In the fifth, the two bytes C3 A9
    // are one UTF-8 character, and the refusal speaks of one.
    const Case cases[] = {
        {"9-", "*70,", ""},
        {"(9) w!", "@*70.", ""},
        {"9;", "*70,", "The outside-line prefix \"9;\" holds \";\", which cannot be dialled." + dialable},
        {"9,", "*70,\rATZ", "The call-waiting prefix holds a control character (code 13), which cannot be dialled." + dialable},
        {"9\xC3\xA9", "", "The outside-line prefix \"9\xC3\xA9\" holds a character outside ASCII, which cannot be dialled." + dialable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outside + " " + c.callWaiting);
        ASSERT_TRUE(user->Type(ControlId::kOutsideLinePrefix, c.outside));
        ASSERT_TRUE(user->Type(ControlId::kCallWaitingPrefix, c.callWaiting));
        // Taken before Next, so that a command sent by the check itself would show up too.
        const size_t mark = Mark(router);
        ASSERT_TRUE(user->Click("Next >"));
        if (!c.refusal.empty()) {
            EXPECT_EQ(user->MessageText(), c.refusal);
            ASSERT_TRUE(user->Answer("OK"));
            EXPECT_EQ(PageTitle(), "Select Test Parameters");
            // The expected text tells which edit must get the focus: "outside" is found in the
            // third and fifth cases, not in the fourth.
            const int field = c.refusal.find("outside") != std::string::npos ? ControlId::kOutsideLinePrefix
                                                                              : ControlId::kCallWaitingPrefix;
            EXPECT_TRUE(user->Find(field)->HasFocus());
            EXPECT_EQ(CommandsSince(router, mark), std::vector<std::string> {});
            continue;
        }
        ASSERT_TRUE(user->Click("Make Call"));
        EXPECT_EQ(user->MessageText(), "Test call successfully completed.");
        ASSERT_TRUE(user->Answer("OK"));
        std::vector<std::string> commands = CommandsSince(router, mark);
        // The outside-line prefix comes first and both go out unchanged: the second case dials
        // "ATD(9) w!@*70.", then the number and ";".
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "ATD" + c.outside + c.callWaiting + kDataNumber + ";"), 1);
        // Back to the parameters page, where the next case types its prefixes.
        ASSERT_TRUE(user->Click("< Previous"));
        ASSERT_EQ(PageTitle(), "Select Test Parameters");
    }
}

TEST_F(TestCallPagesTest, NextWithoutACallGoesToTheSavePage)
{
    SimRouter& router = ConfiguredRouter();
    StartWizard();
    ToTestCall();
    // Marked on the test call page, so only what Next itself sends would count.
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(PageTitle(), "Saving Configuration.");
    EXPECT_EQ(CommandsSince(router, mark), std::vector<std::string> {});
}

TEST_F(TestCallPagesTest, FromTheToolsFinishEndsWithTheCompletionBox)
{
    ConfiguredRouter();
    StartWizard();
    OpenFromTools();
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Making ISDN Test Call.");
    // Looked up by control id, because the same button carries another label when the test stands
    // alone.
    EXPECT_EQ(user->Text(ControlId::kNext), "Finish");
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_EQ(user->ActiveCaption(), "Test Completed");
    ASSERT_TRUE(user->Answer("OK"));
    // The options page, hidden when the pair was opened, is in front again.
    EXPECT_EQ(PageTitle(), "Please select one of the following options.");
}
