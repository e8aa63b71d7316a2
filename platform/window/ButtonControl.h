#pragma once

#include "platform/window/Control.h"

// Push buttons, check boxes and radio buttons. Checked state for the latter two; the default
// push button look for push buttons (which button looks like the default is kept apart from the
// dialog's default id, as it follows the focus among push buttons).
class ButtonControl : public Control {
public:
    using Control::Control;

    bool IsPushButton() const { return Kind() == ControlKind::PushButton; }

    // 0 unchecked, 1 checked.
    int GetCheck() const { return checked ? 1 : 0; }
    void SetCheck(int check);

    bool HasDefaultLook() const { return defaultLook; }
    void SetDefaultLook(bool look);

    // What a user's click does to the button's own state before the parent hears of it: an auto
    // check box toggles, an auto radio button checks itself and unchecks its group.
    void ApplyClick();

    // The radio buttons of this button's group, in order (group = from a control flagged as a
    // group start up to the next one, among its siblings).
    std::vector<ButtonControl*> RadioGroup();

    bool TakesFocusOnClick() const override { return true; }

protected:
    void ApplyTemplate(const ControlTemplate& row) override;

private:
    bool checked = false;
    bool defaultLook = false;
};
