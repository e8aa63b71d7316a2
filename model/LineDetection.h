#pragma once

#include "model/DetectionChoices.h"
#include "model/JobOutcome.h"
#include "model/SwitchType.h"

#include <cstdint>

class AbortFlag;
class RegisterCache;

// The router's own detection of switch type and SPIDs, one step a tick. The wizard writes the
// user's phone numbers, clears the SPIDs and sets a guessed switch type; the router then brings
// the line up and reports what it found, which the steps watch for. The numbers written stay in
// the router whatever the outcome; the SPIDs and the switch type stay as the run left them, and
// putting back the earlier values after a failed run is the caller's business.
class LineDetection {
public:
    // Each guess of the switch type has a window of this long to bring the line to the SPID
    // stage; the run tries this many guesses.
    static constexpr int64_t kGuessWindowSeconds = 60;
    static constexpr int kGuessCount = 3;

    LineDetection(RegisterCache& registers, AbortFlag& abort) : registers(registers), abort(abort) {}
    LineDetection(const LineDetection&) = delete;
    LineDetection& operator=(const LineDetection&) = delete;

    // Sets up a run; its first Tick looks at the line. A Tick after the run's end begins another.
    void Begin();
    // One step under `stepLimit` (counted from the run's first step; the caller may raise it
    // once its popup offers Cancel) with the user's `choices` as they stand (the page's fields
    // stay open while the router looks). Running with the delay the step asks for; Done when the
    // router holds a switch type and the SPIDs were read back (FailedChannel then names a
    // channel whose SPID was not found, 0 for none); Failed when a write failed (RouterFailed),
    // on the abort flag at the next wait (Aborted) or past the limit (LimitReached). A run whose
    // guesses all pass without the line reaching the SPID stage does not end by itself: it
    // waits, a second a step, for the abort or the limit.
    JobOutcome Tick(unsigned stepLimit, const DetectionChoices& choices);
    // After the run's last Tick: the channel whose SPID the router did not find, 0 for none.
    int FailedChannel() const { return failedChannel; }
    // For a progress line: the switch type being tried (Unknown before the first guess, while
    // an earlier finding is read back, and once every guess has passed) and how long the
    // current window has run, in whole seconds.
    int Guess() const { return guess; }
    int64_t WindowElapsedSeconds() const;

private:
    RegisterCache& registers; // not owned: the device's
    AbortFlag& abort;         // not owned: the device's
    int step = 0;
    int failedChannel = 0;
    int spid1Found = 0;
    int spid2Found = 0;
    int spidStageReached = 0;
    int64_t guessTime = 0; // whole seconds on the clock when the current guess was written
    int guessIndex = 0;
    uint32_t tickCount = 0;
    int guess = SwitchType::Unknown; // the switch type being tried
};
