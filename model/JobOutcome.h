#pragma once

// What one tick of a router job came to: still running (with the delay it wants before the next
// tick), done, or failed with its reason. A failure's system error stays the last error, which
// the caller words as it always has.
struct JobOutcome {
    enum class State { Running, Done, Failed };
    enum class Reason {
        None,
        Aborted,      // the abort flag was raised
        LimitReached, // more ticks than the caller allowed
        RouterFailed, // an exchange with the router failed
    };

    State state = State::Done;
    int delayMs = 0; // the wait the job asks for before the caller's next tick (0: none)
    Reason reason = Reason::None;

    static JobOutcome Running(int delayMs = 0) { return {State::Running, delayMs, Reason::None}; }
    static JobOutcome Done() { return {State::Done, 0, Reason::None}; }
    static JobOutcome Failed(Reason reason) { return {State::Failed, 0, reason}; }

    bool IsRunning() const { return state == State::Running; }
    bool IsDone() const { return state == State::Done; }
    bool IsFailed() const { return state == State::Failed; }
};
