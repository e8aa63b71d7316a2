/*
 * Keeps a progress bar's position inside its range and tells observers when the range is set or
 * the position changes.
 */
#include "platform/window/ProgressControl.h"

#include "platform/window/DesktopObserver.h"

#include <algorithm>

void ProgressControl::SetRange(int newLower, int newUpper)
{
    lower = newLower;
    // An upper bound below the lower one is raised to it, because std::clamp requires ordered
    // bounds.
    upper = std::max(newLower, newUpper);
    pos = Clamp(pos);
    NotifyChanged(WindowChange::Progress);
}

int ProgressControl::SetPos(int position)
{
    int previous = pos;
    pos = Clamp(position);
    if (pos != previous)
        NotifyChanged(WindowChange::Progress);
    return previous;
}

int ProgressControl::SetStep(int newStep)
{
    int previous = step;
    step = newStep;
    return previous;
}

int ProgressControl::StepIt()
{
    int previous = pos;
    int next = pos + step;
    // Past the end the bar starts over, as the desktop platform's progress bar does.
    if (next > upper)
        next = lower + (next - upper);
    // With range 0 to 100 and step 10, 95 becomes 5, but 90 stops at 100 first.
    SetPos(next);
    return previous;
}

int ProgressControl::Clamp(int value) const
{
    return std::clamp(value, lower, upper);
}
