#pragma once

#include <deque>
#include <functional>
#include <vector>

class Window;

// The program's message loop, run nested by every modal dialog. Each turn it deletes the
// self-deleting windows whose handlers have all returned, then runs one queued input event,
// else one due timer, else asks the desktop backend to wait for input (up to the next timer).
// Input comes first, so a step machine re-armed every millisecond never starves a click.
class EventLoop {
public:
    // Queues an input event (a click, typed text, an answer); events run in order.
    void PostInput(std::function<void()> event);
    bool HasInput() const { return !input.empty(); }

    // Runs until `finished()` holds; returns false when the loop ended because the program is
    // shutting down.
    bool RunUntil(const std::function<bool()>& finished);
    int Depth() const { return depth; }

    // Makes every running loop return, and every later one return at once.
    void Quit() { quitting = true; }
    bool IsQuitting() const { return quitting; }

    // A destroyed self-deleting window, deleted once none of its handlers runs.
    void ScheduleDelete(Window* window);
    bool IsScheduledForDelete(const Window* window) const;
    // Deletes the scheduled windows whose handlers have all returned; the others stay pending.
    void DeletePendingWindows();

    // Back to a fresh loop (a new desktop): drops input, deletes what is scheduled, clears quit.
    void Reset();

private:
    std::deque<std::function<void()>> input;
    std::vector<Window*> toDelete; // owned: destroyed windows waiting to be deleted
    bool quitting = false;
    int depth = 0;
};
