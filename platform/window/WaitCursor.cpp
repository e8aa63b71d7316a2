/*
 * Ties one BeginWaitCursor and its EndWaitCursor to an object's lifetime; Restore just repeats the
 * announcement to observers.
 */
#include "platform/window/WaitCursor.h"

#include "platform/window/Desktop.h"

WaitCursor::WaitCursor()
{
    TheDesktop().BeginWaitCursor();
}

WaitCursor::~WaitCursor()
{
    TheDesktop().EndWaitCursor();
}

void WaitCursor::Restore()
{
    TheDesktop().Notify([](DesktopObserver& observer) { observer.WaitCursorChanged(true); });
}
