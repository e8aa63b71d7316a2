#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// The strict hand-off between the program's thread and the script's thread: only one of them
// runs at any time. The script gets its turn only when the program waits for input (the backend's
// WaitForInput calls ProgramIdle), as a person at the keyboard would; its requests then run on
// the program's thread, so the program and its backend see them as ordinary input.
class ScriptedUserHandOff {
public:
    enum class Outcome {
        Failed,      // the target was not there; nothing happened
        Done,        // done without input to the program (an inspection)
        InputPosted, // input was queued: the script's turn comes back when the program waits again
    };

    // Program side, from the backend's WaitForInput: hands the turn to the script when it waits
    // for the program, runs its requests, and returns the time until which the backend may wait
    // for input (at most `deadlineMs`; now when input was queued or the program is to quit).
    int64_t ProgramIdle(int64_t deadlineMs);
    // The program's thread is done; the script keeps its turn from now on.
    void ProgramEnded();

    // Script side. Each call returns once the program waits for input again (or has ended).
    void WaitForTurn();
    // Runs `action` on the program's thread (on this thread once the program has ended).
    // Returns false for Outcome::Failed.
    bool Run(const std::function<Outcome()>& action);
    // Lets `ms` of TheClock() pass while the program runs (a virtual clock jumps from timer to
    // timer). False when the program ended first.
    bool LetTimePass(int64_t ms);
    // Lets the program run until `condition` (checked on the program's thread whenever it waits)
    // holds, at most `timeoutMs`. Returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, int64_t timeoutMs);
    // Makes every loop of the program return, then waits until the program ended.
    void Quit();
    bool HasEnded() const;

private:
    enum class Turn { Program, Script };
    enum class Request { None, Action, Time, Quit };

    void GiveTurnToScript(bool result);
    bool SubmitAndWait(std::unique_lock<std::mutex>& lock);
    bool ConditionHolds(std::unique_lock<std::mutex>& lock);
    // Ends a time request that is over (its condition holds or its time is up and nothing is due
    // at its last moment); `deadlineMs` is the program's next timer.
    bool TimeRequestDone(std::unique_lock<std::mutex>& lock, int64_t deadlineMs);

    mutable std::mutex mutex;
    std::condition_variable changed;
    Turn turn = Turn::Program;
    bool ended = false;
    Request request = Request::None;
    bool awaitingIdle = false; // input was queued for the script; answer at the next idle
    std::function<Outcome()> action;
    std::function<bool()> condition;
    int64_t timeTarget = 0;
    bool lastResult = false;
};
