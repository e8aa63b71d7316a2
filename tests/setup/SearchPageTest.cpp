/*
 * Follows the search page from Start to its end: the check of the ISDN line, the popup shown while
 * the line is down, and the full read of the configuration. The router's command log tells the
 * steps apart, as ATS42? marks line polls and ATI7 marks a full read. The recorder tells whether a
 * popup was made at all. The remaining cases leave the search early or repeat it, and check that
 * the serial port is closed when its device goes.
 */
#include "WizardRun.h"

#include "setup/OptionsPage.h"

namespace {
// Dialog template numbers as the recorder sees them. The first also serves to make the desktop
// refuse the popup.
constexpr int kWaitingPopup = 141;
constexpr int kSettingsDialog = 132;
}

class SearchPageTest : public WizardRun {};

TEST_F(SearchPageTest, LineAlreadyUpReadsTheConfigurationWithoutAPopup)
{
    SimRouterOptions options;
    // The line is up from the start, so the first poll succeeds and there is nothing to wait for.
    options.lineUpAfterMs = 0;
    SimRouter& router = AddRouter(options);
    StartWizard();
    SearchToDone();

    EXPECT_EQ(recorder.CountOf(kWaitingPopup), 0);
    // One poll at the line check and one read of S42 among the 44 of the full read.
    EXPECT_EQ(CountCommands(router, "ATS42?"), 2);
    EXPECT_EQ(CountCommands(router, "ATI7"), 1);
    EXPECT_TRUE(user->IsEnabled(ControlId::kSearchDone));
    EXPECT_TRUE(user->IsEnabled(ControlId::kNext));
}

TEST_F(SearchPageTest, CancelInTheWaitingPopupGoesOnToTheRead)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    SimRouter& router = AddRouter(options);
    StartWizard();
    ASSERT_TRUE(user->Click("Start"));
    ASSERT_TRUE(user->WaitForWindow("Waiting for ISDN Line", kLongWaitMs));
    ASSERT_TRUE(user->Wait(5000));
    // After five seconds of virtual time the popup's time display must have moved on from its
    // starting value.
    EXPECT_NE(user->Text(1065), "00:00");

    // Cancel gives up only the wait for the line, not the search: the full read still runs, once,
    // and Next becomes enabled.
    ASSERT_TRUE(user->Answer("Cancel"));
    ASSERT_TRUE(user->WaitUntilEnabled("Next >", kLongWaitMs));
    EXPECT_NE(user->ActiveCaption(), "Waiting for ISDN Line");
    EXPECT_EQ(recorder.CountOf(kWaitingPopup), 1);
    EXPECT_EQ(CountCommands(router, "ATI7"), 1);
}

TEST_F(SearchPageTest, LineComingUpWhileThePopupWaitsClosesIt)
{
    SimRouterOptions options;
    options.lineUpAfterMs = 20000;
    // Taken before the router is added, so the line cannot come up sooner than 20000 ms after this
    // moment.
    const int64_t poweredOn = Now();
    SimRouter& router = AddRouter(options);
    StartWizard();
    ASSERT_TRUE(user->Click("Start"));
    ASSERT_TRUE(user->WaitForWindow("Waiting for ISDN Line", kLongWaitMs));
    EXPECT_LT(Now() - poweredOn, 20000);

    // The popup stays until a poll finds the line up, and only then does the read begin.
    ASSERT_TRUE(user->WaitUntil([this] { return user->ActiveCaption() != "Waiting for ISDN Line"; }, kLongWaitMs));
    EXPECT_GE(Now() - poweredOn, 20000);
    // None at the moment the popup is gone and one when Next is enabled: this pair of counts
    // proves the order of closing and reading.
    EXPECT_EQ(CountCommands(router, "ATI7"), 0);
    ASSERT_TRUE(user->WaitUntilEnabled("Next >", kLongWaitMs));
    EXPECT_EQ(recorder.CountOf(kWaitingPopup), 1);
    EXPECT_EQ(CountCommands(router, "ATI7"), 1);
}

TEST_F(SearchPageTest, WithoutThePopupTheLineIsPolledThirtyTimesInAll)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    SimRouter& router = AddRouter(options);
    // Refused before the wizard starts, so the popup can never be made. As the line never comes up
    // either, the page has to end the polling by its own count.
    TheDesktop().RefuseTemplate(kWaitingPopup);
    StartWizard();
    SearchToDone();

    EXPECT_EQ(recorder.CountOf(kWaitingPopup), 0);
    // 30 polls, then the one read of S42 in the full read.
    EXPECT_EQ(CountCommands(router, "ATS42?"), 31);
    EXPECT_EQ(CountCommands(router, "ATI7"), 1);
}

TEST_F(SearchPageTest, NoRouterShowsTheSettingsDialogAndReturnsToTheWelcomePage)
{
    SimRouterOptions options;
    // Something is attached to the port, but not the router the search looks for, so the search
    // ends in the message box.
    options.ordinaryModem = true;
    AddRouter(options);
    StartWizard();
    ASSERT_TRUE(user->Click("Start"));

    ASSERT_TRUE(user->WaitForMessageBox("Unable to find the Corvane.", kLongWaitMs));
    ASSERT_TRUE(user->Answer("OK"));
    ASSERT_TRUE(user->WaitForWindow("Serial Port Settings", kLongWaitMs));
    ASSERT_TRUE(user->Answer("Cancel"));

    ASSERT_TRUE(user->WaitUntil([this] { return PageTitle() == "Welcome to the Corvane Setup Wizard!"; }, kLongWaitMs));
    EXPECT_EQ(recorder.CountOf(kSettingsDialog), 1);
    EXPECT_FALSE(provider.IsOpen("sim"));
}

TEST_F(SearchPageTest, PreviousAfterDoneAndStartAgainSearchesWithANewDevice)
{
    SimRouter& router = AddRouter();
    StartWizard();
    SearchToDone();
    EXPECT_TRUE(provider.IsOpen("sim"));

    ASSERT_TRUE(user->Click("< Previous"));
    EXPECT_EQ(PageTitle(), "Welcome to the Corvane Setup Wizard!");
    EXPECT_FALSE(provider.IsOpen("sim")) << "the device closes its port with the search page";

    // SearchToDone starts from the welcome page, so it can simply run again. The router and its
    // log outlive the closed device, hence the counts of 2: one ATZ and one ATI7 from each search.
    SearchToDone();
    EXPECT_EQ(CountCommands(router, "ATZ"), 2);
    EXPECT_EQ(CountCommands(router, "ATI7"), 2);
}

TEST_F(SearchPageTest, ExitFromTheOptionsPageEndsTheWizard)
{
    AddRouter();
    StartWizard();
    SearchToDone();
    OpenOptions();
    EXPECT_NE(theOptionsPage, nullptr);

    ASSERT_TRUE(user->Click("Exit"));
    EXPECT_TRUE(user->ProgramEnded());
    // The fixture sets frameResult to -100, so 1062 can only be what DoModal returned.
    EXPECT_EQ(frameResult, 1062);
    EXPECT_EQ(theOptionsPage, nullptr);
    EXPECT_FALSE(provider.IsOpen("sim"));
}

TEST_F(SearchPageTest, LeavingThePageClosesItsWaitingPopup)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    AddRouter(options);
    StartWizard();
    ASSERT_TRUE(user->Click("Start"));
    ASSERT_TRUE(user->WaitForWindow("Waiting for ISDN Line", kLongWaitMs));

    // The page's own buttons stay usable beside the popup.
    ASSERT_TRUE(user->Click("< Previous"));
    EXPECT_EQ(PageTitle(), "Welcome to the Corvane Setup Wizard!");
    EXPECT_NE(user->ActiveCaption(), "Waiting for ISDN Line");
    // With the popup gone its Cancel cannot reach the deleted device.
    EXPECT_FALSE(user->Answer("Cancel"));
    // Gives any timer left over from the search three seconds to fire; the port must still be
    // closed afterwards.
    ASSERT_TRUE(user->Wait(3000));
    EXPECT_FALSE(provider.IsOpen("sim"));
}
