#pragma once

#include <atomic>

// The cancel of a running wait: raised by a waiting popup's Cancel, cleared when a wait starts,
// and looked at by the waits at their next tick. Atomic, so that a signal handler or another
// thread may raise it while a job ticks.
class AbortFlag {
public:
    void Raise() { raised = true; }
    void Clear() { raised = false; }
    bool IsRaised() const { return raised; }

private:
    std::atomic<bool> raised {false};
};
