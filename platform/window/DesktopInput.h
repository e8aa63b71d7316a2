#pragma once

#include <string>

class ButtonControl;
class ComboBoxControl;
class Dialog;
class EditControl;
class FileDialog;
class Window;

// The keys a user script (and a backend) can press.
enum class Key { Enter, Escape, Tab, ShiftTab, Space, Up, Down, Left, Right };

// Each key with its name as a person reads it (user scripts, transcripts).
struct KeyName {
    Key key;
    const char* name;
};
inline constexpr KeyName kKeyNames[] = {
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::ShiftTab, "Shift+Tab"},
    {Key::Space, "Space"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
};
const char* NameOfKey(Key key);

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
    // A key to the focused control of the top-level window `topLevel` (to its visible page when
    // the focus is elsewhere). Queued like any input, whether or not the key then does anything:
    // Enter and Escape as above, Tab and Shift+Tab move the focus to the next or previous control
    // that takes it (in template order, wrapping; a group of radio buttons is one stop, its
    // checked button), Space presses a focused button and types a blank into a focused edit. The
    // arrows move the focus from a button to the next (Down, Right) or previous (Up, Left) one of
    // its group, wrapping, and choose a radio button they reach; Up and Down choose the next or
    // previous item of a focused drop-down list. False only when `topLevel` takes no input.
    static bool PressKey(Window& topLevel, Key key);
    // A system command on a top-level window: a system-menu item, or kCloseCommand for the
    // close box.
    static bool SystemCommand(Window& topLevel, int command);
    // Answers an open file dialog (see FileDialog::Complete).
    static bool AnswerFileDialog(FileDialog& dialog, int result, const std::string& path, int error);
};
