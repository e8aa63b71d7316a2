#pragma once

#include <cstdint>

// Everything that waits asks the clock: serial read time-outs, window timers, the popup clock,
// detection windows and Sleep. The program runs on the real clock; tests run on a virtual one,
// where a wait of a minute costs no time and gives the same result every run.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic milliseconds since an arbitrary start.
    virtual int64_t NowMs() const = 0;

    // Lets `ms` milliseconds pass: the real clock sleeps, the virtual clock moves on.
    virtual void SleepMs(int64_t ms) = 0;

    // True for a clock that only moves when told to.
    virtual bool IsVirtual() const = 0;
};

class RealClock : public Clock {
public:
    int64_t NowMs() const override;
    void SleepMs(int64_t ms) override;
    bool IsVirtual() const override { return false; }
};

class VirtualClock : public Clock {
public:
    int64_t NowMs() const override { return now; }
    void SleepMs(int64_t ms) override { Advance(ms); }
    bool IsVirtual() const override { return true; }

    void Advance(int64_t ms)
    {
        if (ms > 0)
            now += ms;
    }
    void AdvanceTo(int64_t when)
    {
        if (when > now)
            now = when;
    }

private:
    int64_t now = 1000000;
};

// The program-wide clock: the real one unless a test installs its own.
Clock& TheClock();
// Installs `clock` (not owned; nullptr restores the real clock). Returns the previous one.
Clock* SetTheClock(Clock* clock);

// Sets a clock for the lifetime of a scope, for tests.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous(SetTheClock(&clock)) {}
    ~ScopedClock() { SetTheClock(previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous; // not owned
};
