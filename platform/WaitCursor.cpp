/*
 * Asks the desktop for its wait cursor for as long as an object lives.
 */
#include "platform/WaitCursor.h"

#include "platform/Desktop.h"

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
