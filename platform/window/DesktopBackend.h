#pragma once

#include "platform/window/DesktopObserver.h"

#include <cstdint>

// Shows the window model to a user (the Qt desktop) or to a script (the headless desktop). It
// hears every notification an observer does, and the model's loop asks it to wait when the
// program has nothing to do. Input it receives goes back through DesktopInput.
class DesktopBackend : public DesktopObserver {
public:
    // Blocks until input may have arrived (DesktopInput posted something) or TheClock() reaches
    // `deadlineMs` (WindowTimers::kNoDeadline: no timer pending). Returns at once when the
    // deadline has passed, after taking any input that is waiting. Costs no CPU while waiting.
    virtual void WaitForInput(int64_t deadlineMs) = 0;

    // Whether ProgramLauncher really starts programs on this desktop.
    virtual bool StartsPrograms() const = 0;
};
