/*
 * Keeps a button's checked state and default look, reporting a change only when the value differs,
 * and turns a click on an auto button into a toggle or a choice within its group.
 */
#include "platform/window/ButtonControl.h"

#include "platform/window/DesktopObserver.h"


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
        // Runs in group order, so when a later radio was checked, both are checked for a moment;
        // clicking the one already checked reports nothing.
        for (ButtonControl* radio : RadioGroup())
            radio->SetCheck(radio == this);
    }
}

std::vector<ButtonControl*> ButtonControl::RadioGroup()
{
    std::vector<ButtonControl*> radios;
    for (Control* control : Group())
        if (auto* button = dynamic_cast<ButtonControl*>(control); button && button->Kind() == ControlKind::RadioButton)
            radios.push_back(button);
    return radios;
}

void ButtonControl::ApplyTemplate(const ControlTemplate& row)
{
    Control::ApplyTemplate(row);
    defaultLook = IsPushButton() && HasFlag(ControlFlag::kDefault);
}
