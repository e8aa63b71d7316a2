/*
 * Turns a script's straight-line calls into input for the program's windows and reads those
 * windows back. An action goes through Act, which hands a lambda to the ScriptedUserHandOff; there
 * the target is looked up and the input posted through DesktopInput, so lookup and posting happen
 * in one turn on the program's thread. The waits give the hand-off a condition to check whenever
 * the program is idle. Most inspections read the desktop directly from the calling thread, which
 * relies on the program standing still while the script holds the turn.
 */
#include "platform/headless/ScriptedUser.h"

#include "platform/window/ButtonControl.h"
#include "platform/os/Clock.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/window/Desktop.h"
#include "platform/window/DesktopInput.h"
#include "platform/window/Dialog.h"
#include "platform/window/EditControl.h"
#include "platform/window/FileDialog.h"
#include "platform/headless/HeadlessDesktop.h"

using Outcome = ScriptedUserHandOff::Outcome;

namespace {
// Drops each '&' and keeps the character after it, whatever that is: "Save &As" gives "Save As"
// and "R&&D" gives "R&D". An '&' at the very end has nothing to mark and stays.
std::string WithoutMnemonics(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// Both texts are stripped, so a script may write "&Next" or "Next" for the same button. A literal
// ampersand has to be doubled in the name as well: "R&D" strips to "RD" and does not match a
// control whose text is "R&&D".
bool Matches(Window* window, const ScriptedUser::ControlName& name)
{
    if (!name.byText)
        return window->GetDlgCtrlID() == name.id;
    return WithoutMnemonics(window->GetWindowText()) == WithoutMnemonics(name.text);
}

// The deepest visible child dialog (page) of `window`, or null.
Dialog* VisibleChildDialog(Window* window)
{
    if (!window)
        return nullptr;
    for (Window* child : window->Children())
        if (child->IsDialog() && child->IsWindowVisible()) {
            // Pages can be nested, so the search goes on inside the first visible one and falls
            // back to that page when it holds no other.
            Dialog* deeper = VisibleChildDialog(child);
            return deeper ? deeper : static_cast<Dialog*>(child);
        }
    return nullptr;
}

// The controls of `window` (not its child dialogs), depth first.
Window* SearchControls(Window* window, const ScriptedUser::ControlName& name)
{
    for (Window* child : window->Children()) {
        // A dialog's controls belong to that dialog: without this, a control on a hidden page
        // could be found in place of the one meant. FindIn searches the visible page separately.
        if (child->IsDialog())
            continue;
        if (Matches(child, name))
            return child;
        if (Window* inner = SearchControls(child, name))
            return inner;
    }
    return nullptr;
}

// The innermost modal run is at the back of the stack; entries without a dialog are passed over.
Dialog* InnermostModalDialog()
{
    const std::vector<Desktop::Modal>& modals = TheDesktop().ModalStack();
    for (auto it = modals.rbegin(); it != modals.rend(); ++it)
        if (it->dialog)
            return it->dialog;
    return nullptr;
}

// InputPosted makes the hand-off wait until the program has dealt with the input and is idle
// again; refused input counts as a failed action.
Outcome Posted(bool accepted)
{
    return accepted ? Outcome::InputPosted : Outcome::Failed;
}
}

std::string ScriptedUser::ControlName::Describe() const
{
    return byText ? "\"" + text + "\"" : std::to_string(id);
}

ScriptedUser::ScriptedUser(ScriptedUserHandOff& handOff) : handOff(handOff)
{
}

// Works through the desktop's own hand-off, held by reference, so the desktop must outlive this
// user.
ScriptedUser::ScriptedUser(HeadlessDesktop& desktop) : handOff(desktop.HandOff())
{
}

bool ScriptedUser::Act(const std::string& description, const std::function<Outcome()>& action)
{
    // Stops as soon as no timer is due within the reaction time, counted from the current moment.
    // With 50 ms at time 1000, a timer due at 1001 runs first; if the next is then due at 1101,
    // the wait ends at 1001. A timer that keeps coming back sooner holds it for the full 50 ms at
    // most, and the action follows either way.
    if (reactionMs > 0)
        handOff.RunUntil(
            [this] { return TheDesktop().Timers().NextDeadline() > TheClock().NowMs() + reactionMs; }, reactionMs);
    // The observers hear of the action before it is tried, so it is announced ahead of its effects
    // and also when it fails.
    return handOff.Run([&] {
        TheDesktop().Notify([&](DesktopObserver& observer) { observer.ScriptAction(description); });
        return action();
    });
}

bool ScriptedUser::Click(const ControlName& control)
{
    return Act("click " + control.Describe(), [&] {
        Window* target = Find(control);
        return target ? Posted(DesktopInput::Click(*target)) : Outcome::Failed;
    });
}

bool ScriptedUser::Click(WeakWindowRef<> window, const ControlName& control)
{
    return Act("click " + control.Describe(), [&] {
        // The reference is checked here rather than before Act, because timers run during the
        // reaction time may have destroyed the window.
        Window* target = window ? FindIn(window.Get(), control) : nullptr;
        return target ? Posted(DesktopInput::Click(*target)) : Outcome::Failed;
    });
}

bool ScriptedUser::Type(const ControlName& edit, const std::string& text)
{
    return Act("type " + edit.Describe() + " \"" + text + "\"", [&] {
        // The cast gives null both for a missing control and for one that is not an edit field, so
        // either fails the action.
        auto* field = dynamic_cast<EditControl*>(Find(edit));
        return field ? Posted(DesktopInput::TypeText(*field, text)) : Outcome::Failed;
    });
}

bool ScriptedUser::Paste(const ControlName& edit, const std::string& text)
{
    return Act("paste " + edit.Describe() + " \"" + text + "\"", [&] {
        auto* field = dynamic_cast<EditControl*>(Find(edit));
        return field ? Posted(DesktopInput::Paste(*field, text, true)) : Outcome::Failed;
    });
}

bool ScriptedUser::Leave(const ControlName& control)
{
    return Act("leave " + control.Describe(), [&] {
        Window* target = Find(control);
        return target ? Posted(DesktopInput::Leave(*target)) : Outcome::Failed;
    });
}

bool ScriptedUser::Select(const ControlName& list, const std::string& item)
{
    return Act("select " + list.Describe() + " \"" + item + "\"", [&] {
        auto* box = dynamic_cast<ComboBoxControl*>(Find(list));
        if (!box)
            return Outcome::Failed;
        int index = box->FindStringExact(-1, item);
        return index == ComboBoxControl::kError ? Outcome::Failed : Posted(DesktopInput::SelectItem(*box, index));
    });
}

bool ScriptedUser::Answer(const std::string& buttonText)
{
    return Act("answer \"" + buttonText + "\"", [&] {
        // Searches the active window only, without the fallback of Find, so an answer cannot land
        // on a button of the modal dialog behind a popup.
        Window* target = FindIn(TheDesktop().ActiveWindow(), ControlName(buttonText));
        return target ? Posted(DesktopInput::Click(*target)) : Outcome::Failed;
    });
}

bool ScriptedUser::PressEnter()
{
    return Act("press Enter", [] {
        // Enter goes to the visible page when there is one, otherwise to the active window, which
        // must then be a dialog.
        Window* target = TargetWindow();
        return target && target->IsDialog() ? Posted(DesktopInput::PressEnter(*static_cast<Dialog*>(target)))
                                            : Outcome::Failed;
    });
}

bool ScriptedUser::PressEscape()
{
    return Act("press Escape", [] {
        Window* target = TargetWindow();
        return target && target->IsDialog() ? Posted(DesktopInput::PressEscape(*static_cast<Dialog*>(target)))
                                            : Outcome::Failed;
    });
}

bool ScriptedUser::Press(Key key)
{
    return Act(std::string("press ") + NameOfKey(key), [key] {
        Window* active = TheDesktop().ActiveWindow();
        return active ? Posted(DesktopInput::PressKey(*active, key)) : Outcome::Failed;
    });
}

bool ScriptedUser::CloseActiveWindow()
{
    return Act("close", [] {
        Window* active = TheDesktop().ActiveWindow();
        return active ? Posted(DesktopInput::SystemCommand(*active, kCloseCommand)) : Outcome::Failed;
    });
}

bool ScriptedUser::ChooseSystemMenu(int command)
{
    return Act("system menu " + std::to_string(command), [&] {
        Window* active = TheDesktop().ActiveWindow();
        if (!active || !active->IsDialog())
            return Outcome::Failed;
        // Only a command listed in the dialog's system menu is posted, and 0 is refused even if an
        // item carries it.
        for (const MenuItem& item : static_cast<Dialog*>(active)->SystemMenuItems())
            if (item.id == command && command != 0)
                return Posted(DesktopInput::SystemCommand(*active, command));
        return Outcome::Failed;
    });
}

bool ScriptedUser::AnswerFile(const std::string& path)
{
    return Act("file \"" + path + "\"", [&] {
        FileDialog* dialog = TheDesktop().OpenFileDialog();
        return dialog ? Posted(DesktopInput::AnswerFileDialog(*dialog, kIdOk, path, 0)) : Outcome::Failed;
    });
}

bool ScriptedUser::CancelFile()
{
    return Act("file cancel", [] {
        FileDialog* dialog = TheDesktop().OpenFileDialog();
        return dialog ? Posted(DesktopInput::AnswerFileDialog(*dialog, kIdCancel, {}, 0)) : Outcome::Failed;
    });
}

bool ScriptedUser::FailFile(int error)
{
    return Act("file fail " + std::to_string(error), [&] {
        FileDialog* dialog = TheDesktop().OpenFileDialog();
        // Failure is reported as result 0 with the error code, where the two calls above give
        // kIdOk with a path or kIdCancel.
        return dialog ? Posted(DesktopInput::AnswerFileDialog(*dialog, 0, {}, error)) : Outcome::Failed;
    });
}

bool ScriptedUser::Wait(int64_t ms)
{
    // Only announces the wait. Act is not used, since its reaction time would come on top:
    // Wait(200) lets 200 ms pass, not up to 250.
    handOff.Run([&] {
        TheDesktop().Notify([&](DesktopObserver& observer) { observer.ScriptAction("wait " + std::to_string(ms) + " ms"); });
        return Outcome::Done;
    });
    return handOff.LetTimePass(ms);
}

bool ScriptedUser::WaitUntil(const std::function<bool()>& condition, int64_t timeoutMs)
{
    return handOff.RunUntil(condition, timeoutMs);
}

bool ScriptedUser::WaitUnlessBoxed(const std::function<bool()>& condition, int64_t timeoutMs)
{
    bool boxed = false;
    bool ended = WaitUntil(
        [&] {
            // The condition is asked before the box is looked for, so a box that is itself awaited
            // counts as success.
            if (condition())
                return true;
            boxed = OpenMessageBox() != nullptr;
            return boxed;
        },
        timeoutMs);
    // RunUntil also reports true when a box cut the wait short, so `boxed` tells the two apart.
    // Waiting for "Saved", a box reading "Saved to disk" gives true, while "Disk full" ends the
    // wait at once with false.
    return ended && !boxed;
}

bool ScriptedUser::WaitUntilEnabled(const ControlName& control, int64_t timeoutMs)
{
    return WaitUnlessBoxed(
        [&] {
            Window* target = Find(control);
            return target && target->IsWindowEnabled();
        },
        timeoutMs);
}

bool ScriptedUser::WaitForMessageBox(const std::string& prefix, int64_t timeoutMs)
{
    // MessageText is empty when no box is open, which an empty prefix would match; hence the
    // separate check for a box.
    return WaitUnlessBoxed([&] { return OpenMessageBox() && MessageText().starts_with(prefix); }, timeoutMs);
}

bool ScriptedUser::WaitForWindow(const std::string& caption, int64_t timeoutMs)
{
    // Without an active window the caption reads as empty, so the window itself is checked too.
    return WaitUnlessBoxed([&] { return ActiveCaption() == caption && ActiveWindow(); }, timeoutMs);
}

Window* ScriptedUser::ActiveWindow() const
{
    return TheDesktop().ActiveWindow();
}

std::string ScriptedUser::ActiveCaption() const
{
    Window* active = ActiveWindow();
    return active ? active->GetWindowText() : std::string();
}

// Goes through all visible top-level windows from last to first, so a page is found even when the
// active window has none.
Dialog* ScriptedUser::VisiblePage() const
{
    const std::vector<Window*>& windows = TheDesktop().TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (Dialog* page = (*it)->IsWindowVisible() ? VisibleChildDialog(*it) : nullptr)
            return page;
    return nullptr;
}

Dialog* ScriptedUser::OpenMessageBox() const
{
    return TheDesktop().OpenMessageBox();
}

std::string ScriptedUser::MessageText() const
{
    Dialog* box = OpenMessageBox();
    return box ? box->GetDlgItemText(0xFFFF) : std::string();
}

FileDialog* ScriptedUser::OpenFileDialog() const
{
    return TheDesktop().OpenFileDialog();
}

Window* ScriptedUser::Find(const ControlName& control) const
{
    if (Window* found = FindIn(TheDesktop().ActiveWindow(), control))
        return found;
    // Behind a modeless popup the user can still reach the window of the modal loop.
    Dialog* modal = InnermostModalDialog();
    // When the modal dialog is itself the active window it has just been searched, so it is not
    // searched again.
    return modal && modal != TheDesktop().ActiveWindow() ? FindIn(modal, control) : nullptr;
}

// A missing control and one with no text both give ""; use Find to tell them apart.
std::string ScriptedUser::Text(const ControlName& control) const
{
    Window* target = Find(control);
    return target ? target->GetWindowText() : std::string();
}

bool ScriptedUser::IsEnabled(const ControlName& control) const
{
    Window* target = Find(control);
    return target && target->IsWindowEnabled();
}

bool ScriptedUser::IsVisible(const ControlName& control) const
{
    Window* target = Find(control);
    return target && target->IsWindowVisible();
}

bool ScriptedUser::IsChecked(const ControlName& control) const
{
    auto* button = dynamic_cast<ButtonControl*>(Find(control));
    return button && button->GetCheck() != 0;
}

std::string ScriptedUser::SelectedItem(const ControlName& list) const
{
    auto* box = dynamic_cast<ComboBoxControl*>(Find(list));
    return box ? box->GetLBText(box->GetCurSel()) : std::string();
}

// Passes neither reaction time nor a notice to the observers, so looking leaves no trace in the
// run.
void ScriptedUser::Inspect(const std::function<void()>& look)
{
    handOff.Run([&] {
        look();
        return Outcome::Done;
    });
}

Window* ScriptedUser::TargetWindow()
{
    Window* active = TheDesktop().ActiveWindow();
    Dialog* page = VisibleChildDialog(active);
    return page ? page : active;
}

Window* ScriptedUser::FindIn(Window* window, const ControlName& control)
{
    if (!window)
        return nullptr;
    // The page comes before its window: if both have a control with the same id, the page's one
    // wins, while a button found only on the surrounding window is still reached by the search
    // below.
    if (Dialog* page = VisibleChildDialog(window))
        if (Window* found = SearchControls(page, control))
            return found;
    return SearchControls(window, control);
}
