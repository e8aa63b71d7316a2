#include "RegistrationRun.h"

#include "model/RegistrationProfile.h"
#include "setup/OptionsPage.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using RegistrationPagesTest = RegistrationRun;

constexpr const char* kSendTitle = "Send Corvane Registration";
constexpr const char* kDialOptionsTitle = "Select Dialing Options";

// Each way into the registration hands its completion box down to the send page: a serial
// number with a blank is refused at Finish, nothing is dialled, and the box handed down follows.
TEST_F(RegistrationPagesTest, EveryEntryHandsItsCompletionBoxDownTheChain)
{
    struct Entry {
        int buttonId;
        // True for the two buttons that show the "Corvane Registration" page first, which needs
        // one more Next before the chain can be filled in.
        bool throughIntro;
        const char* caption;
    };
    SimRouter& router = StartAtStandIn();
    // Set once before the loop, so the blank must outlast three passes through FillChain with the
    // sample record. If a page wrote row 0 back, the later passes would no longer fail at step 15.
    ChangeState([](WizardState& state) { state.registrationFields[0] = "C7A 123"; });
    for (Entry entry : {Entry {kRegisterId, false, "Registration Completed"},
             Entry {kAfterAutomaticId, true, "Automatic Configuration Completed"},
             Entry {kAfterManualId, true, "Manual Configuration Completed"}}) {
        SCOPED_TRACE(entry.caption);
        ASSERT_TRUE(user->Click(entry.buttonId));
        if (entry.throughIntro) {
            ASSERT_EQ(PageTitle(), "Corvane Registration");
            ASSERT_TRUE(user->Click("Next >"));
        }
        FillChain(SampleRecord());
        ASSERT_EQ(PageTitle(), kDialOptionsTitle);
        ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), kSendTitle);
        ASSERT_TRUE(user->Click("Finish"));
        // Compared without waiting, as the refusal comes up within the click on Finish and not
        // after a call.
        EXPECT_EQ(user->MessageText(),
            "During the sending of the registration data,\nan error was detected at step 15.\n\n"
            "The registration data has NOT been successfully sent.");
        ASSERT_TRUE(user->Answer("OK"));
        EXPECT_EQ(user->ActiveCaption(), entry.caption);
        ASSERT_TRUE(user->Answer("OK"));
        EXPECT_EQ(PageTitle(), kStandInTitle);
    }
    // The codes add up over the whole loop: one 1 for each completion box answered with OK.
    EXPECT_EQ(ReturnedCodes(), (std::vector<int> {1, 1, 1}));
    EXPECT_TRUE(router.Log().Entries().empty());
}

TEST_F(RegistrationPagesTest, RegisterLaterShowsTheBoxAtOnceAndPassesItsAnswerUp)
{
    StartAtStandIn();
    ASSERT_TRUE(user->Click(kAfterManualId));
    ASSERT_TRUE(user->Click("< Previous"));
    EXPECT_EQ(PageTitle(), kStandInTitle);
    // Enter goes on to the user page rather than pressing Register Later.
    ASSERT_TRUE(user->Click(kAfterAutomaticId));
    ASSERT_TRUE(user->PressEnter());
    EXPECT_EQ(PageTitle(), "Register Corvane User Information");
    ASSERT_TRUE(user->Click("< Previous"));
    ASSERT_TRUE(user->Click("Register Later"));
    EXPECT_EQ(user->ActiveCaption(), "Automatic Configuration Completed");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), kStandInTitle);
    // 1041 comes from Previous on the first visit, 1 from the OK in the completion box on the
    // second. Previous from the user page only went back to the introductory page, so it adds no
    // code.
    EXPECT_EQ(ReturnedCodes(), (std::vector<int> {1041, 1}));

    // Add Modem leaves the wizard: the stand-in passes it on as the save page's owners do.
    ASSERT_TRUE(user->Click(kAfterAutomaticId));
    ASSERT_TRUE(user->Click("Register Later"));
    ASSERT_TRUE(user->Answer("Add Modem"));
    // On a system without a set-up program Add Modem tells what to use instead, then leaves.
    if (user->ActiveCaption() == "Add Modem") {
        ASSERT_TRUE(user->Answer("OK"));
    }
    EXPECT_TRUE(user->ProgramEnded());
    // The frame ends with the code of Add Modem itself, so the program that opened the wizard can
    // tell this way out from an ordinary one.
    EXPECT_EQ(frameResult, 1062);
}

TEST_F(RegistrationPagesTest, CancelInTheMiddleOfTheChainReturnsWithNothingStored)
{
    StartAtStandIn();
    ASSERT_TRUE(user->Click(kRegisterId));
    ASSERT_TRUE(user->Type(ControlId::kRegLastName, "Lovelace"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Type(ControlId::kRegCompanyName, "Difference Works"));
    ASSERT_TRUE(user->Click("Cancel"));
    EXPECT_EQ(PageTitle(), kStandInTitle);
    EXPECT_EQ(ReturnedCodes(), std::vector<int> {2});
    WizardState state = State();
    EXPECT_EQ(state.registrationFields[1], "Lovelace"); // stored by the user page's Next
    // Row 7 is the company name. It was typed but no Next followed, so Cancel drops it, while the
    // last name from the page before stays in the state.
    EXPECT_EQ(state.registrationFields[7], "");
}

// The same from the tools page itself: its register choice opens the user page, and Cancel
// anywhere in the chain shows the tools page again.
TEST_F(RegistrationPagesTest, CancelInTheChainFromTheToolsPageReturnsThere)
{
    AddRouter();
    StartWizard();
    SearchToDone();
    OpenOptions();
    ASSERT_TRUE(user->Click("Access the Corvane Tools Menu"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Please select one of the following tools.");
    ASSERT_TRUE(user->Click("Register the Corvane"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Register Corvane User Information");
    // These two clicks pass the user and company pages with nothing typed, so empty fields do not
    // hold up the chain.
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Register Corvane Supplier Information");
    ASSERT_TRUE(user->Click("Cancel"));
    EXPECT_EQ(PageTitle(), "Please select one of the following tools.");
}

TEST_F(RegistrationPagesTest, PreviousShowsTheValuesOfTheLastNextAndForgetsWhatWasTypedSince)
{
    StartAtStandIn();
    ASSERT_TRUE(user->Click(kRegisterId));
    ASSERT_TRUE(user->Type(ControlId::kRegLastName, "Lovelace"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Click("< Previous"));
    EXPECT_EQ(user->Text(ControlId::kRegLastName), "Lovelace");
    // Typed over the stored name but left with Previous, which stores nothing. Reopening the page
    // must therefore show "Lovelace" again and not "Byron".
    ASSERT_TRUE(user->Type(ControlId::kRegLastName, "Byron"));
    ASSERT_TRUE(user->Click("< Previous"));
    ASSERT_TRUE(user->Click(kRegisterId));
    EXPECT_EQ(user->Text(ControlId::kRegLastName), "Lovelace");
}

TEST_F(RegistrationPagesTest, ListsSelectTheFirstItemBeginningWithTheStoredText)
{
    struct Case {
        const char* stored;
        const char* selected; // "" for none
    };
    // A stored text selects an item that begins with it: "4000" finds "4000+". "1" begins both
    // "1-100" and "101-1000", and the first wins. The empty text would begin every item, yet it
    // must select none, and "Many" matches nothing.
    const Case sizes[] = {{"101-1000", "101-1000"}, {"", ""}, {"Many", ""}, {"4000", "4000+"}, {"1", "1-100"}};
    StartAtStandIn();
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.stored);
        ChangeState([&](WizardState& state) { state.registrationFields[14] = c.stored; });
        ASSERT_TRUE(user->Click(kRegisterId));
        ASSERT_TRUE(user->Click("Next >"));
        EXPECT_EQ(user->SelectedItem(ControlId::kRegCompanySize), c.selected);
        // Next stores the selection, the empty text when there is none.
        ASSERT_TRUE(user->Click("Next >"));
        // The item replaces the stored text, so "4000" becomes "4000+" and the unmatched "Many"
        // becomes empty.
        EXPECT_EQ(State().registrationFields[14], c.selected);
        ASSERT_TRUE(user->Click("Cancel"));
    }
    // Row 20 belongs to the supplier page, one page further on, hence the second Next below. "11"
    // must find "11+" by the same rule.
    ChangeState([](WizardState& state) { state.registrationFields[20] = "11"; });
    ASSERT_TRUE(user->Click(kRegisterId));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(user->SelectedItem(ControlId::kRegUnitsPlanned), "11+");
}

TEST_F(RegistrationPagesTest, DialingOptionsStartWithTheUsualPrefixesOffAndStoreOnlyTheCheckedOnes)
{
    StartAtStandIn();
    // A leftover prefix that the page must neither show nor keep: the field still offers "9,", and
    // Next with the box unchecked clears the stored "8,".
    ChangeState([](WizardState& state) { state.outsideLinePrefix = "8,"; });
    ASSERT_TRUE(user->Click(kRegisterId));
    FillChain({});
    ASSERT_EQ(PageTitle(), kDialOptionsTitle);
    EXPECT_FALSE(user->IsChecked(ControlId::kUseOutsideLinePrefix));
    EXPECT_FALSE(user->IsChecked(ControlId::kUseCallWaitingPrefix));
    EXPECT_EQ(user->Text(ControlId::kOutsideLinePrefix), "9,");
    EXPECT_EQ(user->Text(ControlId::kCallWaitingPrefix), "*70,");
    EXPECT_FALSE(user->IsEnabled(ControlId::kOutsideLinePrefix));
    EXPECT_FALSE(user->IsEnabled(ControlId::kCallWaitingPrefix));
    // Checking the box enables its field, so this has to come before typing the new prefix.
    ASSERT_TRUE(user->Click(ControlId::kUseCallWaitingPrefix));
    EXPECT_TRUE(user->IsEnabled(ControlId::kCallWaitingPrefix));
    ASSERT_TRUE(user->Type(ControlId::kCallWaitingPrefix, "*71,"));
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(PageTitle(), kSendTitle);
    WizardState state = State();
    EXPECT_EQ(state.outsideLinePrefix, "");
    EXPECT_EQ(state.callWaitingPrefix, "*71,");
}

// Told on this page, naming the field, rather than as a failed step after Finish.
TEST_F(RegistrationPagesTest, DialingOptionsKeepThePageForAPrefixThatCannotBeDialled)
{
    StartAtStandIn();
    ASSERT_TRUE(user->Click(kRegisterId));
    FillChain({});
    ASSERT_EQ(PageTitle(), kDialOptionsTitle);
    ASSERT_TRUE(user->Click(ControlId::kUseOutsideLinePrefix));
    ASSERT_TRUE(user->Type(ControlId::kOutsideLinePrefix, "9;&F"));
    ASSERT_TRUE(user->Click("Next >"));
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves open what follows. The character named is ";", the first one in
    // "9;&F" that is refused.
    EXPECT_EQ(user->MessageText().rfind("The outside-line prefix \"9;&F\" holds \";\", which cannot be dialled.", 0), 0u)
        << user->MessageText();
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), kDialOptionsTitle);
    EXPECT_TRUE(user->Find(ControlId::kOutsideLinePrefix)->HasFocus());
    // The hyphen is accepted and stored as typed, so the check turns away only what cannot be
    // dialled and does not tidy the rest.
    ASSERT_TRUE(user->Type(ControlId::kOutsideLinePrefix, "9-"));
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(PageTitle(), kSendTitle);
    EXPECT_EQ(State().outsideLinePrefix, "9-");
}

TEST_F(RegistrationPagesTest, ConnectedCallSkipsTheDialingOptions)
{
    StartAtStandIn();
    ChangeState([](WizardState& state) { state.callConnected = 1; });
    ASSERT_TRUE(user->Click(kRegisterId));
    FillChain({});
    EXPECT_EQ(PageTitle(), kSendTitle);
    // The page is skipped in both directions: Previous from the send page leads to the supplier
    // page.
    ASSERT_TRUE(user->Click("< Previous"));
    EXPECT_EQ(PageTitle(), "Register Corvane Supplier Information");
}

// The record reaches the profile when the send page opens, sent or not, and the next run's
// options page loads it again (all but the serial number).
TEST_F(RegistrationPagesTest, RecordIsSavedWhenTheSendPageOpensAndLoadedByTheNextRun)
{
    StartAtStandIn();
    ASSERT_TRUE(user->Click(kRegisterId));
    FillChain(SampleRecord());
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), kSendTitle);
    // Read straight from the profile while the first run is still on the send page, which shows
    // that saving does not wait for Finish or for the wizard to end.
    RegistrationRecord saved;
    LoadRegistrationRecord(saved, profilePath);
    RegistrationRecord expected = SampleRecord();
    // Starts at row 1 because row 0, the serial number, is not taken from the profile.
    for (size_t row = 1; row < kRegistrationFieldCount; ++row)
        EXPECT_EQ(saved[row], expected[row]) << "row " << row;

    // A second run of the wizard, as the next start of the program.
    ASSERT_TRUE(user->Click("Cancel"));
    // The first run has to end before the second begins, since both use the same global pointers
    // to the frame and the options page.
    desktop.Finish();
    HeadlessDesktop secondDesktop;
    secondDesktop.Start([this] {
        WizardFrame frame(nullptr, StartValues());
        // The frame lives on this function's stack, so the global pointer is set only while the
        // dialog runs and cleared before the frame is gone.
        theFrame = &frame;
        frame.DoModal();
        theFrame = nullptr;
    });
    ScriptedUser second(secondDesktop);
    ASSERT_TRUE(second.Wait(10));
    ASSERT_TRUE(second.Click("Start"));
    ASSERT_TRUE(second.WaitUntilEnabled("Next >", kLongWaitMs));
    ASSERT_TRUE(second.Click("Next >"));
    ASSERT_TRUE(second.Wait(10));
    RegistrationRecord loaded;
    second.Inspect([&] { loaded = theOptionsPage->registrationFields; });
    EXPECT_EQ(loaded[0], "C7A1234");
    for (size_t row = 1; row < kRegistrationFieldCount; ++row)
        EXPECT_EQ(loaded[row], expected[row]) << "row " << row;
    secondDesktop.Finish();
}

// A record that cannot be kept is told when the send page opens, the file and the reason named;
// the page then goes on as before.
TEST_F(RegistrationPagesTest, RecordThatCannotBeSavedIsTold)
{
    // HOME goes back however the test ends; XDG_CONFIG_HOME is the fixture's.
    struct KeptHome {
        // After the variable is changed this pointer may no longer lead to the old text, so the
        // text is copied below. The pointer then serves only to tell a HOME that was unset from
        // one that was empty.
        const char* value = getenv("HOME");
        std::string text = value ? value : "";
        ~KeptHome() { value ? setenv("HOME", text.c_str(), 1) : unsetenv("HOME"); }
    } keptHome;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string message;
    };
    // The order matters: the second case removes the variables for the rest of the test, while the
    // first needs the profile path to be in use.
    const Case cases[] = {
        {"a file that cannot be read", [&] { std::filesystem::create_directories(profilePath); },
            "Unable to save the registration information to " + profilePath + ".\n\nLast error:\nIs a directory"},
        {"no home",
            [] {
                // Both must go, because without XDG_CONFIG_HOME the configuration folder is by
                // convention found under HOME.
                unsetenv("XDG_CONFIG_HOME");
                unsetenv("HOME");
            },
            "Unable to save the registration information: there is no home folder to keep it in."},
    };
    StartAtStandIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs with the wizard already started. Each case gets its own message within one run, so
        // the place for the file must be worked out anew whenever the send page opens.
        c.prepare();
        ASSERT_TRUE(user->Click(kRegisterId));
        FillChain(SampleRecord());
        ASSERT_EQ(PageTitle(), kDialOptionsTitle);
        ASSERT_TRUE(user->Click("Next >"));
        EXPECT_EQ(user->MessageText(), c.message);
        ASSERT_TRUE(user->Answer("OK"));
        EXPECT_EQ(PageTitle(), kSendTitle);
        ASSERT_TRUE(user->Click("Cancel"));
        EXPECT_EQ(PageTitle(), kStandInTitle);
    }
}

} // namespace
