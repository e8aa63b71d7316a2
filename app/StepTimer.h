#pragma once

#include <functional>

class Window;

// A page's step machine on one window timer: each tick runs one step, as a rule under the wait
// cursor, and arms the next tick only when the step asks for one, so steps never overlap and the
// window repaints and answers the user between them. The page hands its timer notifications to
// OnTimer.
class StepTimer {
public:
    // What a step returns: the period of the next tick, or kStop to leave the timer off.
    using Step = std::function<int()>;
    static constexpr int kNextTickMs = 1;
    static constexpr int kStop = -1;

    enum class Arming {
        // Killed before the step, armed after it with the period the step returns.
        AfterStep,
        // Armed with kNextTickMs before the step works (the period it returns is not used), so that a step longer than the period
        // (a piece of a transfer on a slow line) finds the next tick due on return: the loop takes
        // waiting input and paints, then goes on without waiting for the timer. A running timer
        // is never due, not even in a message box's loop within the step.
        BeforeStep,
    };

    struct Options {
        Arming arming = Arming::AfterStep;
        // Whether a tick of another timer of the window is passed over; a page with no other
        // timer may take every tick as its own.
        bool checksTimerId = true;
        // Whether the coming step leaves the normal cursor: a wait that keeps the window usable,
        // or a step with nothing to wait for.
        // Empty: every step shows the wait cursor.
        std::function<bool()> keepsCursor = nullptr;
    };

    StepTimer(Window& window, int timerId, Step step, Options options);

    // Arms the first tick.
    void Start(int periodMs);
    // No further tick; a step running now still finishes.
    void Stop();
    // The window's timer notification.
    void OnTimer(int timerId);

private:
    int RunStep();

    Window& window; // not owned: the page whose member this is
    int timerId;
    Step step;
    Options options;
};
