/*
 * Opens the configuration view on a simulated router and compares the text and enabled state of
 * its controls with the registers the router holds. OpenView walks the whole path, from setting
 * registers through the search and the options page to the view, and lets a test alter the page's
 * state just before the view opens. A table of cases covers how raw values become words; the other
 * tests check that the view overwrites older wizard state and where Finish leads.
 */
#include "WizardRun.h"

#include "model/SwitchType.h"
#include "setup/OptionsPage.h"

#include <functional>
#include <map>

class ViewConfigPageTest : public WizardRun {
protected:
    // The view of a router whose registers hold `registers` (index -> raw value).
    void OpenView(const std::map<int, std::string>& registers, const std::function<void()>& beforeView = {})
    {
        // Registers missing from the map keep the simulator's own values. A failed ASSERT returns
        // from this helper only, and the calling test carries on with its checks.
        SimRouter& router = AddRouter();
        for (const auto& [index, value] : registers)
            router.SetRegister(index, value, Now());
        StartWizard();
        SearchToDone();
        OpenOptions();
        // Runs once the options page has loaded its state and before Next, so its changes are what
        // the view page finds.
        if (beforeView)
            user->Inspect(beforeView);
        ASSERT_TRUE(user->Click("View the Corvane Configuration"));
        ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), "Corvane Configuration");
    }
};

// One router and what the view must show for it. Controls that are not listed go unchecked, and an
// empty map skips its loop.
struct ViewCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold just
    // letters, digits or underscores.
    const char* name;
    std::map<int, std::string> registers; // index -> raw value the router holds
    std::map<int, std::string> texts;     // control -> text shown
    std::map<int, bool> enabled;          // control -> enabled
};

class ViewConfigValuesTest : public ViewConfigPageTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewConfigValuesTest, ShowsTheRouterValues)
{
    const ViewCase& c = GetParam();
    OpenView(c.registers);
    for (const auto& [id, text] : c.texts)
        EXPECT_EQ(user->Text(id), text) << "control " << id;
    for (const auto& [id, on] : c.enabled)
        EXPECT_EQ(user->IsEnabled(id), on) << "control " << id;
}

// Spid1Only leaves S54 empty, so channel 2 is disabled although 1069 still shows its number; the
// point-to-point case has no SPIDs and both channels are enabled by their numbers. Ports differ in
// their "on" value: with 1 in both S56 and S57, port 1 is enabled and port 2 is not.
INSTANTIATE_TEST_SUITE_P(Routers, ViewConfigValuesTest,
    ::testing::Values(
        ViewCase {"Spid1Only",
            {{50, "2"}, {51, "5552345001"}, {52, "01555234500101"}, {53, "5552345002"}, {54, ""}},
            {{1070, "NI1"}, {1066, "ISDN B Channel 1 - Enabled"}, {1067, "ISDN B Channel 2 - Disabled"},
                {1068, "5552345001"}, {1071, "01555234500101"}, {1069, "5552345002"}},
            {{1068, true}, {1071, true}, {1069, false}, {1072, false}}},
        ViewCase {"PortTwoNeedsValueTwo", {{56, "1"}, {57, "1"}}, {{1092, "Enabled"}, {1094, "Disabled"}}, {}},
        ViewCase {"MpPlus", {{71, "8"}}, {{1116, "Internet Access (MP+)"}}, {}},
        ViewCase {"UnlistedMode", {{71, "3"}}, {{1116, "Unknown"}}, {}},
        ViewCase {"PointToPointWithoutSpids",
            {{50, "0"}, {51, "5552345001"}, {52, ""}, {53, "5552345002"}, {54, ""}},
            {{1070, "AT&T Point-To-Point"}, {1066, "ISDN B Channel 1 - Enabled"},
                {1067, "ISDN B Channel 2 - Enabled"}},
            {{1068, true}, {1069, true}}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(ViewConfigPageTest, RefreshesTheWizardState)
{
    // State left by an earlier flow, all of it different from what the router holds.
    OpenView({{51, "5552345001"}, {52, "01555234500101"}, {53, "5552345002"}, {54, "01555234500201"}, {56, "1"},
                 {57, "0"}},
        [] {
            WizardState& earlier = *theOptionsPage;
            earlier.switchType = 0;
            earlier.phoneNumber2 = "5550000";
            earlier.spid2.clear();
            earlier.channelEnabled2 = 0;
            earlier.portEnabled1 = 0;
            earlier.portEnabled2 = 1;
        });
    WizardState state;
    user->Inspect([&] { state = *theOptionsPage; });
    // S50 is not in the map, so NI1 is the simulator's own value, read again over the 0 set
    // earlier.
    EXPECT_EQ(state.switchType, SwitchType::Ni1);
    EXPECT_EQ(state.phoneNumber2, "5552345002");
    EXPECT_EQ(state.spid2, "01555234500201");
    EXPECT_EQ(state.channelEnabled2, 1);
    EXPECT_EQ(state.portEnabled1, 1);
    EXPECT_EQ(state.portEnabled2, 0);
}

TEST_F(ViewConfigPageTest, FinishReturnsToTheOptionsPageOrLeavesWithAddModem)
{
    OpenView({});
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_EQ(user->ActiveCaption(), "View Configuration Completed");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), "Please select one of the following options.");

    // The view is still the selected choice on the options page, so Next alone opens it again.
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_TRUE(user->Click("Finish"));
    ASSERT_TRUE(user->Answer("Add Modem"));
    // On a system without a set-up program Add Modem tells what to use instead, then leaves.
    if (user->ActiveCaption() == "Add Modem") {
        ASSERT_TRUE(user->Answer("OK"));
    }
    EXPECT_TRUE(user->ProgramEnded());
    EXPECT_EQ(frameResult, 1062);
}
