#pragma once

#include "platform/window/DesktopBackend.h"
#include "platform/window/EventLoop.h"
#include "platform/window/WindowTimers.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class Dialog;
class FileDialog;
class Window;

// The program-wide state of the window model: the loop, the timers, the top-level windows, the
// modal stack, the focus, the wait cursor, the backend and the observers. One exists
// (TheDesktop()); it lives on the program's thread.
class Desktop {
public:
    // The backend (not owned; null: none, the loop then only sleeps until timers are due).
    void SetBackend(DesktopBackend* newBackend) { backend = newBackend; }
    DesktopBackend* Backend() const { return backend; }
    void AddObserver(DesktopObserver* observer);
    void RemoveObserver(DesktopObserver* observer);
    // Tells the backend and every observer.
    void Notify(const std::function<void(DesktopObserver&)>& call);

    EventLoop& Loop() { return loop; }
    WindowTimers& Timers() { return timers; }

    // Top-level windows in the order they were last activated (the active one last).
    const std::vector<Window*>& TopLevelWindows() const { return topLevels; }
    // The active window: the last activated top-level window that is visible and enabled.
    Window* ActiveWindow() const;
    void Activate(Window* window);

    // The program's main window (the wizard's frame once it is up), owner of the boxes that layers
    // below the pages show; null before it exists and after it is gone.
    Window* MainWindow() const { return mainWindow; }
    void SetMainWindow(Window* window) { mainWindow = window; }
    // The caption of the program's message boxes.
    const std::string& ApplicationName() const { return applicationName; }
    void SetApplicationName(std::string name) { applicationName = std::move(name); }

    Window* GetFocus() const { return focus; }
    // Moves the focus; the edit that had it hears that it lost it.
    void SetFocus(Window* window);

    // The modal stack: dialogs running DoModal and open file dialogs, innermost last.
    struct Modal {
        Dialog* dialog = nullptr;         // not owned
        FileDialog* fileDialog = nullptr; // not owned
    };
    const std::vector<Modal>& ModalStack() const { return modals; }
    void PushModal(const Modal& modal) { modals.push_back(modal); }
    void PopModal();
    // The innermost open file dialog / message box, or null.
    FileDialog* OpenFileDialog() const;
    Dialog* OpenMessageBox() const;

    void BeginWaitCursor();
    void EndWaitCursor();
    bool IsWaitCursorShown() const { return waitCursors > 0; }

    // Called by the window model as windows come and go.
    void WindowCreated(Window* window);
    void WindowDestroyed(Window* window);

    // Windows of these templates cannot be made, as when the system is out of window resources:
    // for tests of the paths that carry on without a window.
    void RefuseTemplate(int templateId) { refusedTemplates.push_back(templateId); }
    bool IsTemplateRefused(int templateId) const;

    // Starts a program without waiting for it (ProgramLauncher), after telling every observer; a
    // backend that starts no programs (headless) only records it. Nonzero when started (or
    // recorded); 0 with the last error set.
    int StartProgram(const std::string& path, const std::vector<std::string>& arguments);

    // Tells every observer of something only the program can name (DesktopObserver::Remark).
    void Remark(const std::string& remark);

    // The last command the user gave: the text of the button pressed (by a click, Enter, Escape
    // or Space), or a system command (the close box, a menu item). What a run's end is put down to.
    struct UserCommand {
        std::string button;
        int systemCommand = 0;
    };
    const UserCommand& LastUserCommand() const { return lastUserCommand; }
    void SetLastUserCommand(UserCommand command) { lastUserCommand = std::move(command); }

    // Waits for input through the backend, or sleeps until the deadline without one.
    void WaitForInput(int64_t deadlineMs);

    // Destroys every window left, deletes self-deleting ones, and forgets timers, input, focus,
    // modal stack and wait cursor: a fresh desktop for the next program or test.
    void Reset();

private:
    DesktopBackend* backend = nullptr;       // not owned
    std::vector<DesktopObserver*> observers; // not owned
    EventLoop loop;
    WindowTimers timers;
    std::vector<Window*> topLevels; // not owned
    std::vector<Modal> modals;
    Window* focus = nullptr; // not owned; cleared when the window goes
    Window* mainWindow = nullptr; // not owned; cleared when the window goes
    std::string applicationName;
    int waitCursors = 0;
    std::vector<int> refusedTemplates;
    UserCommand lastUserCommand;
};

Desktop& TheDesktop();
