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
    EXPECT_TRUE(user->IsChecked(1066));
    EXPECT_TRUE(user->IsChecked(1067));
    EXPECT_FALSE(user->IsEnabled("Next >"));

    ASSERT_TRUE(user->Type(1068, "555234500"));
    ASSERT_TRUE(user->Type(1069, "5552345002"));
    EXPECT_FALSE(user->IsEnabled("Next >")) << "nine digits";
    ASSERT_TRUE(user->Type(1068, "5552345001"));
    EXPECT_TRUE(user->IsEnabled("Next >")) << "the tenth";
    ASSERT_TRUE(user->Type(1068, "55523450019"));
    EXPECT_EQ(user->Text(1068), "5552345001") << "no eleventh";

    // A disabled channel needs nothing.
    ASSERT_TRUE(user->Type(1068, "555"));
    EXPECT_FALSE(user->IsEnabled("Next >"));
    ASSERT_TRUE(user->Click(1066));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    EXPECT_FALSE(user->IsEnabled(1068));
    EXPECT_FALSE(user->IsEnabled(1077));
}

TEST_F(PhoneNumbersPageTest, LeavingTheFirstNumberCopiesItIntoAnEmptySecond)
{
    OpenFresh();
    EXPECT_TRUE(user->Find(1068)->HasFocus());
    ASSERT_TRUE(user->Type(1068, "5552345001"));
    ASSERT_TRUE(user->Leave(1068));
    EXPECT_EQ(user->Text(1069), "5552345001");

    // The copy makes the numbers equal: Next says so and the page stays.
    ASSERT_TRUE(user->Click("Next >"));
    EXPECT_EQ(user->MessageText(), "Both phone numbers cannot be set to the same number.");
    ASSERT_TRUE(user->Answer("OK"));
    EXPECT_EQ(PageTitle(), "Configure ISDN Phone Numbers");
    EXPECT_TRUE(user->Find(1068)->HasFocus());

    // A second number already there is left alone.
    ASSERT_TRUE(user->Type(1069, "5552345002"));
    ASSERT_TRUE(user->Type(1068, "5552345009"));
    ASSERT_TRUE(user->Leave(1068));
    EXPECT_EQ(user->Text(1069), "5552345002");
}

TEST_F(PhoneNumbersPageTest, BothChannelsOffStillNeedDifferentNumbers)
{
    OpenFresh();
    ASSERT_TRUE(user->Click(1066));
    ASSERT_TRUE(user->Click(1067));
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
    EXPECT_FALSE(user->IsChecked(1066));
    EXPECT_FALSE(user->IsChecked(1067));
    EXPECT_FALSE(user->IsEnabled(1068));
    EXPECT_FALSE(user->IsEnabled(1069));
    EXPECT_TRUE(user->IsEnabled("Next >"));
    EXPECT_FALSE(user->Find(1068)->HasFocus() || user->Find(1069)->HasFocus());
}

TEST_F(PhoneNumbersPageTest, PreviousOnTheReviewPageKeepsTheNumbers)
{
    SimRouterOptions options;
    options.stage3AfterMs = 3600000; // the detection would take long
    AddRouter(options).SetRegister(50, "4", Now());
    StartWizard();
    ToPhoneNumbers();
    ASSERT_TRUE(user->Type(1068, "5552345001"));
    ASSERT_TRUE(user->Type(1069, "5552345002"));
    ASSERT_TRUE(user->Click("Next >"));
    ASSERT_EQ(PageTitle(), "ISDN Configuration Review");
    ASSERT_TRUE(user->Click("< Previous"));
    ASSERT_EQ(PageTitle(), "Configure ISDN Phone Numbers");
    EXPECT_EQ(user->Text(1068), "5552345001");
    EXPECT_EQ(user->Text(1069), "5552345002");
}
