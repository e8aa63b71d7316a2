#include "platform/window/Dialog.h"

#include "platform/window/Desktop.h"
#include "platform/os/LastError.h"
#include "platform/window/WeakWindowRef.h"

#include <cerrno>

namespace {
// A template's point size as a logical font height (negative: character height in pixels at
// 96 dots per inch).
int FontHeight(int pointSize)
{
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11,
    // where plain division would give 10.
    return -((pointSize * 96 + 36) / 72);
}
}

// Only remembers its arguments. The window is made by DoModal or Create, so the template and the
// parent must still exist then.
Dialog::Dialog(const DialogTemplate* dialogTemplate, Window* parentWindow)
    : dialogTemplate(dialogTemplate), parentAtConstruction(parentWindow)
{
}

Dialog::~Dialog()
{
    // The controls below are members of this class: their windows must go first.
    DestroyFromDestructor();
}

bool Dialog::IsChildDialog() const
{
    return dialogTemplate && (dialogTemplate->style & DialogStyle::kChild);
}

int Dialog::DoModal()
{
    Desktop& desktop = TheDesktop();
    if (desktop.Loop().IsQuitting() || IsWindow())
        return -1;
    HandlerScope scope(*this);
    modal = true;
    endRequested = false;
    modalResult = -1;
    closingClick = 0;
    if (!CreateFromTemplate(parentAtConstruction)) {
        modal = false;
        return -1;
    }
    if (IsWindow() && !endRequested) {
        ShowWindow(kShow);
        WeakWindowRef<> owner(GetOwner());
        if (owner)
            owner->AddModalDisable();
        desktop.PushModal({this, nullptr});
        desktop.Notify([&](DesktopObserver& observer) { observer.ModalBegin(*this); });
        desktop.Loop().RunUntil([this] { return endRequested || !IsWindow(); });
        desktop.PopModal();
        desktop.Notify([&](DesktopObserver& observer) { observer.ModalEnd(*this); });
        if (owner)
            owner->RemoveModalDisable();
    }
    int result = ModalResult();
    DestroyWindow();
    modal = false;
    // The outermost modal run has no loop left around it to delete the pages that went with it.
    if (desktop.Loop().Depth() == 0)
        desktop.Loop().DeletePendingWindows();
    return result;
}

void Dialog::EndDialog(int result)
{
    closingClick = clickBeingHandled;
    modalResult = result;
    endRequested = true;
    // A modeless dialog has no loop to end, so it is only hidden here and its window remains until
    // it is destroyed.
    if (!modal)
        ShowWindow(kHide);
}

bool Dialog::Create()
{
    if (IsWindow() || TheDesktop().Loop().IsQuitting())
        return false;
    HandlerScope scope(*this);
    modal = false;
    endRequested = false;
    closingClick = 0;
    return CreateFromTemplate(parentAtConstruction);
}

bool Dialog::Create(const DialogTemplate* newTemplate, Window* parentWindow)
{
    dialogTemplate = newTemplate;
    parentAtConstruction = parentWindow;
    return Create();
}

// Refusals come before anything is made and set the last error. False also results when
// OnInitDialog destroyed the window, and this code sets no error for that.
bool Dialog::CreateFromTemplate(Window* parentWindow)
{
    if (!dialogTemplate) {
        SetLastError(ENOENT);
        return false;
    }
    if (TheDesktop().IsTemplateRefused(dialogTemplate->id)) {
        SetLastError(ENOMEM);
        return false;
    }
    bool child = IsChildDialog();
    if (child && (!parentWindow || !parentWindow->IsWindow())) {
        SetLastError(EINVAL);
        return false;
    }
    const DialogTemplate& layout = *dialogTemplate;
    SetFont(Font {layout.fontName ? layout.fontName : "", FontHeight(layout.fontSize), kFontWeightNormal});
    Rect place {layout.x, layout.y, layout.w, layout.h};
    // A dialog opened from a page is owned by the top-level window around it, so DoModal disables
    // that whole window.
    Window* ownerWindow = parentWindow && parentWindow->IsWindow() ? parentWindow->GetTopLevel() : nullptr;
    // Created hidden, so that the controls and the changes OnInitDialog makes are in place before
    // the dialog is shown.
    CreateWindowAs(child ? parentWindow : nullptr, ownerWindow, 0, layout.caption ? layout.caption : "", place,
        false);
    BuildControls();
    if (OnInitDialog() && IsWindow())
        SetInitialFocus();
    if (IsWindow() && (layout.style & DialogStyle::kVisible) && !endRequested)
        ShowWindow(kShow);
    return IsWindow();
}

void Dialog::BuildControls()
{
    // The same object can be created again once its window is gone, so what an earlier build left
    // is dropped first.
    controls.clear();
    systemMenu.clear();
    defaultId = 0;
    escapeId = 0;
    for (const ControlTemplate& row : dialogTemplate->controls) {
        std::unique_ptr<Control> control = Control::FromTemplate(row);
        Rect place {row.x, row.y, row.w, row.h};
        control->Create(this, row.id, row.text ? row.text : "", place, !(row.flags & ControlFlag::kHidden));
        // The first push button flagged as default wins, and later ones are ignored.
        if (row.kind == ControlKind::PushButton && (row.flags & ControlFlag::kDefault) && defaultId == 0)
            defaultId = row.id;
        if (row.id == kIdCancel)
            escapeId = kIdCancel;
        controls.push_back(std::move(control));
    }
}

void Dialog::SetInitialFocus()
{
    // Tests the control's own visible style, because the dialog around it has not been shown yet
    // at this point.
    for (const std::unique_ptr<Control>& control : controls)
        if (control->TakesFocusOnClick() && control->HasVisibleStyle() && control->IsWindowEnabled()) {
            control->SetFocus();
            return;
        }
}

Control* Dialog::GetControl(int controlId) const
{
    // A missing id and a control of another class both give null, here and in the typed getters
    // below.
    return dynamic_cast<Control*>(GetDlgItem(controlId));
}

ButtonControl* Dialog::GetButton(int controlId) const
{
    return dynamic_cast<ButtonControl*>(GetDlgItem(controlId));
}

EditControl* Dialog::GetEdit(int controlId) const
{
    return dynamic_cast<EditControl*>(GetDlgItem(controlId));
}

ComboBoxControl* Dialog::GetComboBox(int controlId) const
{
    return dynamic_cast<ComboBoxControl*>(GetDlgItem(controlId));
}

ProgressControl* Dialog::GetProgress(int controlId) const
{
    return dynamic_cast<ProgressControl*>(GetDlgItem(controlId));
}

AnimationControl* Dialog::GetAnimation(int controlId) const
{
    return dynamic_cast<AnimationControl*>(GetDlgItem(controlId));
}

void Dialog::SetDlgItemText(int controlId, const std::string& itemText)
{
    if (Window* item = GetDlgItem(controlId))
        item->SetWindowText(itemText);
}

std::string Dialog::GetDlgItemText(int controlId) const
{
    Window* item = GetDlgItem(controlId);
    return item ? item->GetWindowText() : std::string();
}

void Dialog::CheckDlgButton(int controlId, int check)
{
    if (ButtonControl* button = GetButton(controlId))
        button->SetCheck(check);
}

int Dialog::IsDlgButtonChecked(int controlId) const
{
    ButtonControl* button = GetButton(controlId);
    return button ? button->GetCheck() : 0;
}

void Dialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // The range includes both ends: for 10 to 12 with 11 checked, buttons 10 and 12 get 0 and 11
    // gets 1. A checkId outside the range clears them all.
    for (Window* child : Children()) {
        int childId = child->GetDlgCtrlID();
        if (childId < firstId || childId > lastId)
            continue;
        if (auto* button = dynamic_cast<ButtonControl*>(child))
            button->SetCheck(childId == checkId);
    }
}

void Dialog::GotoDlgCtrl(Window* control)
{
    if (control)
        control->SetFocus();
}

void Dialog::SetDefID(int buttonId)
{
    defaultId = buttonId;
    UpdateDefaultLook();
}

void Dialog::UpdateDefaultLook()
{
    // A focused push button of this dialog takes over the default look, matching what Enter would
    // press. defaultId itself stays unchanged, so the look returns to that button once the focus
    // moves on. This has to run again whenever the focus or defaultId changes.
    auto* focused = dynamic_cast<ButtonControl*>(TheDesktop().GetFocus());
    bool focusOnOwnPushButton = focused && focused->IsPushButton() && focused->GetParent() == this;
    for (Window* child : Children()) {
        auto* button = dynamic_cast<ButtonControl*>(child);
        if (!button || !button->IsPushButton())
            continue;
        button->SetDefaultLook(focusOnOwnPushButton ? button == focused : button->GetDlgCtrlID() == defaultId);
    }
}

void Dialog::AppendSystemMenuItem(int command, const std::string& itemText)
{
    systemMenu.push_back({command, itemText});
    NotifyChanged(WindowChange::SystemMenu);
}

void Dialog::Dispatch(Notification what, int id)
{
    HandlerScope scope(*this);
    const int outerClick = clickBeingHandled;
    if (what == Notification::Clicked)
        clickBeingHandled = id;
    // Restores the outer click on every way out. If handling click 5 dispatches click 2, the value
    // is 2 inside and 5 again afterwards. Other notifications leave it alone, so a Destroy sent
    // during click 5 still sees 5.
    struct Restore {
        int& value;
        int saved;
        ~Restore() { value = saved; }
    } restore{clickBeingHandled, outerClick};
    // A mapped handler that takes the notification replaces the default, so one mapped for Cancel
    // has to close the dialog itself.
    if (messages.Dispatch(what, id))
        return;
    if (what == Notification::Clicked && id == kIdOk)
        OnOK();
    else if (what == Notification::Clicked && id == kIdCancel)
        OnCancel();
    else if (what == Notification::SystemCommand)
        DefaultSystemCommand(id);
}

void Dialog::MapClicked(int controlId, DialogMessageMap::Handler handler)
{
    messages.Add(Notification::Clicked, controlId, std::move(handler));
}

void Dialog::MapEditChanged(int controlId, DialogMessageMap::Handler handler)
{
    messages.Add(Notification::EditChanged, controlId, std::move(handler));
}

void Dialog::MapEditLostFocus(int controlId, DialogMessageMap::Handler handler)
{
    messages.Add(Notification::EditLostFocus, controlId, std::move(handler));
}

void Dialog::MapSelectionChanged(int controlId, DialogMessageMap::Handler handler)
{
    messages.Add(Notification::SelectionChanged, controlId, std::move(handler));
}

void Dialog::MapTimer(DialogMessageMap::Handler handler)
{
    messages.Add(Notification::Timer, kAnyId, std::move(handler));
}

void Dialog::MapSystemCommand(DialogMessageMap::Handler handler)
{
    messages.Add(Notification::SystemCommand, kAnyId, std::move(handler));
}

void Dialog::MapDestroy(std::function<void()> handler)
{
    messages.Add(Notification::Destroy, kAnyId, [handler = std::move(handler)](int) { handler(); });
}

void Dialog::OnOK()
{
    // A modal dialog ends through EndDialog, so that DoModal returns the id. A modeless one has no
    // caller waiting for a result and is destroyed at once.
    if (modal)
        EndDialog(kIdOk);
    else
        DestroyWindow();
}

void Dialog::OnCancel()
{
    if (modal)
        EndDialog(kIdCancel);
    else
        DestroyWindow();
}

// Goes through Dispatch instead of calling OnCancel, so that a handler mapped for Cancel also runs
// for the close box. Other commands do nothing here.
void Dialog::DefaultSystemCommand(int command)
{
    // The close box closes a dialog as its Cancel would.
    if (command == kCloseCommand)
        Dispatch(Notification::Clicked, kIdCancel);
}

void Dialog::OnWindowDestroying()
{
    // For a modal dialog EndDialog has already recorded the click, and by now the handler has
    // returned, so storing it again would overwrite the record.
    if (!modal)
        closingClick = clickBeingHandled;
    Dispatch(Notification::Destroy, 0);
}
