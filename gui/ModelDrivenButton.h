#pragma once

// A check box or radio button whose checked state only the window model sets: a click does not
// toggle it in Qt, it only reaches the model, which applies the click and tells the mirror.
template <class QtButton>
class ModelDrivenButton : public QtButton {
public:
    using QtButton::QtButton;

protected:
    void nextCheckState() override {}
};
