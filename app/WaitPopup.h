#pragma once

#include "platform/window/ErrorReporter.h"
#include "platform/window/Dialog.h"

#include <cstdint>

// Called when the user cancels a waiting popup, with the popup's callback argument and code 2.
using CancelCallback = void (*)(void* argument, int code);

// What a waiting popup is made from.
struct WaitPopupParams {
    Window* owner;           // not owned: parent of the popup window, always the frame
    int templateId;          // 141, 174 or 191
    bool showClock;
    void* callbackArgument;  // not owned: handed back to the callback; must outlive the popup
    CancelCallback onCancel; // may be null
};

// A modeless popup shown while a page waits for the router: a running "Time Waiting" clock and
// Cancel, which it reports through the callback. It belongs to the frame, never disables the
// frame or the page under it, and deletes itself once its window is destroyed; the page that
// opened it keeps a WeakWindowRef to it.
class WaitPopup : public Dialog {
public:
    static constexpr int kClockTimerId = 9999;
    static constexpr int kClockPeriodMs = 1000;
    static constexpr int kClockId = 1065;

    explicit WaitPopup(const WaitPopupParams& params);

    // Creates the popup window; 0 when it cannot be made (the object is then the caller's to
    // delete).
    int Create();
    // Destroys the popup window if it still exists; calls no callback.
    void Close();

    // The clock text for `elapsedSeconds`: minutes and seconds, at least two digits each.
    static std::string ClockText(int64_t elapsedSeconds);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnTimer(int timerId);

    bool showClock;
    ErrorReporter reporter;
    int templateId;
    CancelCallback onCancel;
    void* callbackArgument; // not owned
    Window* owner;          // not owned
    int64_t startMs = 0; // TheClock() when the clock started
    bool cancelled = false;
};
