/*
 * Passes one turn back and forth between two threads, guarded by a single mutex and condition
 * variable. A script call files one request, gives the turn away and sleeps in SubmitAndWait; the
 * program's thread picks the request up in ProgramIdle and answers through GiveTurnToScript. A
 * request stays pending when ProgramIdle has to return so that the program can run first, and the
 * next ProgramIdle call starts with it. Once ProgramEnded has run, script calls no longer wait for
 * the program.
 */
#include "platform/headless/ScriptedUserHandOff.h"

#include "platform/os/Clock.h"
#include "platform/window/Desktop.h"

#include <algorithm>

int64_t ScriptedUserHandOff::ProgramIdle(int64_t deadlineMs)
{
    std::unique_lock lock(mutex);
    // A request found here was taken up by an earlier call that returned to let the program run.
    // After Quit, loops still unwinding get the current time, so none of them waits.
    switch (request) {
    case Request::Quit:
        return TheClock().NowMs();
    case Request::Action:
        // The input the script queued has been handled: the program waits again.
        awaitingIdle = false;
        GiveTurnToScript(true);
        break;
    case Request::Time:
        if (!TimeRequestDone(lock, deadlineMs))
            return std::min(deadlineMs, timeTarget);
        break;
    case Request::None:
        // No request is being answered, so the stored result stays as it is.
        GiveTurnToScript(lastResult);
        break;
    }

    // The script has its turn; run what it asks for until it lets the program go on.
    for (;;) {
        changed.wait(lock, [this] { return turn == Turn::Program; });
        switch (request) {
        case Request::Quit:
            TheDesktop().Loop().Quit();
            return TheClock().NowMs();
        case Request::Time:
            // Checked before the program runs again, so a condition that already holds costs no
            // time.
            if (ConditionHolds(lock)) {
                GiveTurnToScript(true);
                continue;
            }
            // The program runs at least once more, so that timers due now fire even for 0 ms.
            return std::min(deadlineMs, timeTarget);
        case Request::Action: {
            // std::mutex is not recursive, and the action may call back into this object, for
            // instance HasEnded.
            lock.unlock();
            Outcome outcome = action();
            lock.lock();
            if (outcome == Outcome::InputPosted) {
                // The request stays Action, so the next idle reports success; returning the
                // current time keeps the backend from waiting first.
                awaitingIdle = true;
                return TheClock().NowMs();
            }
            GiveTurnToScript(outcome == Outcome::Done);
            continue;
        }
        case Request::None:
            continue;
        }
    }
}

bool ScriptedUserHandOff::ConditionHolds(std::unique_lock<std::mutex>& lock)
{
    if (!condition)
        return false;
    // The script's thread waits for its turn meanwhile; the condition reads the program's model.
    lock.unlock();
    bool holds = condition();
    lock.lock();
    return holds;
}

bool ScriptedUserHandOff::TimeRequestDone(std::unique_lock<std::mutex>& lock, int64_t deadlineMs)
{
    bool holds = ConditionHolds(lock);
    // What falls due at the very end of the time still happens within it.
    int64_t now = TheClock().NowMs();
    // With now and timeTarget both 1000, a timer due at 1000 keeps the request open, while a next
    // timer at 1200 ends it.
    bool over = now > timeTarget || (now == timeTarget && deadlineMs > now);
    if (!holds && !over)
        return false;
    // A plain wait succeeds by running out; a wait with a condition then fails.
    GiveTurnToScript(holds || !condition);
    return true;
}

void ScriptedUserHandOff::ProgramEnded()
{
    std::lock_guard lock(mutex);
    ended = true;
    // Input already queued may be what ended the program, so it counts as success; an unfinished
    // wait does not.
    if (request != Request::None)
        lastResult = request == Request::Quit || (request == Request::Action && awaitingIdle);
    request = Request::None;
    awaitingIdle = false;
    turn = Turn::Script;
    changed.notify_all();
}

void ScriptedUserHandOff::WaitForTurn()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return turn == Turn::Script || ended; });
}

bool ScriptedUserHandOff::Run(const std::function<Outcome()>& newAction)
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return turn == Turn::Script || ended; });
    if (ended) {
        lock.unlock();
        return newAction() == Outcome::Done;
    }
    request = Request::Action;
    action = newAction;
    return SubmitAndWait(lock);
}

bool ScriptedUserHandOff::LetTimePass(int64_t ms)
{
    return RunUntil(nullptr, ms);
}

bool ScriptedUserHandOff::RunUntil(const std::function<bool()>& newCondition, int64_t timeoutMs)
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return turn == Turn::Script || ended; });
    if (ended) {
        lock.unlock();
        return newCondition && newCondition();
    }
    request = Request::Time;
    condition = newCondition;
    timeTarget = TheClock().NowMs() + std::max<int64_t>(timeoutMs, 0);
    return SubmitAndWait(lock);
}

void ScriptedUserHandOff::Quit()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return turn == Turn::Script || ended; });
    if (ended)
        return;
    request = Request::Quit;
    turn = Turn::Program;
    changed.notify_all();
    // Waits for the end itself, because ProgramIdle never hands the turn back for Quit.
    changed.wait(lock, [this] { return ended; });
}

bool ScriptedUserHandOff::HasEnded() const
{
    std::lock_guard lock(mutex);
    return ended;
}

void ScriptedUserHandOff::GiveTurnToScript(bool result)
{
    lastResult = result;
    request = Request::None;
    action = nullptr;
    condition = nullptr;
    turn = Turn::Script;
    changed.notify_all();
}

bool ScriptedUserHandOff::SubmitAndWait(std::unique_lock<std::mutex>& lock)
{
    turn = Turn::Program;
    changed.notify_all();
    changed.wait(lock, [this] { return turn == Turn::Script || ended; });
    return lastResult;
}
