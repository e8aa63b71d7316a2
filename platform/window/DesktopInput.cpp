#include "platform/window/DesktopInput.h"

#include "platform/window/ButtonControl.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/window/EditControl.h"
#include "platform/window/FileDialog.h"
#include "platform/window/WeakWindowRef.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Queues `event` for `target`, which must take input now and again when the event runs.
template <class T, class Event>
bool Post(T& target, Event event)
{
    if (!target.AcceptsInput())
        return false;
    // Input that runs earlier may destroy, hide or disable the target. The event is then dropped
    // silently, although the caller was told true.
    WeakWindowRef<T> ref(&target);
    TheDesktop().Loop().PostInput([ref, event] {
        T* window = ref.Get();
        if (window && window->AcceptsInput())
            event(*window);
    });
    return true;
}

// Focus first, as a mouse click gives it; false when the focus change closed the target.
template <class T>
bool TakeFocus(T& window)
{
    // The reference is taken before the focus moves, because a lost-focus handler may destroy the
    // window. It is tested first, so a window that is gone is not touched.
    WeakWindowRef<T> ref(&window);
    window.SetFocus();
    return ref.Get() && window.AcceptsInput();
}

void Press(ButtonControl& button)
{
    // The text is recorded before the dialog hears of the click, since its handler may close the
    // dialog and take the button along. ApplyClick also comes first, so that the handler finds the
    // new check state.
    TheDesktop().SetLastUserCommand({button.GetWindowText(), 0});
    button.ApplyClick();
    button.NotifyParent(Notification::Clicked);
}
}

bool DesktopInput::Click(Window& control)
{
    return Post(control, [](Window& window) {
        if (window.TakesFocusOnClick() && !TakeFocus(window))
            return;
        if (auto* button = dynamic_cast<ButtonControl*>(&window))
            Press(*button);
    });
}

bool DesktopInput::TypeText(EditControl& edit, const std::string& text)
{
    if (edit.IsReadOnly())
        return false;
    return Post(edit, [text](EditControl& field) {
        if (!TakeFocus(field))
            return;
        // Selecting everything makes the typed characters replace the old text. An empty text has
        // no character to do that, hence the backspace.
        field.SetSel(0, field.GetWindowText().size());
        field.TypeChars(text.empty() ? std::string("\b") : text);
    });
}

bool DesktopInput::Paste(EditControl& edit, const std::string& text, bool replaceAll)
{
    if (edit.IsReadOnly())
        return false;
    return Post(edit, [text, replaceAll](EditControl& field) {
        if (!TakeFocus(field))
            return;
        if (replaceAll)
            field.SetSel(0, field.GetWindowText().size());
        field.Paste(text);
    });
}

bool DesktopInput::Focus(Window& window)
{
    return Post(window, [](Window& target) { target.SetFocus(); });
}

bool DesktopInput::Leave(Window& window)
{
    return Post(window, [](Window& target) {
        if (!target.HasFocus())
            return;
        // Starts at the parent, so a dialog that has the focus itself hands it to the dialog
        // above. With none there, no window has the focus afterwards.
        Window* parentWindow = target.GetParent();
        if (Dialog* dialog = parentWindow ? parentWindow->GetParentDialog() : nullptr)
            dialog->SetFocus();
        else
            TheDesktop().SetFocus(nullptr);
    });
}

bool DesktopInput::SelectItem(ComboBoxControl& list, int index)
{
    if (index < 0 || index >= list.GetCount())
        return false;
    return Post(list, [index](ComboBoxControl& target) {
        // The list may have changed since the index was checked, so SetCurSel can still fail here,
        // and then the dialog hears nothing.
        if (!TakeFocus(target) || target.SetCurSel(index) == ComboBoxControl::kError)
            return;
        target.NotifyParent(Notification::SelectionChanged);
    });
}

namespace {
// The button Enter presses in `dialog`: a focused push button of it, else its default button;
// null when that takes no input.
ButtonControl* EnterButton(Dialog& dialog)
{
    auto* focused = dynamic_cast<ButtonControl*>(TheDesktop().GetFocus());
    // A focused button of another dialog does not count: while a page handles Enter, a button of
    // the frame around it is passed over.
    if (focused && focused->IsPushButton() && focused->GetParentDialog() == &dialog && focused->AcceptsInput())
        return focused;
    ButtonControl* button = dialog.GetButton(dialog.GetDefID());
    return button && button->AcceptsInput() ? button : nullptr;
}

// Whether Escape does something in `dialog`: it has an escape id whose button (if any) takes input.
bool EscapeActs(Dialog& dialog)
{
    int escapeId = dialog.GetEscapeId();
    // An escape id without a control still acts. Only a control that is there but takes no input,
    // such as a disabled Cancel, blocks Escape.
    Window* button = escapeId ? dialog.GetDlgItem(escapeId) : nullptr;
    return escapeId != 0 && (!button || button->AcceptsInput());
}

void Escape(Dialog& dialog)
{
    if (!EscapeActs(dialog))
        return;
    if (Window* button = dialog.GetDlgItem(dialog.GetEscapeId()))
        TheDesktop().SetLastUserCommand({button->GetWindowText(), 0});
    // Dispatches the click itself instead of using Press, since there may be no button to press.
    dialog.Dispatch(Notification::Clicked, dialog.GetEscapeId());
}

// The deepest visible page (child dialog) of `window`, or null.
Dialog* VisiblePageOf(Window& window)
{
    for (Window* child : window.Children())
        if (child->IsDialog() && child->IsWindowVisible()) {
            Dialog* deeper = VisiblePageOf(*child);
            return deeper ? deeper : static_cast<Dialog*>(child);
        }
    return nullptr;
}

bool TakesKeyboardFocus(Window* window)
{
    return !window->IsDialog() && window->TakesFocusOnClick() && window->AcceptsInput();
}

bool IsRadio(Window* window)
{
    auto* button = dynamic_cast<ButtonControl*>(window);
    return button && button->Kind() == ControlKind::RadioButton;
}

// The radio button of a group that Tab stops at: the focused one, else the checked one, else the
// first that takes input.
ButtonControl* GroupStop(ButtonControl& radio)
{
    ButtonControl* stop = nullptr;
    for (ButtonControl* member : radio.RadioGroup()) {
        if (!TakesKeyboardFocus(member))
            continue;
        if (member->HasFocus())
            return member;
        if (!stop || (member->GetCheck() && !stop->GetCheck()))
            stop = member;
    }
    return stop;
}

// The controls of `dialog` that Tab visits, in template order.
std::vector<Window*> TabOrder(Dialog& dialog)
{
    std::vector<Window*> order;
    for (Window* child : dialog.Children())
        if (TakesKeyboardFocus(child) && (!IsRadio(child) || GroupStop(*static_cast<ButtonControl*>(child)) == child))
            order.push_back(child);
    return order;
}

// The window after (or before) the focus among `order`, wrapping; the first (or last) when the
// focus is not among them.
Window* Neighbour(const std::vector<Window*>& order, bool forward)
{
    if (order.empty())
        return nullptr;
    auto at = std::find(order.begin(), order.end(), TheDesktop().GetFocus());
    size_t index = 0;
    if (at == order.end())
        index = forward ? 0 : order.size() - 1;
    else if (forward)
        index = (size_t(at - order.begin()) + 1) % order.size();
    else
        index = (size_t(at - order.begin()) + order.size() - 1) % order.size();
    return order[index];
}

// Tab into an edit selects its text, so typing replaces it, as desktops do.
void MoveFocus(Dialog& dialog, bool forward)
{
    Window* next = Neighbour(TabOrder(dialog), forward);
    if (!next || !TakeFocus(*next))
        return;
    if (auto* edit = dynamic_cast<EditControl*>(next))
        edit->SetSel(0, edit->GetWindowText().size());
}

// An arrow key on the focused control: buttons pass the focus around their group, choosing a
// radio button they reach; a drop-down list steps through its items.
void Arrow(Window* focus, bool forward, bool vertical)
{
    if (auto* list = dynamic_cast<ComboBoxControl*>(focus)) {
        int index = list->GetCurSel() + (forward ? 1 : -1);
        if (vertical && index >= 0 && index < list->GetCount() && list->SetCurSel(index) != ComboBoxControl::kError)
            list->NotifyParent(Notification::SelectionChanged);
        return;
    }
    auto* button = dynamic_cast<ButtonControl*>(focus);
    if (!button)
        return;
    std::vector<Window*> members;
    for (Control* member : button->Group())
        if (TakesKeyboardFocus(member))
            members.push_back(member);
    Window* next = Neighbour(members, forward);
    if (!next || next == button || !TakeFocus(*next))
        return;
    if (auto* radio = dynamic_cast<ButtonControl*>(next); IsRadio(radio) && radio->HasFlag(ControlFlag::kAutoCheck))
        Press(*radio);
}

void Space(Window* focus)
{
    if (auto* button = dynamic_cast<ButtonControl*>(focus))
        Press(*button);
    else if (auto* edit = dynamic_cast<EditControl*>(focus); edit && !edit->IsReadOnly())
        edit->TypeChars(" ");
}
}

const char* NameOfKey(Key key)
{
    for (const KeyName& entry : kKeyNames)
        if (entry.key == key)
            return entry.name;
    return "";
}

bool DesktopInput::PressEnter(Dialog& dialog)
{
    // Asked here for the caller's answer and again when the event runs, because the focus or the
    // default button may have changed in between.
    if (!EnterButton(dialog))
        return false;
    return Post(dialog, [](Dialog& target) {
        if (ButtonControl* button = EnterButton(target))
            Press(*button);
    });
}

bool DesktopInput::PressEscape(Dialog& dialog)
{
    if (!EscapeActs(dialog))
        return false;
    return Post(dialog, [](Dialog& target) { Escape(target); });
}

bool DesktopInput::PressKey(Window& topLevel, Key key)
{
    return Post(topLevel, [key](Window& target) {
        // The key goes where the focus is, when the focus is in this window; else to its page.
        Window* focus = TheDesktop().GetFocus();
        if (focus && focus->GetTopLevel() != &target)
            focus = nullptr;
        Dialog* dialog = focus ? focus->GetParentDialog() : nullptr;
        if (!dialog)
            dialog = VisiblePageOf(target);
        if (!dialog && target.IsDialog())
            dialog = static_cast<Dialog*>(&target);
        if (!dialog)
            return;
        switch (key) {
        case Key::Enter:
            if (ButtonControl* button = EnterButton(*dialog))
                Press(*button);
            break;
        case Key::Escape:
            Escape(*dialog);
            break;
        case Key::Tab:
        case Key::ShiftTab:
            MoveFocus(*dialog, key == Key::Tab);
            break;
        case Key::Space:
            Space(focus);
            break;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            Arrow(focus, key == Key::Down || key == Key::Right, key == Key::Up || key == Key::Down);
            break;
        }
    });
}

bool DesktopInput::SystemCommand(Window& topLevel, int command)
{
    return Post(topLevel, [command](Window& target) {
        TheDesktop().SetLastUserCommand({{}, command});
        target.HandleSystemCommand(command);
    });
}

bool DesktopInput::AnswerFileDialog(FileDialog& dialog, int result, const std::string& path, int error)
{
    return dialog.Complete(result, path, error);
}
