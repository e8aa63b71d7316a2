#pragma once

#include "platform/window/Dialog.h"

#include <string>
#include <vector>

// What a message box tells, shown by its icon where the desktop draws one: a failure, something
// the user asked for that cannot be done here, or a notice (a success, say).
enum class MessageBoxKind { kError, kWarning, kInformation };

// A message box: a modal dialog built at run time with the caption, the text and an OK button
// (id 1, default; Escape and the close box also answer OK). It is modal to its owner's top-level
// window only.
class MessageBoxDialog : public Dialog {
public:
    // Shows the box and returns 1 (OK) once the user answered; -1 when the program is shutting
    // down. `owner` may be null.
    static int Show(Window* owner, const std::string& text, const std::string& caption,
        MessageBoxKind kind = MessageBoxKind::kInformation);

    const std::string& Text() const { return boxText; }
    const std::string& Caption() const { return boxCaption; }
    MessageBoxKind Kind() const { return boxKind; }

    // The id of the static holding the text.
    static constexpr int kTextId = 0xFFFF;

private:
    MessageBoxDialog(Window* owner, const std::string& text, const std::string& caption, MessageBoxKind kind);
    bool OnInitDialog() override;
    void OnCancel() override;

    std::string boxText;
    std::string boxCaption;
    MessageBoxKind boxKind;
    std::vector<ControlTemplate> rows;
    DialogTemplate layout;
};
