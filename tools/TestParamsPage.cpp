#include "tools/TestParamsPage.h"

#include "app/BusyScope.h"
#include "app/PageControls.h"
#include "app/WizardFrame.h"
#include "platform/files/Settings.h"
#include "setup/WizardState.h"
#include "tools/DialPrefixes.h"
#include "tools/TestCallPage.h"

TestParamsPage::TestParamsPage(int fromTools, RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), fromTools(fromTools), device(device)
{
    for (const DialPrefixes::Prefix& prefix : DialPrefixes::kPrefixes)
        MapClicked(prefix.checkId, [this, prefix](int) { DialPrefixes::FollowCheck(*this, prefix); });
    MapEditChanged(ControlId::kTestNumber, [this](int) {
        numberEdited = true;
        UpdateNextButton();
    });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

// Starts from the defaults every time, not from the last test's values.
bool TestParamsPage::OnInitDialog()
{
    std::string number = theFrame->GetSettings().Get("Test", "DefaultTestNumber");
    SetDlgItemText(ControlId::kTestNumber, number);
    FocusEdit(*this, ControlId::kTestNumber);
    numberEdited = false;
    UpdateNextButton();
    DialPrefixes::Propose(*this);
    ApplyTitleFont();
    ShowIdle();
    return false;
}

void TestParamsPage::OnNext()
{
    // A prefix that cannot be dialled is told here, where its field is.
    if (!DialPrefixes::CheckDialable(*this))
        return;
    BusyScope busy;
    WizardState& state = *theWizardState;
    DialPrefixes::Store(*this, state);
    state.testNumber = GetDlgItemText(ControlId::kTestNumber);
    OpenPage<TestCallPage>(fromTools, device);
}
