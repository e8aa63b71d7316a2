/*
 * Makes controls and ties them to the windows around them. A template row becomes an object of the
 * class for its kind, which has no window until it is created under a parent. From then on the
 * parent link serves both to reach the dialog that hears notifications and to find the siblings
 * that form a group.
 */
#include "platform/window/Control.h"

#include "platform/window/AnimationControl.h"
#include "platform/window/ButtonControl.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/window/Dialog.h"
#include "platform/window/EditControl.h"
#include "platform/window/ProgressControl.h"

#include <algorithm>

bool Control::Create(Window* parentWindow, int controlId, const std::string& initialText, const Rect& place,
    bool initiallyVisible)
{
    // Also refuses a control that already has a window, so a second call changes nothing.
    if (!parentWindow || !parentWindow->IsWindow() || IsWindow())
        return false;
    EnableWindow(!HasFlag(ControlFlag::kDisabled));
    if (const Font* parentFont = parentWindow->GetFont())
        SetFont(*parentFont);
    CreateWindowAs(parentWindow, nullptr, controlId, initialText, place, initiallyVisible);
    return true;
}

void Control::NotifyParent(Notification what)
{
    Window* parentWindow = GetParent();
    // The id sent is this control's own, even when the dialog is further up; with no dialog above,
    // the notification is dropped.
    if (Dialog* dialog = parentWindow ? parentWindow->GetParentDialog() : nullptr)
        dialog->Dispatch(what, GetDlgCtrlID());
}

std::vector<Control*> Control::Group()
{
    std::vector<Control*> group;
    Window* parentWindow = GetParent();
    if (!parentWindow)
        return group;
    const std::vector<Window*>& siblings = parentWindow->Children();
    auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return group;
    auto isGroupStart = [](Window* window) {
        auto* control = dynamic_cast<Control*>(window);
        return control && control->HasFlag(ControlFlag::kGroup);
    };
    auto first = self;
    // Stops at the first sibling when no start is flagged. With starts at 0 and 3 among five
    // controls, control 2 walks back to 0 and gets 0 to 2, while control 3 stays put and gets 3
    // and 4.
    while (first != siblings.begin() && !isGroupStart(*first))
        --first;
    for (auto it = first; it != siblings.end(); ++it) {
        if (it != first && isGroupStart(*it))
            break;
        if (auto* control = dynamic_cast<Control*>(*it))
            group.push_back(control);
    }
    return group;
}

std::unique_ptr<Control> Control::FromTemplate(const ControlTemplate& row)
{
    std::unique_ptr<Control> control;
    switch (row.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        control = std::make_unique<ButtonControl>(row.kind, row.flags);
        break;
    case ControlKind::Edit:
        control = std::make_unique<EditControl>(row.kind, row.flags);
        break;
    case ControlKind::ComboBox:
        control = std::make_unique<ComboBoxControl>(row.kind, row.flags);
        break;
    case ControlKind::ProgressBar:
        control = std::make_unique<ProgressControl>(row.kind, row.flags);
        break;
    case ControlKind::Animation:
        control = std::make_unique<AnimationControl>(row.kind, row.flags);
        break;
    default:
        control = std::make_unique<Control>(row.kind, row.flags);
        break;
    }
    // Called once the object is complete, so that the subclass's override runs; from Control's
    // constructor only the base version would.
    control->ApplyTemplate(row);
    return control;
}

void Control::ApplyTemplate(const ControlTemplate& row)
{
    resourceId = row.resourceId;
}
