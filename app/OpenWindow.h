#pragma once

#include "platform/window/Desktop.h"
#include "platform/window/WeakWindowRef.h"

#include <memory>

// Opens a modeless window that deletes itself once destroyed (a page or a popup), handed over
// just made: creates its window and gives back a weak reference to it, which turns null when the
// window goes. A window that could not be created is deleted here, unless it was made and ended
// while it started (it then deletes itself), so a caller never frees one. A null `window` opens
// nothing.
//     waitingPopup = OpenWindow(std::make_unique<WaitPopup>(params));
template <class W>
WeakWindowRef<W> OpenWindow(std::unique_ptr<W> window)
{
    if (!window)
        return {};
    if (window->Create())
        return WeakWindowRef<W>(window.release());
    if (TheDesktop().Loop().IsScheduledForDelete(window.get()))
        window.release();
    return {};
}
