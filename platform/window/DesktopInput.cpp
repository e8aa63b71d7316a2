#include "platform/window/DesktopInput.h"

#include "platform/window/ButtonControl.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/window/Desktop.h"
#include "platform/window/Dialog.h"
#include "platform/window/EditControl.h"
#include "platform/window/FileDialog.h"
#include "platform/window/WeakWindowRef.h"

#include <string>

namespace {
// Queues `event` for `target`, which must take input now and again when the event runs.
template <class T, class Event>
bool Post(T& target, Event event)
{
    if (!target.AcceptsInput())
        return false;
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
    WeakWindowRef<T> ref(&window);
    window.SetFocus();
    return ref.Get() && window.AcceptsInput();
}

void Press(ButtonControl& button)
{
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
        if (!TakeFocus(target) || target.SetCurSel(index) == ComboBoxControl::kError)
            return;
        target.NotifyParent(Notification::SelectionChanged);
    });
}

bool DesktopInput::PressEnter(Dialog& dialog)
{
    auto pressed = [](Dialog& target) -> ButtonControl* {
        auto* focused = dynamic_cast<ButtonControl*>(TheDesktop().GetFocus());
        if (focused && focused->IsPushButton() && focused->GetParentDialog() == &target && focused->AcceptsInput())
            return focused;
        ButtonControl* button = target.GetButton(target.GetDefID());
        return button && button->AcceptsInput() ? button : nullptr;
    };
    if (!pressed(dialog))
        return false;
    return Post(dialog, [pressed](Dialog& target) {
        if (ButtonControl* button = pressed(target))
            Press(*button);
    });
}

bool DesktopInput::PressEscape(Dialog& dialog)
{
    auto acts = [](Dialog& target) {
        int escapeId = target.GetEscapeId();
        Window* button = escapeId ? target.GetDlgItem(escapeId) : nullptr;
        return escapeId != 0 && (!button || button->AcceptsInput());
    };
    if (!acts(dialog))
        return false;
    return Post(dialog, [acts](Dialog& target) {
        if (acts(target))
            target.Dispatch(Notification::Clicked, target.GetEscapeId());
    });
}

bool DesktopInput::SystemCommand(Window& topLevel, int command)
{
    return Post(topLevel, [command](Window& target) { target.HandleSystemCommand(command); });
}

bool DesktopInput::AnswerFileDialog(FileDialog& dialog, int result, const std::string& path, int error)
{
    return dialog.Complete(result, path, error);
}
