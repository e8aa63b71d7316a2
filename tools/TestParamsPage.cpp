#include "tools/TestParamsPage.h"

#include "app/BusyScope.h"
#include "platform/files/Settings.h"
#include "setup/OptionsPage.h"
#include "setup/PageControls.h"
#include "tools/TestCallPage.h"

TestParamsPage::TestParamsPage(int fromTools, RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), fromTools(fromTools), device(device)
{
    MapClicked(ControlId::kOutsideLineBox, [this](int) { OnPrefixClicked(ControlId::kOutsideLineBox, ControlId::kOutsideLinePrefix); });
    MapClicked(ControlId::kCallWaitingBox, [this](int) { OnPrefixClicked(ControlId::kCallWaitingBox, ControlId::kCallWaitingPrefix); });
    MapEditChanged(ControlId::kTestNumber, [this](int) { EnableNextButton(*this, !GetDlgItemText(ControlId::kTestNumber).empty()); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

// Starts from the defaults every time, not from the last test's values.
bool TestParamsPage::OnInitDialog()
{
    std::string number = Settings::Get("Test", "DefaultTestNumber");
    SetDlgItemText(ControlId::kTestNumber, number);
    FocusEdit(*this, ControlId::kTestNumber);
    // Without a proposed number there is nothing to dial until the user types one.
    EnableNextButton(*this, !number.empty());
    CheckDlgButton(ControlId::kOutsideLineBox, 0);
    SetDlgItemText(ControlId::kOutsideLinePrefix, kOutsideLinePrefix);
    OnPrefixClicked(ControlId::kOutsideLineBox, ControlId::kOutsideLinePrefix);
    CheckDlgButton(ControlId::kCallWaitingBox, 0);
    SetDlgItemText(ControlId::kCallWaitingPrefix, kCallWaitingPrefix);
    OnPrefixClicked(ControlId::kCallWaitingBox, ControlId::kCallWaitingPrefix);
    ApplyTitleFont();
    ShowIdle();
    return false;
}

void TestParamsPage::OnPrefixClicked(int boxId, int prefixId)
{
    if (Window* prefix = GetDlgItem(prefixId))
        prefix->EnableWindow(IsDlgButtonChecked(boxId));
}

void TestParamsPage::OnNext()
{
    BusyScope busy;
    WizardState& state = *theOptionsPage;
    state.outsideLinePrefix = IsDlgButtonChecked(ControlId::kOutsideLineBox) ? GetDlgItemText(ControlId::kOutsideLinePrefix) : std::string();
    state.callWaitingPrefix = IsDlgButtonChecked(ControlId::kCallWaitingBox) ? GetDlgItemText(ControlId::kCallWaitingPrefix) : std::string();
    state.testNumber = GetDlgItemText(ControlId::kTestNumber);
    OpenPage<TestCallPage>(fromTools, device);
}
