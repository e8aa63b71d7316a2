/*
 * Drives input, timers and deferred window deletion from one loop that can be nested. Queue, quit
 * flag and deletion list are shared by all depths. The finish test comes before the quit test, so
 * a condition already met returns true even while quitting.
 */
#include "platform/window/EventLoop.h"

#include "platform/os/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/window/Window.h"

#include <algorithm>

void EventLoop::PostInput(std::function<void()> event)
{
    input.push_back(std::move(event));
}

bool EventLoop::RunUntil(const std::function<bool()>& finished)
{
    Desktop& desktop = TheDesktop();
    ++depth;
    bool ended = true;
    while (!finished()) {
        if (quitting) {
            ended = false;
            break;
        }
        DeletePendingWindows();
        if (!input.empty()) {
            // Taken off the queue before it runs: the event may start a nested loop, which would
            // otherwise run it again.
            std::function<void()> event = std::move(input.front());
            input.pop_front();
            event();
            continue;
        }
        int64_t deadline = desktop.Timers().NextDeadline();
        if (deadline <= TheClock().NowMs()) {
            // A timer is due, but input that waits comes first: ask for it without waiting.
            desktop.WaitForInput(deadline);
            // The wait may have queued input or asked to quit; the timer then stays due for a
            // later turn.
            if (input.empty() && !quitting)
                desktop.Timers().FireDue();
            continue;
        }
        desktop.WaitForInput(deadline);
    }
    --depth;
    return ended;
}

void EventLoop::ScheduleDelete(Window* window)
{
    if (std::find(toDelete.begin(), toDelete.end(), window) == toDelete.end())
        toDelete.push_back(window);
}

bool EventLoop::IsScheduledForDelete(const Window* window) const
{
    return std::find(toDelete.begin(), toDelete.end(), window) != toDelete.end();
}

void EventLoop::DeletePendingWindows()
{
    // Windows leave the list before any is deleted, since a destructor may schedule others and
    // change the list during the walk.
    std::vector<Window*> ready;
    std::erase_if(toDelete, [&](Window* window) {
        if (window->IsInHandler())
            return false;
        ready.push_back(window);
        return true;
    });
    for (Window* window : ready)
        delete window;
}

void EventLoop::Reset()
{
    input.clear();
    // Repeats because deleting one batch may schedule more windows.
    while (!toDelete.empty()) {
        std::vector<Window*> all;
        all.swap(toDelete);
        for (Window* window : all)
            delete window;
    }
    quitting = false;
}
