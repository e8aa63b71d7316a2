#include "app/PageControls.h"

#include "platform/window/Dialog.h"
#include "resources/ResourceIds.h"

void EnableNextButton(Dialog& page, bool enable)
{
    ButtonControl* next = page.GetButton(ControlId::kNext);
    if (!next)
        return;
    next->EnableWindow(enable);
    if (!enable)
        return;
    page.SetDefID(ControlId::kNext);
    next->SetDefaultLook(true);
    if (ButtonControl* cancel = page.GetButton(ControlId::kCancel))
        cancel->SetDefaultLook(false);
}

void FocusEdit(Dialog& page, int editId)
{
    if (EditControl* edit = page.GetEdit(editId)) {
        edit->SetSel(0, edit->GetWindowText().size());
        edit->SetFocus();
    }
}
