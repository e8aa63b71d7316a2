/*
 * Checks the rules of the phone number page: when Next is enabled, when the first number is copied
 * into the second, and where the focus goes. Two checks act at different times: the digit count
 * decides whether Next can be clicked, and the comparison of the two numbers runs only after the
 * click. Most cases open the page through OpenFresh; the others start from a router with other
 * settings.
 */
#include "ConfigFlowRun.h"

#include "setup/OptionsPage.h"

class PhoneNumbersPageTest : public ConfigFlowRun {
protected:
    // A router without a switch type of its own: the page opens with both channels enabled and
    // both numbers empty.
    void OpenFresh()
    {
        AddRouter().SetRegister(50, "4", Now());
        StartWizard();
        ToPhoneNumbers();
    }
};

TEST_F(PhoneNumbersPageTest, EveryEnabledChannelNeedsTenDigits)
{
    OpenFresh();
    EXPECT_TRUE(user->IsChecked(ControlId::kChannel1Enable));
    EXPECT_TRUE(user->IsChecked(ControlId::kChannel2Enable));
    EXPECT_FALSE(user->IsEnabled("Next >"));

    // Channel 2 gets its full ten digits, so the missing digit of channel 1 is all that keeps Next
    // disabled.
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, "555234500"));
    ASSERT_TRUE(user->Type(ControlId::kChannel2Number, "5552345002"));
    EXPECT_FALSE(user->IsEnabled("Next >")) << "nine digits";
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, "5552345001"));
    EXPECT_TRUE(user->IsEnabled("Next >")) << "the tenth";
    // The field takes ten digits and drops the rest: 55523450019 becomes 5552345001.
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, "55523450019"));
    EXPECT_EQ(user->Text(ControlId::kChannel1Number), "5552345001") << "no eleventh";

    // A disabled channel needs nothing.
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, "555"));
    EXPECT_FALSE(user->IsEnabled("Next >"));
    ASSERT_TRUE(user->Click(ControlId::kChannel1Enable));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    EXPECT_FALSE(user->IsEnabled(ControlId::kChannel1Number));
    EXPECT_FALSE(user->IsEnabled(ControlId::kChannel1NumberLabel));
}

TEST_F(PhoneNumbersPageTest, LeavingTheFirstNumberCopiesItIntoAnEmptySecond)
{
    OpenFresh();
    EXPECT_TRUE(user->Find(ControlId::kChannel1Number)->HasFocus());
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, "5552345001"));
    // The copy is made when the field loses the focus, so the test has to leave it explicitly.
    ASSERT_TRUE(user->Leave(ControlId::kChannel1Number));
    EXPECT_EQ(user->Text(ControlId::kChannel2Number), "5552345001");

    // The copy makes the numbers equal: Next says so and the page stays.
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(user->MessageText(), "Both phone numbers cannot be set to the same number.");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), "Configure ISDN Phone Numbers");
    EXPECT_TRUE(user->Find(ControlId::kChannel1Number)->HasFocus());

    // A second number already there is left alone.
    ASSERT_TRUE(user->Type(ControlId::kChannel2Number, "5552345002"));
    // The second field already holds 5552345002 when the first is left with 5552345009, so it is
    // not empty and no copy is made.
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, "5552345009"));
    ASSERT_TRUE(user->Leave(ControlId::kChannel1Number));
    EXPECT_EQ(user->Text(ControlId::kChannel2Number), "5552345002");
}

// With both channels off no digits are required and Next is enabled, but the comparison still runs
// on the click. Both fields are empty and therefore equal, so the message appears and the page
// stays.
TEST_F(PhoneNumbersPageTest, BothChannelsOffStillNeedDifferentNumbers)
{
    OpenFresh();
    ASSERT_TRUE(user->Click(ControlId::kChannel1Enable));
    ASSERT_TRUE(user->Click(ControlId::kChannel2Enable));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(user->MessageText(), "Both phone numbers cannot be set to the same number.");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), "Configure ISDN Phone Numbers");
}

TEST_F(PhoneNumbersPageTest, BothChannelsOffFromTheRouterLeaveNoFieldFocused)
{
    // A known switch type with no SPIDs: the router uses neither channel.
    AddRouter();
    StartWizard();
    ToPhoneNumbers();
    EXPECT_FALSE(user->IsChecked(ControlId::kChannel1Enable));
    EXPECT_FALSE(user->IsChecked(ControlId::kChannel2Enable));
    EXPECT_FALSE(user->IsEnabled(ControlId::kChannel1Number));
    EXPECT_FALSE(user->IsEnabled(ControlId::kChannel2Number));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    // Both number fields are disabled, so the page must not give either of them the focus it
    // normally sets on opening.
    EXPECT_FALSE(user->Find(ControlId::kChannel1Number)->HasFocus() || user->Find(ControlId::kChannel2Number)->HasFocus());
}

TEST_F(PhoneNumbersPageTest, PreviousOnTheReviewPageKeepsTheNumbers)
{
    SimRouterOptions options;
    // An hour on the virtual clock, so the detection cannot finish before Previous is clicked.
    options.stage3AfterMs = 3600000; // the detection would take long
    AddRouter(options).SetRegister(50, "4", Now());
    StartWizard();
    ToPhoneNumbers();
    ASSERT_TRUE(user->Type(ControlId::kChannel1Number, "5552345001"));
    ASSERT_TRUE(user->Type(ControlId::kChannel2Number, "5552345002"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "ISDN Configuration Review");
    ASSERT_TRUE(user->Click("< Previous"));
    ASSERT_EQ(PageTitle(), "Configure ISDN Phone Numbers");
    EXPECT_EQ(user->Text(ControlId::kChannel1Number), "5552345001");
    EXPECT_EQ(user->Text(ControlId::kChannel2Number), "5552345002");
}
