#pragma once

#include "platform/headless/ScriptedUserHandOff.h"
#include "platform/window/DesktopInput.h"
#include "platform/window/WeakWindowRef.h"

#include <cstdint>
#include <functional>
#include <string>

class Dialog;
class FileDialog;
class HeadlessDesktop;
class Window;

// A person at the keyboard, for tests and the user-script runner: straight-line calls, each of
// which returns once the program waits for input again, so a click whose handler opens a message
// box returns with the box open and the next line answers it. Actions go to the active window
// (an open message box or modal dialog, else the visible page of the active window, then the
// window under a modeless popup); an action whose target is not there (or takes no input) returns
// false and does nothing. Inspections read the model while the program waits.
class ScriptedUser {
public:
    // A control named by its id or by its text ('&' ignored).
    struct ControlName {
        ControlName(int controlId) : id(controlId) {}
        ControlName(const char* controlText) : text(controlText), byText(true) {}
        ControlName(std::string controlText) : text(std::move(controlText)), byText(true) {}
        std::string Describe() const;

        int id = 0;
        std::string text;
        bool byText = false;
    };

    explicit ScriptedUser(ScriptedUserHandOff& handOff);
    explicit ScriptedUser(HeadlessDesktop& desktop);

    // Before each action the user takes up to this long to react: timers falling due within it
    // (a page's 1 ms first tick) run first. A program with nothing due that soon loses no time.
    void SetReactionTime(int64_t ms) { reactionMs = ms; }
    static constexpr int64_t kDefaultReactionMs = 50;

    // Actions.
    bool Click(const ControlName& control);
    bool Click(WeakWindowRef<> window, const ControlName& control); // in a given window
    bool Type(const ControlName& edit, const std::string& text);    // focus, replace as typed
    bool Paste(const ControlName& edit, const std::string& text);
    bool Leave(const ControlName& control);
    bool Select(const ControlName& list, const std::string& item);  // exact item text
    bool Answer(const std::string& buttonText); // a button of the active message box / popup
    bool PressEnter();
    bool PressEscape();
    // Any key to the active window, whether or not it then does anything (DesktopInput::PressKey).
    bool Press(Key key);
    bool CloseActiveWindow(); // the close box
    bool ChooseSystemMenu(int command);
    bool AnswerFile(const std::string& path);
    bool CancelFile();
    bool FailFile(int error);

    // Time.
    bool Wait(int64_t ms);
    bool WaitUntil(const std::function<bool()>& condition, int64_t timeoutMs);
    // The waits for what the program does next give up at once, false, when a message box they
    // do not wait for is open: only the user closes one, so the wait could never end well.
    bool WaitUntilEnabled(const ControlName& control, int64_t timeoutMs);
    // Until a message box whose text begins with `prefix` is open.
    bool WaitForMessageBox(const std::string& prefix, int64_t timeoutMs);
    // Until the active window's caption is `caption`.
    bool WaitForWindow(const std::string& caption, int64_t timeoutMs);

    // Inspection.
    Window* ActiveWindow() const;
    std::string ActiveCaption() const;
    // The visible page (child dialog) of the active window, or null.
    Dialog* VisiblePage() const;
    Dialog* OpenMessageBox() const;
    std::string MessageText() const; // "" when no box is open
    FileDialog* OpenFileDialog() const;
    // The control an action would go to, or null.
    Window* Find(const ControlName& control) const;
    std::string Text(const ControlName& control) const;
    bool IsEnabled(const ControlName& control) const;
    bool IsVisible(const ControlName& control) const;
    bool IsChecked(const ControlName& control) const;
    std::string SelectedItem(const ControlName& list) const;
    bool ProgramEnded() const { return handOff.HasEnded(); }
    // Runs `look` on the program's thread (while it waits) for anything else worth reading.
    void Inspect(const std::function<void()>& look);

    // The window an action goes to first (page of the active window, or the active window).
    static Window* TargetWindow();
    // Searches `window` (and its visible page) for the named control.
    static Window* FindIn(Window* window, const ControlName& control);

private:
    bool Act(const std::string& description, const std::function<ScriptedUserHandOff::Outcome()>& action);
    // WaitUntil `condition`, but false as soon as a message box is open that does not meet it.
    bool WaitUnlessBoxed(const std::function<bool()>& condition, int64_t timeoutMs);

    ScriptedUserHandOff& handOff;
    int64_t reactionMs = kDefaultReactionMs;
};
