#include "tools/TestParamsPage.h"

#include "app/BusyScope.h"
#include "app/PageControls.h"
#include "platform/files/Settings.h"
#include "setup/OptionsPage.h"
#include "tools/TestCallPage.h"

TestParamsPage::TestParamsPage(int fromTools, RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), fromTools(fromTools), device(device)
{
    MapClicked(ControlId::kUseOutsideLinePrefix, [this](int) { OnPrefixClicked(ControlId::kUseOutsideLinePrefix, ControlId::kOutsideLinePrefix); });
    MapClicked(ControlId::kUseCallWaitingPrefix, [this](int) { OnPrefixClicked(ControlId::kUseCallWaitingPrefix, ControlId::kCallWaitingPrefix); });
    MapEditChanged(ControlId::kTestNumber, [this](int) { UpdateNextButton(); });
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
    UpdateNextButton();
    CheckDlgButton(ControlId::kUseOutsideLinePrefix, 0);
    SetDlgItemText(ControlId::kOutsideLinePrefix, kOutsideLinePrefix);
    OnPrefixClicked(ControlId::kUseOutsideLinePrefix, ControlId::kOutsideLinePrefix);
    CheckDlgButton(ControlId::kUseCallWaitingPrefix, 0);
    SetDlgItemText(ControlId::kCallWaitingPrefix, kCallWaitingPrefix);
    OnPrefixClicked(ControlId::kUseCallWaitingPrefix, ControlId::kCallWaitingPrefix);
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
    state.outsideLinePrefix = IsDlgButtonChecked(ControlId::kUseOutsideLinePrefix) ? GetDlgItemText(ControlId::kOutsideLinePrefix) : std::string();
    state.callWaitingPrefix = IsDlgButtonChecked(ControlId::kUseCallWaitingPrefix) ? GetDlgItemText(ControlId::kCallWaitingPrefix) : std::string();
    state.testNumber = GetDlgItemText(ControlId::kTestNumber);
    OpenPage<TestCallPage>(fromTools, device);
}
