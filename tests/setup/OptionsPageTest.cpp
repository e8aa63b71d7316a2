/*
 * Runs the wizard against a simulated router and checks the state the options page ends up with:
 * register values, the fallbacks for what the router refuses to read, a saved registration record,
 * and what the automatic and manual choices do to the switch type and numbers. The tests add the
 * router before they start the wizard, then run the search and open the options page, because the
 * state is read along that path. OptionsPage is itself a WizardState, so expectations are compared
 * with a copy of that part, taken through Inspect.
 */
#include "WizardRun.h"

#include "model/RegistrationProfile.h"
#include "model/SwitchType.h"
#include "setup/OptionsPage.h"

#include <algorithm>
#include <cstdio>

class OptionsPageTest : public WizardRun {
protected:
    // Assigning the page to a WizardState copies only that base part. The copy is a snapshot:
    // after a further click it has to be taken again. The options page must have been opened
    // before, since theOptionsPage is dereferenced.
    WizardState LoadedState()
    {
        WizardState state;
        user->Inspect([&] { state = *theOptionsPage; });
        return state;
    }
};

TEST_F(OptionsPageTest, StateComesFromTheRouter)
{
    SimRouter& router = AddRouter();
    router.SetRegister(51, "5552345001", Now());
    router.SetRegister(52, "01555234500101", Now());
    router.SetRegister(53, "5552345002", Now());
    router.SetRegister(54, "", Now());
    router.SetRegister(50, "2", Now()); // NI1
    StartWizard();
    SearchToDone();
    OpenOptions();

    WizardState state = LoadedState();
    EXPECT_EQ(state.registrationFields[0], router.Options().serialNumber);
    EXPECT_EQ(state.phoneNumber1, "5552345001");
    EXPECT_EQ(state.phoneNumber2, "5552345002");
    EXPECT_EQ(state.spid1, "01555234500101");
    EXPECT_EQ(state.spid2, "");
    // A number alone does not put a channel in use with NI1. S53 holds 5552345002, but its SPID in
    // S54 is empty, so channel 2 is 0; channel 1 has both and is 1.
    EXPECT_EQ(state.channelEnabled1, 1);
    EXPECT_EQ(state.channelEnabled2, 0);
    EXPECT_EQ(state.switchType, SwitchType::Ni1);
    EXPECT_TRUE(user->IsChecked(ControlId::kAutomaticChoice));
}

TEST_F(OptionsPageTest, UnreadableSerialNumberReadsUnknown)
{
    SimRouterOptions options;
    // Entries 0 to 110 are S0 to S110, followed by I0, I3 and I7, so 113 is the I7 entry that
    // gives the serial number.
    options.refuseRead = {113};
    AddRouter(options);
    StartWizard();
    SearchToDone();
    OpenOptions();
    EXPECT_EQ(LoadedState().registrationFields[0], "Unknown");
}

// What the search could not read the first tick asks again: numbers, SPIDs, then the switch type.
TEST_F(OptionsPageTest, UnreadEntriesAreReadNumbersFirstSwitchTypeLast)
{
    SimRouterOptions options;
    options.refuseRead = {50, 51, 52, 53, 54};
    SimRouter& router = AddRouter(options);
    StartWizard();
    SearchToDone();
    // Marks the end of the search's own traffic, so that only commands sent from the opening of
    // the options page onwards are compared.
    const size_t mark = router.Log().Commands().size();
    OpenOptions();
    ASSERT_TRUE(user->Wait(60000));

    std::vector<std::string> firstQueries;
    std::vector<std::string> commands = router.Log().Commands();
    // A refused query may be sent again, so just the first occurrence counts: ATS51?, ATS53?,
    // ATS51? becomes ATS51?, ATS53?. The comparison below is exact, so an unrelated command after
    // the mark would fail it too.
    for (size_t i = mark; i < commands.size(); ++i) {
        if (std::find(firstQueries.begin(), firstQueries.end(), commands[i]) == firstQueries.end())
            firstQueries.push_back(commands[i]);
    }
    EXPECT_EQ(firstQueries, (std::vector<std::string> {"ATS51?", "ATS53?", "ATS52?", "ATS54?", "ATS50?"}));
    WizardState state = LoadedState();
    EXPECT_EQ(state.phoneNumber1, "");
    EXPECT_EQ(state.switchType, SwitchType::Unknown);
}

TEST_F(OptionsPageTest, PointToPointChannelsAreInUseByTheirNumbers)
{
    SimRouter& router = AddRouter();
    router.SetRegister(50, "0", Now());
    router.SetRegister(51, "5552345001", Now());
    router.SetRegister(52, "", Now());
    router.SetRegister(53, "", Now());
    router.SetRegister(54, "", Now());
    StartWizard();
    SearchToDone();
    OpenOptions();

    WizardState state = LoadedState();
    EXPECT_EQ(state.switchType, SwitchType::AttPointToPoint);
    // With this switch the number decides and the SPIDs may be empty: S51 is filled and gives 1,
    // S53 is empty and gives 0.
    EXPECT_EQ(state.channelEnabled1, 1);
    EXPECT_EQ(state.channelEnabled2, 0);
}

TEST_F(OptionsPageTest, SavedRegistrationRecordIsLoadedButNotItsSerialNumber)
{
    std::string path;
    ASSERT_TRUE(RegistrationProfilePath(path));
    std::remove(path.c_str());
    RegistrationRecord saved;
    // Differs from the serial number the router reports, so field 0 shows which source won, while
    // field 1 shows that the record was read at all.
    saved[0] = "C000000";
    saved[1] = "Lovelace";
    saved[20] = "None";
    SaveRegistrationRecord(saved);

    SimRouter& router = AddRouter();
    StartWizard();
    SearchToDone();
    OpenOptions();
    WizardState state = LoadedState();
    std::remove(path.c_str());

    EXPECT_EQ(state.registrationFields[0], router.Options().serialNumber);
    EXPECT_EQ(state.registrationFields[1], "Lovelace");
    EXPECT_EQ(state.registrationFields[20], "None");
}

TEST_F(OptionsPageTest, PreparingTheIsdnChoicesClearsAnUnknownSwitch)
{
    SimRouter& router = AddRouter();
    router.SetRegister(51, "5552345001", Now());
    router.SetRegister(52, "01555234500101", Now());
    router.SetRegister(56, "0", Now());
    router.SetRegister(57, "2", Now());
    StartWizard();
    SearchToDone();
    OpenOptions();

    struct Case {
        int switchType;
        bool cleared;
    };
    // AutoSpid counts as an unknown switch here, just like Unknown itself.
    for (Case c : {Case {SwitchType::Ni1, false}, Case {SwitchType::Unknown, true}, Case {SwitchType::AutoSpid, true}}) {
        WizardState state;
        user->Inspect([&] {
            // The page is filled again for each case, because a cleared case leaves empty numbers
            // behind. channelEnabled2 starts at 0 so that clearing, which turns it to 1, can be
            // seen.
            OptionsPage& page = *theOptionsPage;
            page.phoneNumber1 = "5552345001";
            page.spid1 = "01555234500101";
            page.channelEnabled2 = 0;
            page.switchType = c.switchType;
            page.PrepareIsdnChoices();
            state = page;
        });
        SCOPED_TRACE(c.switchType);
        EXPECT_EQ(state.phoneNumber1.empty(), c.cleared);
        EXPECT_EQ(state.spid1.empty(), c.cleared);
        EXPECT_EQ(state.channelEnabled2, c.cleared ? 1 : 0);
        // The ports are the router's whatever the switch: port 1 off (S56 0), port 2 on (S57 2).
        EXPECT_EQ(state.portEnabled1, 0);
        EXPECT_EQ(state.portEnabled2, 1);
    }
}

TEST_F(OptionsPageTest, AutomaticWithTheLineDownStartsFromACleanSlate)
{
    SimRouterOptions options;
    options.lineUpAfterMs = SimRouterOptions::kNever;
    SimRouter& router = AddRouter(options);
    router.SetRegister(51, "5552345001", Now());
    router.SetRegister(52, "01555234500101", Now());
    router.SetRegister(56, "0", Now());
    StartWizard();
    SearchWithoutTheLine();
    // S50 is not set above, so NI1 is the simulated router's own value. The check proves there was
    // a known switch to clear before Next is clicked.
    ASSERT_EQ(LoadedState().switchType, SwitchType::Ni1);

    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "Configure ISDN Phone Numbers");
    WizardState state = LoadedState();
    EXPECT_EQ(state.automaticMode, 1);
    EXPECT_EQ(state.switchType, SwitchType::Unknown);
    EXPECT_EQ(state.phoneNumber1, "");
    EXPECT_EQ(state.spid1, "");
    EXPECT_EQ(state.channelEnabled1, 1);
    EXPECT_EQ(state.channelEnabled2, 1);
    // Clearing covers the switch, numbers, SPIDs and channels, but the port keeps the 0 read from
    // S56.
    EXPECT_EQ(state.portEnabled1, 0);
    EXPECT_EQ(user->Text(ControlId::kChannel1Number), "");
}

TEST_F(OptionsPageTest, ManualKeepsAKnownSwitchWithItsNumbers)
{
    SimRouter& router = AddRouter();
    router.SetRegister(51, "5552345001", Now());
    router.SetRegister(52, "01555234500101", Now());
    StartWizard();
    SearchToDone();
    OpenOptions();
    ASSERT_TRUE(user->Click("Manually Configure the Corvane"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "ISDN Configuration Review");
    WizardState state = LoadedState();
    EXPECT_EQ(state.automaticMode, 0);
    EXPECT_EQ(state.switchType, SwitchType::Ni1);
    EXPECT_EQ(state.phoneNumber1, "5552345001");
    // Still 0 as loaded; the clearing done for an unknown switch would have turned channel 2 on.
    EXPECT_EQ(state.channelEnabled2, 0);

    // Back on the options page the choice is still the manual one.
    ASSERT_TRUE(user->Click("Cancel"));
    EXPECT_EQ(PageTitle(), "Please select one of the following options.");
    EXPECT_TRUE(user->IsChecked(ControlId::kManualChoice));
}
