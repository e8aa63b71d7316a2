/*
 * Readies an edit for retyping; an id without an edit does nothing.
 */
#include "app/PageControls.h"

#include "platform/window/Dialog.h"

void FocusEdit(Dialog& page, int editId)
{
    if (EditControl* edit = page.GetEdit(editId)) {
        edit->SetSel(0, edit->GetWindowText().size());
        edit->SetFocus();
    }
}
