#pragma once

#include "platform/window/Control.h"

#include <cstddef>

// An edit field. The numeric style and the length limit apply to everything a user puts in
// (typed characters and pasted text); the program's own SetWindowText is not filtered. The
// parent dialog hears of a change (edit-changed) only when the text really changes, from the
// program or from the user.
class EditControl : public Control {
public:
    using Control::Control;

    void SetWindowText(const std::string& newText) override;

    // 0 means no limit.
    void LimitText(size_t maxChars) { limit = maxChars; }
    size_t GetLimitText() const { return limit; }
    bool IsNumeric() const { return HasFlag(ControlFlag::kNumeric); }
    bool IsReadOnly() const { return readOnly; }
    void SetReadOnly(bool readOnlyNow);

    // Selection, as character positions [start, end).
    void SetSel(size_t start, size_t end);
    size_t SelStart() const { return selStart; }
    size_t SelEnd() const { return selEnd; }

    // User input. Typing replaces the selection character by character: a character the style
    // refuses (non-digit in a numeric field) or one past the limit is dropped. A paste replaces
    // the selection: refused whole when it holds a non-digit in a numeric field, cut to what
    // fits the limit otherwise. Both return false when the field takes nothing (read-only).
    bool TypeChars(const std::string& chars);
    bool Paste(const std::string& clip);

    bool TakesFocusOnClick() const override { return true; }

protected:
    void ApplyTemplate(const ControlTemplate& row) override;

private:
    bool InsertAtSelection(const std::string& insert);

    size_t limit = 0;
    bool readOnly = false;
    size_t selStart = 0;
    size_t selEnd = 0;
};
