/*
 * Implements the real clock on the system's monotonic time and keeps the program-wide pointer to
 * the clock in use.
 */
#include "platform/os/Clock.h"

#include <cerrno>
#include <ctime>

int64_t RealClock::NowMs() const
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void RealClock::SleepMs(int64_t ms)
{
    if (ms <= 0)
        return;
    timespec ts { time_t(ms / 1000), long((ms % 1000) * 1000000) };
    // A signal cuts nanosleep short and leaves the remaining time in ts, so only the rest is
    // slept.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

namespace {
RealClock realClock;
Clock* currentClock = &realClock; // not owned
}

Clock& TheClock()
{
    return *currentClock;
}

Clock* SetTheClock(Clock* clock)
{
    // The real clock is reported as nullptr, which restores it when passed back in.
    Clock* previous = currentClock == &realClock ? nullptr : currentClock;
    currentClock = clock ? clock : &realClock;
    return previous;
}
