// The one wait both the line check and the reboot wait are built on: how a tick ends by the
// limit, by the abort and by what the router answered.
#include "model/AbortFlag.h"
#include "model/BoundedPoll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Check = BoundedPoll::Check;
using Reason = JobOutcome::Reason;

TEST(BoundedPoll, TicksEndByLimitAbortOrAnswer)
{
    struct Case {
        const char* name;
        unsigned limit;
        std::vector<Check> answers; // what the router says, one a tick
        int abortBeforeTick;        // 0: never
        int ticks;                  // ticks until the wait ends
        JobOutcome::State end;
        Reason reason;
        int questions; // how many ticks asked the router
    };
    const Case cases[] = {
        {"answered on the third tick", 5, {Check::NotYet, Check::NotYet, Check::Answered}, 0, 3,
            JobOutcome::State::Done, Reason::None, 3},
        {"limit of 2 runs out on the third tick", 2, {Check::NotYet, Check::NotYet, Check::NotYet}, 0, 3,
            JobOutcome::State::Failed, Reason::LimitReached, 2},
        {"no limit keeps asking", BoundedPoll::kNoLimit, std::vector<Check>(50, Check::NotYet), 0, 50,
            JobOutcome::State::Running, Reason::None, 50},
        {"abort ends the next tick unasked", BoundedPoll::kNoLimit, {Check::NotYet, Check::NotYet}, 2, 2,
            JobOutcome::State::Failed, Reason::Aborted, 1},
        {"a failed question ends the wait", 5, {Check::NotYet, Check::Failed}, 0, 2, JobOutcome::State::Failed,
            Reason::RouterFailed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AbortFlag abort;
        abort.Raise(); // an abort from before the wait is forgotten by Begin
        BoundedPoll poll(abort);
        poll.Begin();
        int questions = 0;
        int ticks = 0;
        JobOutcome outcome = JobOutcome::Running();
        while (outcome.IsRunning() && ticks < int(c.answers.size())) {
            ++ticks;
            if (ticks == c.abortBeforeTick)
                abort.Raise();
            outcome = poll.Tick(c.limit, [&] { return c.answers[size_t(questions++)]; });
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(outcome.state, c.end);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(questions, c.questions);
    }
}

TEST(BoundedPoll, BeginStartsTheCountAgain)
{
    AbortFlag abort;
    BoundedPoll poll(abort);
    auto notYet = [] { return Check::NotYet; };
    poll.Begin();
    EXPECT_TRUE(poll.Tick(1, notYet).IsRunning());
    EXPECT_EQ(poll.Tick(1, notYet).reason, Reason::LimitReached);
    poll.Begin();
    EXPECT_TRUE(poll.Tick(1, notYet).IsRunning());
}

} // namespace
