/*
 * Sets up, checks and reads the two prefix fields of a page. CheckDialable and Store both read
 * through CheckedText, so an unticked prefix counts as empty in both, whatever its edit holds.
 * Store copies without checking, so CheckDialable has to come first.
 */
#include "tools/DialPrefixes.h"

#include "app/PageControls.h"
#include "app/WizardFrame.h"
#include "model/DialCheck.h"
#include "platform/os/LastError.h"
#include "platform/window/Dialog.h"
#include "platform/window/ErrorReporter.h"
#include "setup/WizardState.h"


void DialPrefixes::Propose(Dialog& page)
{
    for (const Prefix& prefix : kPrefixes) {
        page.CheckDlgButton(prefix.checkId, 0);
        page.SetDlgItemText(prefix.editId, prefix.proposed);
        // Follows the unticking above, which is what leaves the edit disabled.
        FollowCheck(page, prefix);
    }
}

void DialPrefixes::FollowCheck(Dialog& page, const Prefix& prefix)
{
    if (Window* edit = page.GetDlgItem(prefix.editId))
        edit->EnableWindow(page.IsDlgButtonChecked(prefix.checkId) != 0);
}

std::string DialPrefixes::CheckedText(const Dialog& page, const Prefix& prefix)
{
    return page.IsDlgButtonChecked(prefix.checkId) ? page.GetDlgItemText(prefix.editId) : std::string();
}

void DialPrefixes::Store(const Dialog& page, WizardState& state)
{
    state.outsideLinePrefix = CheckedText(page, kOutsideLine);
    state.callWaitingPrefix = CheckedText(page, kCallWaiting);
}

bool DialPrefixes::CheckDialable(Dialog& page)
{
    // Stops at the first refusal, so the user sees one box at a time, the outside line's first.
    for (const Prefix& prefix : kPrefixes) {
        std::string refusal = DialCheck::FieldRefusal(prefix.fieldName, CheckedText(page, prefix));
        if (refusal.empty())
            continue;
        ErrorReporter reporter;
        reporter.Format("%s", refusal.c_str());
        SetLastError(0); // the user's text, not the system, is at fault
        reporter.ShowLastError(theFrame);
        // The page's window may be gone once the box is answered.
        if (page.IsWindow())
            FocusEdit(page, prefix.editId);
        return false;
    }
    return true;
}
