/*
 * Counts the ticks of a wait and turns each answer of the check into a job outcome.
 */
#include "model/BoundedPoll.h"

#include "model/AbortFlag.h"

void BoundedPoll::Begin()
{
    abort.Clear();
    tickCount = 0;
}

JobOutcome BoundedPoll::Tick(unsigned limit, const std::function<Check()>& check)
{
    ++tickCount;
    if (abort.IsRaised())
        return JobOutcome::Failed(JobOutcome::Reason::Aborted);
    // The current tick is already counted: a limit of 3 allows three checks, and the fourth tick
    // fails.
    if (tickCount > limit)
        return JobOutcome::Failed(JobOutcome::Reason::LimitReached);
    switch (check()) {
    case Check::Answered:
        return JobOutcome::Done();
    case Check::NotYet:
        return JobOutcome::Running();
    case Check::Failed:
        break;
    }
    return JobOutcome::Failed(JobOutcome::Reason::RouterFailed);
}
