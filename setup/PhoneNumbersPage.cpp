#include "setup/PhoneNumbersPage.h"

#include "app/WizardFrame.h"
#include "platform/os/LastError.h"
#include "platform/window/WaitCursor.h"
#include "setup/IsdnReviewPage.h"
#include "setup/OptionsPage.h"
#include "setup/PageControls.h"

PhoneNumbersPage::PhoneNumbersPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapClicked(kEnable1Id, [this](int id) { OnEnableClicked(id); });
    MapClicked(kEnable2Id, [this](int id) { OnEnableClicked(id); });
    MapEditChanged(kNumber1Id, [this](int) { UpdateNext(); });
    MapEditChanged(kNumber2Id, [this](int) { UpdateNext(); });
    MapEditLostFocus(kNumber1Id, [this](int) { CopyNumber(); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool PhoneNumbersPage::OnInitDialog()
{
    const WizardState& state = *theOptionsPage;
    ShowChannel(kEnable1Id, kNumber1LabelId, kNumber1Id, state.channelEnabled1, state.phoneNumber1);
    ShowChannel(kEnable2Id, kNumber2LabelId, kNumber2Id, state.channelEnabled2, state.phoneNumber2);
    if (state.channelEnabled1)
        FocusEdit(*this, kNumber1Id);
    else if (state.channelEnabled2)
        FocusEdit(*this, kNumber2Id);
    UpdateNext();
    ApplyTitleFont();
    if (theFrame)
        theFrame->ShowIdle();
    return !state.channelEnabled1 && !state.channelEnabled2;
}

void PhoneNumbersPage::ShowChannel(int enableId, int labelId, int numberId, bool enabled, const std::string& number)
{
    CheckDlgButton(enableId, enabled);
    SetDlgItemText(numberId, number);
    if (EditControl* edit = GetEdit(numberId))
        edit->LimitText(kNumberLength);
    for (int id : {labelId, numberId})
        if (Window* control = GetDlgItem(id))
            control->EnableWindow(enabled);
    UpdateNext();
}

void PhoneNumbersPage::OnEnableClicked(int enableId)
{
    bool first = enableId == kEnable1Id;
    bool enabled = IsDlgButtonChecked(enableId);
    (first ? theOptionsPage->channelEnabled1 : theOptionsPage->channelEnabled2) = enabled;
    for (int id : {first ? kNumber1LabelId : kNumber2LabelId, first ? kNumber1Id : kNumber2Id})
        if (Window* control = GetDlgItem(id))
            control->EnableWindow(enabled);
    UpdateNext();
}

// Every enabled channel needs a whole number; with both channels off Next is always allowed.
void PhoneNumbersPage::UpdateNext()
{
    bool short1 = IsDlgButtonChecked(kEnable1Id) && GetDlgItemText(kNumber1Id).size() < kNumberLength;
    bool short2 = IsDlgButtonChecked(kEnable2Id) && GetDlgItemText(kNumber2Id).size() < kNumberLength;
    EnableNextButton(*this, !short1 && !short2);
}

// The second number usually differs from the first only in its last digits.
void PhoneNumbersPage::CopyNumber()
{
    std::string number1 = GetDlgItemText(kNumber1Id);
    if (IsDlgButtonChecked(kEnable1Id) && !number1.empty() && IsDlgButtonChecked(kEnable2Id)
        && GetDlgItemText(kNumber2Id).empty())
        SetDlgItemText(kNumber2Id, number1);
}

void PhoneNumbersPage::OnNext()
{
    WizardState& state = *theOptionsPage;
    state.phoneNumber1 = GetDlgItemText(kNumber1Id);
    state.phoneNumber2 = GetDlgItemText(kNumber2Id);
    if (state.phoneNumber1 == state.phoneNumber2) {
        // A rule of this page, not a failed call: no stale system error belongs with it.
        SetLastError(0);
        reporter.Format("Both phone numbers cannot be set to the same number.");
        reporter.ShowLastError(theFrame);
        if (IsWindow())
            FocusEdit(*this, kNumber1Id);
        return;
    }
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    // The review page switches the frame to idle when its start-up ends.
    OpenPage(new IsdnReviewPage(device, this));
}
