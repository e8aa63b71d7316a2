#pragma once

#include "platform/window/Control.h"

// A progress bar: range, step and position (kept inside the range).
class ProgressControl : public Control {
public:
    ProgressControl() : Control(ControlKind::ProgressBar) {}
    using Control::Control;

    void SetRange(int lower, int upper);
    int GetLower() const { return lower; }
    int GetUpper() const { return upper; }
    // Returns the previous position.
    int SetPos(int position);
    int GetPos() const { return pos; }
    // Returns the previous step.
    int SetStep(int newStep);
    int GetStep() const { return step; }
    // Advances by the step, wrapping to the lower bound past the upper one; returns the previous
    // position.
    int StepIt();

private:
    int Clamp(int value) const;

    int lower = 0;
    int upper = 100;
    int step = 10;
    int pos = 0;
};
