/*
 * Helpers that work on whatever dialog they are given and skip a control it lacks.
 */
#include "setup/PageControls.h"

#include "app/WizardPage.h"

void EnableNextButton(Dialog& page, bool enable)
{
    ButtonControl* next = page.GetButton(WizardPage::kNextId);
    if (!next)
        return;
    next->EnableWindow(enable);
    if (!enable)
        return;
    // Only enabling moves the default look from Cancel to Next; disabling returns before this.
    page.SetDefID(WizardPage::kNextId);
    next->SetDefaultLook(true);
    if (ButtonControl* cancel = page.GetButton(kIdCancel))
        cancel->SetDefaultLook(false);
}

void FocusEdit(Dialog& page, int editId)
{
    if (EditControl* edit = page.GetEdit(editId)) {
        edit->SetSel(0, edit->GetWindowText().size());
        edit->SetFocus();
    }
}
