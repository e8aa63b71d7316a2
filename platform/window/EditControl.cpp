/*
 * Keeps an edit field's text and selection, for program calls and user input alike. Typing and
 * pasting apply the digit and limit rules, then both go through InsertAtSelection, which tells the
 * observers first and the parent second. The selection always stays ordered and within the text,
 * because the splice cuts at its ends.
 */
#include "platform/window/EditControl.h"

#include "platform/os/TextFormat.h"
#include "platform/window/DesktopObserver.h"

#include <algorithm>
#include <cctype>

void EditControl::SetWindowText(const std::string& newText)
{
    if (text == newText)
        return;
    text = newText;
    // Old offsets could lie past the end of a shorter text, where substr would throw.
    selStart = selEnd = 0;
    NotifyChanged(WindowChange::Text);
    if (IsWindow())
        NotifyParent(Notification::EditChanged);
}

void EditControl::SetReadOnly(bool readOnlyNow)
{
    if (readOnly == readOnlyNow)
        return;
    readOnly = readOnlyNow;
    NotifyChanged(WindowChange::Enabled);
}

void EditControl::SetSel(size_t start, size_t end)
{
    start = std::min(start, text.size());
    end = std::min(end, text.size());
    if (start > end)
        std::swap(start, end);
    if (start == selStart && end == selEnd)
        return;
    selStart = start;
    selEnd = end;
    NotifyChanged(WindowChange::Selection);
}

bool EditControl::TypeChars(const std::string& chars)
{
    if (readOnly || !IsWindow())
        return false;
    for (char c : chars) {
        // A change handler may have closed the dialog.
        if (!IsWindow())
            break;
        if (c == '\b') {
            // With nothing selected, backspace selects the character before the caret; at position
            // 0 nothing changes.
            if (selStart == selEnd && selStart > 0)
                --selStart;
            InsertAtSelection({});
            continue;
        }
        if (IsNumeric() && !std::isdigit(static_cast<unsigned char>(c)))
            continue;
        // Selected characters don't count, since the new one replaces them.
        if (limit != 0 && text.size() - (selEnd - selStart) >= limit)
            continue;
        InsertAtSelection(std::string(1, c));
    }
    return true;
}

bool EditControl::Paste(const std::string& clip)
{
    if (readOnly || !IsWindow())
        return false;
    if (IsNumeric() && !AllDigits(clip))
        return false;
    std::string insert = clip;
    if (limit != 0) {
        // With limit 5 and two of "abcd" selected, kept is 2 and three characters fit. Text
        // already over the limit gives 0, not an unsigned wrap.
        size_t kept = text.size() - (selEnd - selStart);
        insert.resize(std::min(insert.size(), kept < limit ? limit - kept : 0));
    }
    InsertAtSelection(insert);
    return true;
}

bool EditControl::InsertAtSelection(const std::string& insert)
{
    std::string newText = text.substr(0, selStart) + insert + text.substr(selEnd);
    size_t caret = selStart + insert.size();
    if (newText == text) {
        SetSel(caret, caret);
        return false;
    }
    text = newText;
    // Text and caret are final before anyone is notified, as a handler may read or change them.
    selStart = selEnd = caret;
    NotifyChanged(WindowChange::Text);
    NotifyParent(Notification::EditChanged);
    return true;
}

void EditControl::ApplyTemplate(const ControlTemplate& row)
{
    Control::ApplyTemplate(row);
    limit = size_t(std::max(row.maxLength, 0));
    readOnly = HasFlag(ControlFlag::kReadOnly);
}
