#pragma once

#include <cstdint>
#include <vector>

class Window;

// The window timers of the desktop, on TheClock(). A timer is (window, id): setting it again
// replaces it. A timer whose handler is running is never due, so a handler that runs a nested
// loop is not entered again.
class WindowTimers {
public:
    static constexpr int64_t kNoDeadline = INT64_MAX;

    void Set(Window* window, int id, int periodMs);
    bool Kill(Window* window, int id);
    void KillAll(Window* window);
    bool Has(const Window* window, int id) const;
    void Clear();

    // The due time of the earliest timer that may fire, or kNoDeadline.
    int64_t NextDeadline() const;
    // Fires the earliest due timer (if any): re-arms it one period from now and calls its
    // window's handler. Returns false when none was due.
    bool FireDue();

private:
    struct Timer {
        Window* window; // not owned
        int id;
        int periodMs;
        int64_t due;
    };
    struct Running {
        const Window* window; // not owned
        int id;
    };
    bool IsRunning(const Timer& timer) const;

    std::vector<Timer> timers;
    std::vector<Running> running;
};
