#pragma once

class Dialog;

// Small control chores the pages share.

// Selects the whole text of edit `editId`, scrolls it into view and gives it the focus.
void FocusEdit(Dialog& page, int editId);
