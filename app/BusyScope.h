#pragma once

#include "platform/window/WaitCursor.h"

// The frame's busy animation and the wait cursor for the lifetime of the object; the idle
// animation again when it ends, also on an early return. For work inside one handler; work
// spread over timer ticks switches with WizardPage::ShowBusy and ShowIdle.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    WaitCursor cursor;
};
