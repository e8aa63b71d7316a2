/*
 * Holds the timers in a flat list keyed by window and id, and fires at most one per FireDue call.
 * While a handler runs, its key sits in `running`, which hides that timer from both NextDeadline
 * and FireDue, even in a nested loop.
 */
#include "platform/window/WindowTimers.h"

#include "platform/os/Clock.h"
#include "platform/window/Window.h"

#include <algorithm>

void WindowTimers::Set(Window* window, int id, int periodMs)
{
    // A period below a millisecond would make the timer due forever.
    int period = std::max(periodMs, 1);
    int64_t due = TheClock().NowMs() + period;
    // Re-arming in place keeps one entry per key and restarts the period from now.
    for (Timer& timer : timers)
        if (timer.window == window && timer.id == id) {
            timer.periodMs = period;
            timer.due = due;
            return;
        }
    timers.push_back({window, id, period, due});
}

bool WindowTimers::Kill(Window* window, int id)
{
    auto it = std::find_if(timers.begin(), timers.end(),
        [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    return true;
}

void WindowTimers::KillAll(Window* window)
{
    std::erase_if(timers, [&](const Timer& timer) { return timer.window == window; });
}

bool WindowTimers::Has(const Window* window, int id) const
{
    return std::any_of(timers.begin(), timers.end(),
        [&](const Timer& timer) { return timer.window == window && timer.id == id; });
}

void WindowTimers::Clear()
{
    timers.clear();
    running.clear();
}

int64_t WindowTimers::NextDeadline() const
{
    int64_t next = kNoDeadline;
    for (const Timer& timer : timers)
        if (!IsRunning(timer))
            next = std::min(next, timer.due);
    return next;
}

bool WindowTimers::FireDue()
{
    int64_t now = TheClock().NowMs();
    Timer* earliest = nullptr;
    // The strict comparison lets the timer listed first win when two are due at the same time.
    for (Timer& timer : timers)
        if (timer.due <= now && !IsRunning(timer) && (!earliest || timer.due < earliest->due))
            earliest = &timer;
    if (!earliest)
        return false;
    // Counting from now drops missed periods: with period 100 and due time 1000, a call at 1350
    // fires once and sets 1450.
    earliest->due = now + earliest->periodMs;
    // The key is copied out because the handler may set or kill timers, which can move or remove
    // the entry `earliest` points to.
    Window* window = earliest->window;
    int id = earliest->id;
    running.push_back({window, id});
    window->HandleTimer(id);
    // Looked up afresh, since the handler may have changed `running` through nested firing or
    // emptied it through Clear.
    auto it = std::find_if(running.begin(), running.end(),
        [&](const Running& entry) { return entry.window == window && entry.id == id; });
    if (it != running.end())
        running.erase(it);
    return true;
}

bool WindowTimers::IsRunning(const Timer& timer) const
{
    return std::any_of(running.begin(), running.end(),
        [&](const Running& entry) { return entry.window == timer.window && entry.id == timer.id; });
}
