/*
 * Holds the checked and default-look state of buttons and reports it through NotifyChanged only
 * when a value really changes. A click enters at ApplyClick, which toggles a check box or walks
 * RadioGroup to leave one radio button checked. The group is worked out from the parent's child
 * order on each call, so nothing is cached.
 */
#include "platform/window/ButtonControl.h"

#include "platform/window/DesktopObserver.h"

#include <algorithm>

void ButtonControl::SetCheck(int check)
{
    bool checkedNow = check != 0;
    if (checked == checkedNow)
        return;
    checked = checkedNow;
    NotifyChanged(WindowChange::Checked);
}

void ButtonControl::SetDefaultLook(bool look)
{
    if (defaultLook == look)
        return;
    defaultLook = look;
    NotifyChanged(WindowChange::DefaultLook);
}

void ButtonControl::ApplyClick()
{
    if (!HasFlag(ControlFlag::kAutoCheck))
        return;
    if (Kind() == ControlKind::CheckBox) {
        SetCheck(!checked);
    } else if (Kind() == ControlKind::RadioButton) {
        for (ButtonControl* radio : RadioGroup())
            radio->SetCheck(radio == this);
    }
}

std::vector<ButtonControl*> ButtonControl::RadioGroup()
{
    std::vector<ButtonControl*> group;
    Window* parentWindow = GetParent();
    if (!parentWindow)
        return group;
    const std::vector<Window*>& siblings = parentWindow->Children();
    auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return group;
    // A sibling that is not a Control never starts a group.
    auto isGroupStart = [](Window* window) {
        auto* control = dynamic_cast<Control*>(window);
        return control && control->HasFlag(ControlFlag::kGroup);
    };
    // With siblings A (group start), B, C and D (group start), a call on C steps back to A, then
    // collects A, B and C and stops at D.
    auto first = self;
    while (first != siblings.begin() && !isGroupStart(*first))
        --first;
    for (auto it = first; it != siblings.end(); ++it) {
        if (it != first && isGroupStart(*it))
            break;
        auto* button = dynamic_cast<ButtonControl*>(*it);
        if (button && button->Kind() == ControlKind::RadioButton)
            group.push_back(button);
    }
    return group;
}

void ButtonControl::ApplyTemplate(const ControlTemplate& row)
{
    Control::ApplyTemplate(row);
    defaultLook = IsPushButton() && HasFlag(ControlFlag::kDefault);
}
