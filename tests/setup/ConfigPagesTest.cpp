/*
 * Walks the wizard's manual flow, and once the automatic one, to the later configuration pages and
 * checks both what the page shows and which commands reached the simulated router. A test prepares
 * the router, starts the wizard, goes to its page with a helper, marks the router's log, acts, and
 * compares the commands logged since the mark. The comparisons are exact lists, so an extra,
 * missing or reordered command fails. The last test holds the flow's commands against those of the
 * job that does the same work without pages.
 */
#include "ConfigFlowRun.h"

#include "model/ManualConfiguration.h"
#include "model/OperatingMode.h"
#include "model/RouterDevice.h"
#include "model/SwitchType.h"

// The phone ports, operating mode and save pages, reached through the manual flow.
class ConfigPagesTest : public ConfigFlowRun {
protected:
    // The three helpers build on each other and start from the welcome page, so a test calls just
    // one of them, once. A failed ASSERT inside ends that helper, not the test.
    void ToPhonePorts()
    {
        ToManualReview();
        NextThrough({"Configure Phone Ports"});
        // What the page does in this time falls before the mark a test takes next.
        ASSERT_TRUE(user->Wait(10));
    }

    void ToOperatingMode()
    {
        ToPhonePorts();
        NextThrough({"Select Operating Mode"});
    }

    // Stops with the save page open and nothing stored yet; the next click on Next sends the store
    // command.
    void ToSave()
    {
        ToOperatingMode();
        NextThrough({"Select Test Parameters", "Making ISDN Test Call.", "Saving Configuration."});
    }
};

TEST_F(ConfigPagesTest, PortsComeFromTheRouterAndEachClickIsWritten)
{
    SimRouter& router = ConfiguredRouter();
    // Register 56 belongs to port 1 and 57 to port 2. A 0 means off, and the value for on is the
    // port's own number.
    router.SetRegister(56, "0", Now());
    router.SetRegister(57, "2", Now());
    StartWizard();
    ToPhonePorts();
    EXPECT_FALSE(user->IsChecked(ControlId::kPort1Enable));
    EXPECT_TRUE(user->IsChecked(ControlId::kPort2Enable));

    const size_t mark = Mark(router);
    // Port 2 starts ticked, so its two clicks write 0 and then 2; port 1 starts clear, so its
    // click writes 1. Each write is followed by a read of the same register.
    ASSERT_TRUE(user->Click(ControlId::kPort2Enable));
    ASSERT_TRUE(user->Click(ControlId::kPort2Enable));
    ASSERT_TRUE(user->Click(ControlId::kPort1Enable));
    EXPECT_EQ(CommandsSince(router, mark), (std::vector<std::string> {"ATS57=0", "ATS57?", "ATS57=2", "ATS57?", "ATS56=1", "ATS56?"}));
    EXPECT_TRUE(user->IsChecked(ControlId::kPort1Enable));
}

TEST_F(ConfigPagesTest, RefusedPortChangeShowsTheStoredState)
{
    SimRouterOptions options;
    options.refuseWrite = {57};
    ConfiguredRouter(options);
    StartWizard();
    ToPhonePorts();
    ASSERT_TRUE(user->IsChecked(ControlId::kPort2Enable));
    ASSERT_TRUE(user->Click(ControlId::kPort2Enable));
    // rfind with position 0 finds a match at the very start or not at all, so this tests the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(user->MessageText().rfind("Unable to change the enabled state for phone port 2.", 0), 0u);
    ASSERT_TRUE(user->Answer("OK"));
    // The click had cleared the tick; after the refusal it is back, in line with what the router
    // still holds.
    EXPECT_TRUE(user->IsChecked(ControlId::kPort2Enable));
}

TEST_F(ConfigPagesTest, AutoSelectIsWrittenAsMultilinkOnOpening)
{
    SimRouter& router = ConfiguredRouter(); // S71 0: Auto Select
    StartWizard();
    ToPhonePorts();
    // Taken before Next, because the write under test happens while the page opens, without a
    // click on any mode.
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Select Operating Mode");
    EXPECT_EQ(CommandsSince(router, mark), (std::vector<std::string> {"ATS71=4", "ATS71?"}));
    EXPECT_TRUE(user->IsChecked("Internet Access (MP)"));
    EXPECT_FALSE(user->IsEnabled("Auto Select"));
}

TEST_F(ConfigPagesTest, UnlistedModeTicksNothingAndWritesNothing)
{
    SimRouter& router = ConfiguredRouter();
    // A value that none of the page's five modes stands for.
    router.SetRegister(71, "3", Now());
    StartWizard();
    ToPhonePorts();
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Next >"));
    // Not even a read is expected: the page works from the value already known.
    EXPECT_EQ(CommandsSince(router, mark), std::vector<std::string> {});
    for (int id : {ControlId::kAutoSelectMode, ControlId::kPointToPointMode, ControlId::kPppMode, ControlId::kMpMode, ControlId::kMpPlusMode})
        EXPECT_FALSE(user->IsChecked(id)) << id;
}

TEST_F(ConfigPagesTest, PointToPointClearsS73First)
{
    SimRouter& router = ConfiguredRouter();
    router.SetRegister(71, "1", Now()); // PPP
    StartWizard();
    ToOperatingMode();
    EXPECT_TRUE(user->IsChecked("Internet Access (PPP)"));
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Point To Point (V.120)"));
    // S73 is cleared and read back before S71 gets the new mode, so a failure at the first step
    // leaves the mode alone; the next test relies on this order.
    EXPECT_EQ(CommandsSince(router, mark), (std::vector<std::string> {"ATS73=0", "ATS73?", "ATS71=2", "ATS71?"}));

    // Previous from the test parameters page shows the mode last set.
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Click("< Previous"));
    EXPECT_TRUE(user->IsChecked("Point To Point (V.120)"));
}

TEST_F(ConfigPagesTest, RefusedS73KeepsThePreviousMode)
{
    SimRouterOptions options;
    options.refuseWrite = {73};
    SimRouter& router = ConfiguredRouter(options);
    router.SetRegister(71, "8", Now()); // MP+
    StartWizard();
    ToOperatingMode();
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Point To Point (V.120)"));
    EXPECT_EQ(user->MessageText().rfind("Unable to set Point to Point access mode", 0), 0u);
    ASSERT_TRUE(user->Answer("OK"));
    // The refused write is neither read back nor followed by ATS71=2, so the router keeps 8 and
    // the page returns to MP+.
    EXPECT_EQ(CommandsSince(router, mark), (std::vector<std::string> {"ATS73=0"}));
    EXPECT_TRUE(user->IsChecked("Internet Access (MP+)"));
    EXPECT_FALSE(user->IsChecked("Point To Point (V.120)"));
}

TEST_F(ConfigPagesTest, SaveSendsTheStoreCommandOnceThenOffersRegistration)
{
    SimRouter& router = ConfiguredRouter();
    StartWizard();
    ToSave();
    const size_t mark = Mark(router);
    ASSERT_TRUE(user->Click("Next >"));
    // The list has a single entry, so a second store command or a stray register write would fail
    // here.
    EXPECT_EQ(CommandsSince(router, mark), (std::vector<std::string> {"AT&W0"}));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(PageTitle(), "Corvane Registration");

    // The manual flow ends with its own completion box, and OK leads back to the options page.
    ASSERT_TRUE(user->Click("Register Later"));
    ASSERT_EQ(user->ActiveCaption(), "Manual Configuration Completed");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), "Please select one of the following options.");
}

TEST_F(ConfigPagesTest, FailedSaveIsReportedAndTheFlowGoesOn)
{
    SimRouterOptions options;
    options.refuseSave = true;
    ConfiguredRouter(options);
    StartWizard();
    ToSave();
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(user->MessageText().rfind("Failed to completely save current configuration.", 0), 0u);
    ASSERT_TRUE(user->Answer("OK"));
    // Registration is offered just as after a successful save.
    EXPECT_EQ(PageTitle(), "Corvane Registration");
}

// In an automatic run (here on a router whose line is already configured, so the detection ends
// at once) a failed save goes on to the automatic flow's completion box.
TEST_F(ConfigPagesTest, FailedSaveInAnAutomaticRunEndsWithItsCompletionBox)
{
    SimRouterOptions options;
    options.lineUpAfterMs = 0;
    options.refuseSave = true;
    ConfiguredRouter(options);
    StartWizard();
    // Gives the line time to come up before the flow starts; otherwise a detection would run and
    // open its popup.
    ASSERT_TRUE(user->Wait(10000));
    ToPhoneNumbers();
    NextThrough({"ISDN Configuration Review"});
    ASSERT_TRUE(user->Wait(3000));
    // Unlike the manual flow, the automatic one goes from the review straight to the operating
    // mode, with no phone ports page between.
    NextThrough({"Select Operating Mode", "Select Test Parameters", "Making ISDN Test Call.", "Saving Configuration."});
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(user->MessageText().rfind("Failed to completely save current configuration.", 0), 0u);
    ASSERT_TRUE(user->Answer("OK"));
    ASSERT_EQ(PageTitle(), "Corvane Registration");
    ASSERT_TRUE(user->Click("Register Later"));
    // The caption shows which flow was running, since the manual one ends with a different box.
    EXPECT_EQ(user->ActiveCaption(), "Automatic Configuration Completed");
}

// The manual job the configure command runs writes what the manual flow writes for the same
// choices: the flow here, on one router, and the job on a second set up alike.
TEST_F(ConfigPagesTest, ManualJobWritesWhatTheManualFlowWrites)
{
    const std::string number1 = "5552345009";
    const std::string spid2 = "55523450020102";
    auto setUp = [this](SimRouter& router) {
        ConfigureForNi1(router);
        router.SetRegister(71, "1", Now()); // PPP
    };
    SimRouter& router = AddRouter();
    setUp(router);
    StartWizard();
    ToManualReview();
    // Marked after the page's start-up, so that only what the user's choices cause is compared.
    const size_t reviewed = Mark(router);
    ASSERT_TRUE(user->Select(ControlId::kSwitchType, "DMS-100 Custom"));
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, number1));
    // Leaving the field writes the number; the SPID typed next is left to the click on Next.
    ASSERT_TRUE(user->Leave(ControlId::kChannel1Number));
    ASSERT_TRUE(user->Type(ControlId::kChannel2Spid, spid2));
    NextThrough({"Configure Phone Ports"});
    ASSERT_TRUE(user->Wait(10));
    ASSERT_TRUE(user->Click(ControlId::kPort2Enable));
    NextThrough({"Select Operating Mode"});
    ASSERT_TRUE(user->Click("Point To Point (V.120)"));
    std::vector<std::string> flow = CommandsSince(router, reviewed);
    // The test call between the mode and the save is no part of the job.
    NextThrough({"Select Test Parameters", "Making ISDN Test Call.", "Saving Configuration."});
    // A second mark skips whatever the test pages sent, and the loop below appends the save's
    // commands to those of the choices.
    const size_t saving = Mark(router);
    ASSERT_TRUE(user->Click("Next >"));
    for (const std::string& line : CommandsSince(router, saving))
        flow.push_back(line);

    // Added after the wizard's search, so the flow above ran with one router present.
    SimRouter& second = provider.Add("second", {});
    setUp(second);
    // Only what the user changed above is filled in. Array index 0 is channel or port 1, so
    // phonePortOn[1] is port 2.
    ConfigurationChoices choices;
    choices.switchType = SwitchType::Dms100Custom;
    choices.channels[0].number = number1;
    choices.channels[1].spid = spid2;
    choices.phonePortOn[1] = false;
    choices.mode = OperatingMode::PointToPointV120;
    // Starts as running, so that the early return on a failed connection cannot pass for a
    // finished job.
    JobOutcome outcome = JobOutcome::Running();
    user->Inspect([&] {
        RouterDevice device(nullptr);
        if (!device.ConnectRouter({{{"second"}, false}, std::nullopt, settings}))
            return;
        unsigned index = 0;
        // The index is 0 both before the first read and once the last register is done, so the
        // test has to come after the call.
        do {
            device.ReadNextRegister(index, nullptr);
        } while (index != 0);
        device.ConfirmConfigurationValues();
        // Drops the reads made so far, as the first mark does for the flow.
        second.Log().Clear();
        ManualConfiguration job(device);
        job.Begin(choices);
        do {
            outcome = job.Tick();
        } while (outcome.IsRunning());
    });
    EXPECT_TRUE(outcome.IsDone());
    // Covers order and read-backs as well as the values written.
    EXPECT_EQ(second.Log().Commands(), flow);
    EXPECT_EQ(flow.back(), "AT&W0");
}
