#pragma once

#include <cstdint>
#include <limits>
#include <string>

// Whatever the simulated router hands its data-mode bytes to: the far end of a data call, or the
// receiver of a firmware download. The router feeds it the bytes the computer sends, collects the
// bytes it answers, and asks when it next has something to say, so that a virtual clock can skip
// straight to that moment. Bytes travel in std::string (any byte value, NUL included).
class SimFarEnd {
public:
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

    virtual ~SimFarEnd() = default;

    // The call is up (or download mode has begun) at nowMs; the far end may schedule output.
    virtual void Start(int64_t nowMs) = 0;

    // Bytes from the computer that reach the far end at nowMs, in order.
    virtual void Feed(const std::string& bytes, int64_t nowMs) = 0;

    // Removes and returns the output that is due at or before nowMs ("" when there is none).
    virtual std::string TakeOutput(int64_t nowMs) = 0;

    // The earliest moment after the last call at which TakeOutput would return something or
    // IsFinished would change; kNever when the far end only reacts to input.
    virtual int64_t NextEventMs() const = 0;

    // True once the far end has ended its side: the call was closed by the far end, or the
    // transfer is complete or cancelled. Output still due stays collectable.
    virtual bool IsFinished() const = 0;

    // True while what the computer types is a password: whoever logs the bytes fed masks them.
    virtual bool IsReadingSecret() const { return false; }

    // A far end that runs outside in real time (a program) names the descriptor on which its
    // output arrives, so that the host's loop wakes for it; -1 for none.
    virtual int WaitFd() const { return -1; }
};
