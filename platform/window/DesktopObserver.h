#pragma once

#include <string>
#include <vector>

class Dialog;
class FileDialog;
class Window;

// What changed about a window, for observers that mirror or record it.
enum class WindowChange {
    Text,
    Enabled,   // own flag or a modal loop's disabling
    Visible,
    Checked,
    DefaultLook,
    Items,     // list items added, removed or their data changed
    Selection, // list selection or edit selection
    Progress,  // range, step or position
    Font,
    Place,
    Animation, // clip opened or closed, playing or stopped
    SystemMenu,
};

// Hears what happens on the desktop. Backends mirror the windows from these notifications; the
// transcript and the user-script runner record them. Every call comes on the program's thread.
class DesktopObserver {
public:
    virtual ~DesktopObserver() = default;

    virtual void WindowCreated(Window& window) {}
    virtual void WindowChanged(Window& window, WindowChange change) {}
    // Before the window's object may go away; the window no longer exists.
    virtual void WindowDestroyed(Window& window) {}
    virtual void FocusChanged(Window* focus) {}

    virtual void ModalBegin(Dialog& dialog) {}
    // The modal run is over (dialog.ModalResult() says how); the window still exists.
    virtual void ModalEnd(Dialog& dialog) {}

    // A child dialog (a page) became visible.
    virtual void PageShown(Dialog& page) {}
    virtual void MessageBoxOpened(Dialog& box, const std::string& caption, const std::string& text) {}
    virtual void FileDialogOpened(FileDialog& dialog) {}
    virtual void FileDialogClosed(FileDialog& dialog, int result) {}
    virtual void WaitCursorChanged(bool shown) {}

    // A program was started (or, on the headless desktop, would have been).
    virtual void ProgramStarted(const std::string& path, const std::vector<std::string>& arguments) {}
    // Something only the program can name happened (a flow gave up, a service it looked for is
    // missing): a remark for the record; nothing is shown.
    virtual void Remark(const std::string& remark) {}
    // The scripted user did something (a short description: click 1063, type 1068 "555").
    virtual void ScriptAction(const std::string& action) {}
};
