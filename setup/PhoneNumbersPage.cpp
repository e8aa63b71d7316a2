/*
 * Shows both channels' numbers from the shared wizard state and takes the user's choices back into
 * it. A click on an enable box writes its flag to the state at once, while typed numbers stay in
 * the edit fields until Next. Whether Next is allowed is judged from the controls themselves, so
 * it follows text that is not stored yet. Next stores both numbers, refuses equal ones and
 * otherwise opens the review page.
 */
#include "setup/PhoneNumbersPage.h"

#include "app/PageControls.h"
#include "app/WizardFrame.h"
#include "platform/os/LastError.h"
#include "setup/IsdnReviewPage.h"
#include "setup/WizardState.h"

PhoneNumbersPage::PhoneNumbersPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapClicked(ControlId::kChannel1Enable, [this](int id) { OnEnableClicked(id); });
    MapClicked(ControlId::kChannel2Enable, [this](int id) { OnEnableClicked(id); });
    MapEditChanged(ControlId::kChannel1Number, [this](int) { UpdateNextButton(); });
    MapEditChanged(ControlId::kChannel2Number, [this](int) { UpdateNextButton(); });
    MapEditLostFocus(ControlId::kChannel1Number, [this](int) { CopyNumber(); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool PhoneNumbersPage::OnInitDialog()
{
    // The pointer is used unchecked here and in the handlers, so the options page that holds the
    // state must outlive this page.
    const WizardState& state = *theWizardState;
    ShowChannel(ControlId::kChannel1Enable, ControlId::kChannel1NumberLabel, ControlId::kChannel1Number, state.channelEnabled1, state.phoneNumber1);
    ShowChannel(ControlId::kChannel2Enable, ControlId::kChannel2NumberLabel, ControlId::kChannel2Number, state.channelEnabled2, state.phoneNumber2);
    if (state.channelEnabled1)
        FocusEdit(*this, ControlId::kChannel1Number);
    else if (state.channelEnabled2)
        FocusEdit(*this, ControlId::kChannel2Number);
    UpdateNextButton();
    ApplyTitleFont();
    ShowIdle();
    // By the Windows dialog convention, false says the focus was set here and true lets the dialog
    // choose. With channel 2 alone enabled, its number gets the focus and the result is false.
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
    UpdateNextButton();
}

void PhoneNumbersPage::OnEnableClicked(int enableId)
{
    // Only the two enable boxes are mapped to this handler, so an id other than channel 1's means
    // channel 2.
    bool first = enableId == ControlId::kChannel1Enable;
    bool enabled = IsDlgButtonChecked(enableId);
    (first ? theWizardState->channelEnabled1 : theWizardState->channelEnabled2) = enabled;
    for (int id : {first ? ControlId::kChannel1NumberLabel : ControlId::kChannel2NumberLabel, first ? ControlId::kChannel1Number : ControlId::kChannel2Number})
        if (Window* control = GetDlgItem(id))
            control->EnableWindow(enabled);
    UpdateNextButton();
}

bool PhoneNumbersPage::CanGoNext() const
{
    return DetectionChoices {IsDlgButtonChecked(ControlId::kChannel1Enable) != 0, GetDlgItemText(ControlId::kChannel1Number),
        IsDlgButtonChecked(ControlId::kChannel2Enable) != 0, GetDlgItemText(ControlId::kChannel2Number)}
        .NumbersComplete();
}

// The second number usually differs from the first only in its last digits.
void PhoneNumbersPage::CopyNumber()
{
    std::string number1 = GetDlgItemText(ControlId::kChannel1Number);
    // Runs when the first number loses the focus. It fills the second field only if that is empty
    // and both channels are on, so a number already typed there is kept. With 5551234 and an empty
    // field, the second becomes 5551234, ready for its last digits to be changed.
    if (IsDlgButtonChecked(ControlId::kChannel1Enable) && !number1.empty() && IsDlgButtonChecked(ControlId::kChannel2Enable)
        && GetDlgItemText(ControlId::kChannel2Number).empty())
        SetDlgItemText(ControlId::kChannel2Number, number1);
}

void PhoneNumbersPage::OnNext()
{
    WizardState& state = *theWizardState;
    // Stored before the comparison, so the state holds the entered numbers even when they are
    // refused below.
    state.phoneNumber1 = GetDlgItemText(ControlId::kChannel1Number);
    state.phoneNumber2 = GetDlgItemText(ControlId::kChannel2Number);
    if (DetectionChoices {false, state.phoneNumber1, false, state.phoneNumber2}.SameNumbers()) {
        // A rule of this page, not a failed call: no stale system error belongs with it.
        SetLastError(0);
        reporter.Format("%s", DetectionChoices::kSameNumbersText);
        reporter.ShowLastError(theFrame);
        // The page's window may be gone once the report returns, so it is checked before the focus
        // moves.
        if (IsWindow())
            FocusEdit(*this, ControlId::kChannel1Number);
        return;
    }
    // The review page switches the frame to idle when its start-up ends.
    OpenPageBusy<IsdnReviewPage>(device);
}
