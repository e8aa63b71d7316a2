#pragma once

#include "platform/window/Dialog.h"

#include <string>
#include <vector>

// A message box: a modal dialog built at run time with the caption, the text and an OK button
// (id 1, default; Escape and the close box also answer OK). It is modal to its owner's top-level
// window only.
class MessageBoxDialog : public Dialog {
public:
    // Shows the box and returns 1 (OK) once the user answered; -1 when the program is shutting
    // down. `owner` may be null.
    static int Show(Window* owner, const std::string& text, const std::string& caption);

    const std::string& Text() const { return boxText; }
    const std::string& Caption() const { return boxCaption; }

    // The id of the static holding the text.
    static constexpr int kTextId = 0xFFFF;

private:
    MessageBoxDialog(Window* owner, const std::string& text, const std::string& caption);
    bool OnInitDialog() override;
    void OnCancel() override;

    std::string boxText;
    std::string boxCaption;
    std::vector<ControlTemplate> rows;
    DialogTemplate layout;
};
