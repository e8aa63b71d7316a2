/*
 * Turns window timer ticks into single steps: OnTimer filters the tick, RunStep picks the cursor
 * and does the work, and the step's return value decides whether another tick follows.
 */
#include "app/StepTimer.h"

#include "platform/window/WaitCursor.h"
#include "platform/window/Window.h"

#include <optional>

StepTimer::StepTimer(Window& window, int timerId, Step step, Options options)
    : window(window), timerId(timerId), step(std::move(step)), options(std::move(options))
{
}

void StepTimer::Start(int periodMs)
{
    window.SetTimer(timerId, periodMs);
}

void StepTimer::Stop()
{
    window.KillTimer(timerId);
}

void StepTimer::OnTimer(int firedId)
{
    if (options.checksTimerId && firedId != timerId)
        return;
    if (options.arming == Arming::BeforeStep) {
        window.SetTimer(timerId, kNextTickMs);
        int next = RunStep();
        // The step may have ended the page; its timers died with its window.
        if (!window.IsWindow())
            return;
        if (next == kStop)
            window.KillTimer(timerId);
        return;
    }
    // Killed first, so a message loop inside the step gets no further tick from it. A step
    // returning 50 re-arms with 50 ms; kStop leaves the timer off.
    window.KillTimer(timerId);
    int next = RunStep();
    if (next != kStop && window.IsWindow())
        window.SetTimer(timerId, next);
}

int StepTimer::RunStep()
{
    std::optional<WaitCursor> waitCursor;
    if (!options.keepsCursor || !options.keepsCursor())
        waitCursor.emplace();
    return step();
}
