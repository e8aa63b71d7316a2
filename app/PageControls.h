#pragma once

class Dialog;

// Small control chores the pages of the pages share.

// Enables or disables a page's Next button (1040). Enabled, it becomes the default button and
// Cancel loses the default-button look.
void EnableNextButton(Dialog& page, bool enable);

// Selects the whole text of edit `editId`, scrolls it into view and gives it the focus.
void FocusEdit(Dialog& page, int editId);
