#pragma once

#include "link/ProgressSink.h"

#include <cstdint>
#include <string>

class Clock;
class ErrorStream;

// A job's progress on standard error, only once the job has run for a second: on a terminal
// one bar redrawn in place (`registers read 12/44 [=====>     ]`), else plain lines, one when a
// phase begins and then at most one every five seconds, each after the port's prefix; nothing
// at all when quiet. The phases count (registers, rows), send bytes (with rate and time left)
// or wait (a clock).
class TerminalProgress : public ProgressSink {
public:
    enum class Style { Bar, Lines, Quiet };
    enum class Kind { Count, Bytes, Clock };
    static constexpr int64_t kSilentStartMs = 1000;
    static constexpr int64_t kLineEveryMs = 5000;
    static constexpr int64_t kRateAfterMs = 1000;
    static constexpr int kBarWidth = 20;

    // `stream` and `clock` are not owned; `prefix` starts every plain line ("" or "PORT: ").
    TerminalProgress(ErrorStream& stream, Style style, std::string prefix, const Clock& clock);

    // A phase begins. For Bytes, each step of the position stands for `unitBytes` of
    // `totalBytes`.
    void Begin(Kind kind, std::string label, int unitBytes = 0, int64_t totalBytes = 0);
    // A Clock phase of a known length: its time shows as "0:07 of 1:00".
    void BeginClock(std::string label, int64_t lengthMs);
    // Shows the phase as it stands now: a clock's time moves.
    void Update();
    // The job is over: the bar is cleared.
    void Finish();

    void SetRange(int lower, int upper) override;
    void SetStep(int) override {}
    void SetPos(int position) override;
    void Enable(bool) override {}

private:
    void Start(Kind kind, std::string label, int unitBytes, int64_t totalBytes, int64_t lengthMs);
    std::string Text(bool withBar) const;
    std::string BarOf(double done) const;

    ErrorStream& stream; // not owned: the run's
    Style style;
    std::string prefix;
    const Clock& clock; // not owned
    int64_t jobStartMs;
    Kind kind = Kind::Clock;
    std::string label;
    int64_t phaseStartMs = 0;
    int unitBytes = 0;
    int64_t totalBytes = 0;
    int64_t clockLengthMs = 0; // 0: a clock without an end
    int lower = 0;
    int upper = 0;
    int position = 0;
    bool lineShown = false; // a line of this phase was written
    int64_t lastLineMs = 0;
    std::string lastBar;
};
