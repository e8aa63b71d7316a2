#pragma once

#include <string>

class ButtonControl;
class ComboBoxControl;
class Dialog;
class EditControl;
class FileDialog;
class Window;

// A user's input to the window model, as backends and the scripted user give it. Each call checks
// that its target takes input now (exists, visible, enabled, not under a modal loop) and returns
// false otherwise; else it queues the input for the loop, which runs it before any due timer
// (checking the target again then) and returns true.
class DesktopInput {
public:
    // A click: gives the control the focus if it takes it (an edit that had it hears it lost
    // it), applies the button's own change (auto check box, auto radio), then tells the dialog.
    static bool Click(Window& control);
    // Gives the edit the focus, selects all and types `text` character by character ("\b" is
    // Backspace: it deletes the selection; an empty text clears the field).
    static bool TypeText(EditControl& edit, const std::string& text);
    // Gives the edit the focus and pastes `text` over the selection (over all its text with
    // `replaceAll`).
    static bool Paste(EditControl& edit, const std::string& text, bool replaceAll = false);
    static bool Focus(Window& window);
    // The focus leaves `window` (it goes to the window's dialog).
    static bool Leave(Window& window);
    // Chooses item `index` of the list (focus first); the dialog hears selection-changed.
    static bool SelectItem(ComboBoxControl& list, int index);
    // Enter: a focused push button, else the dialog's default button, when it takes input.
    static bool PressEnter(Dialog& dialog);
    // Escape: the dialog's escape button (Cancel), where the dialog has one.
    static bool PressEscape(Dialog& dialog);
    // A system command on a top-level window: a system-menu item, or kCloseCommand for the
    // close box.
    static bool SystemCommand(Window& topLevel, int command);
    // Answers an open file dialog (see FileDialog::Complete).
    static bool AnswerFileDialog(FileDialog& dialog, int result, const std::string& path, int error);
};
