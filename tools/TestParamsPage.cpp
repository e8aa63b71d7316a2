#include "tools/TestParamsPage.h"

#include "app/WizardFrame.h"
#include "platform/files/Settings.h"
#include "platform/window/WaitCursor.h"
#include "setup/OptionsPage.h"
#include "setup/PageControls.h"
#include "tools/TestCallPage.h"

TestParamsPage::TestParamsPage(int fromTools, RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), fromTools(fromTools), device(device)
{
    MapClicked(kOutsideLineBoxId, [this](int) { OnPrefixClicked(kOutsideLineBoxId, kOutsideLineId); });
    MapClicked(kCallWaitingBoxId, [this](int) { OnPrefixClicked(kCallWaitingBoxId, kCallWaitingId); });
    MapEditChanged(kNumberId, [this](int) { EnableNextButton(*this, !GetDlgItemText(kNumberId).empty()); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

// Starts from the defaults every time, not from the last test's values.
bool TestParamsPage::OnInitDialog()
{
    std::string number = Settings::Get("Test", "DefaultTestNumber");
    SetDlgItemText(kNumberId, number);
    FocusEdit(*this, kNumberId);
    // Without a proposed number there is nothing to dial until the user types one.
    EnableNextButton(*this, !number.empty());
    CheckDlgButton(kOutsideLineBoxId, 0);
    SetDlgItemText(kOutsideLineId, kOutsideLinePrefix);
    OnPrefixClicked(kOutsideLineBoxId, kOutsideLineId);
    CheckDlgButton(kCallWaitingBoxId, 0);
    SetDlgItemText(kCallWaitingId, kCallWaitingPrefix);
    OnPrefixClicked(kCallWaitingBoxId, kCallWaitingId);
    ApplyTitleFont();
    if (theFrame)
        theFrame->ShowIdle();
    return false;
}

void TestParamsPage::OnPrefixClicked(int boxId, int prefixId)
{
    if (Window* prefix = GetDlgItem(prefixId))
        prefix->EnableWindow(IsDlgButtonChecked(boxId));
}

void TestParamsPage::OnNext()
{
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    WizardState& state = *theOptionsPage;
    state.outsideLinePrefix = IsDlgButtonChecked(kOutsideLineBoxId) ? GetDlgItemText(kOutsideLineId) : std::string();
    state.callWaitingPrefix = IsDlgButtonChecked(kCallWaitingBoxId) ? GetDlgItemText(kCallWaitingId) : std::string();
    state.testNumber = GetDlgItemText(kNumberId);
    OpenPage(new TestCallPage(fromTools, device, this));
    if (theFrame)
        theFrame->ShowIdle();
}
