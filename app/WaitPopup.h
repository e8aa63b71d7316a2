#pragma once

#include "platform/window/ErrorReporter.h"
#include "platform/window/Dialog.h"

#include <cstdint>
#include <functional>

// What a waiting popup is made from.
struct WaitPopupParams {
    Window* owner;                 // not owned: parent of the popup window, always the frame
    int templateId;                // TemplateId::kWaitingForLine, kConfiguringLine or kWaitingForReboot
    bool showClock;
    std::function<void()> onCancel; // called once when the user cancels; may be empty
};

// A modeless popup shown while a page waits for the router: a running "Time Waiting" clock and
// Cancel, which it reports through onCancel. It belongs to the frame, never disables the
// frame or the page under it, and deletes itself once its window is destroyed; the page that
// opened it keeps a WeakWindowRef to it.
class WaitPopup : public Dialog {
public:
    static constexpr int kClockTimerId = 9999;
    static constexpr int kClockPeriodMs = 1000;

    explicit WaitPopup(const WaitPopupParams& params);

    // Creates the popup window; 0 when it cannot be made. Open it with OpenWindow, which also
    // frees a popup that could not be made.
    int Create();
    // Destroys the popup window if it still exists; calls no callback.
    void Close();

    // The clock text for `elapsedSeconds`: minutes and seconds, at least two digits each.
    static std::string ClockText(int64_t elapsedSeconds);

protected:
    bool OnInitDialog() override;
    // Enter does nothing: only Cancel, Escape or the close box end the wait.
    void OnOK() override {}
    void OnCancel() override;

private:
    void OnTimer(int timerId);

    bool showClock;
    ErrorReporter reporter;
    int templateId;
    std::function<void()> onCancel;
    Window* owner;          // not owned
    int64_t startMs = 0; // TheClock() when the clock started
    bool cancelled = false;
};
