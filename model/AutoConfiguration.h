#pragma once

#include "model/DetectionChoices.h"
#include "model/JobOutcome.h"
#include "model/LineDetection.h"
#include "model/SwitchType.h"

#include <cstdint>
#include <string>

class RouterDevice;

// The automatic configuration of switch type and SPIDs as one job: the router's detection
// (RouterDevice::BeginAutoConfigure and its steps), then the settle, one value a tick: after a
// detection that succeeded the flow adopts what the router found (switch type, then each SPID);
// after one that failed (the router refused, Cancel raised the abort, or the limit passed) it
// writes back what it held before, so the router is left as the run found it.
class AutoConfiguration {
public:
    // What the next Tick does.
    enum class Phase { Detect, SwitchType, Spid1, Spid2, Ended };
    // The values the flow holds; a failed run puts them back.
    struct Held {
        int switchType = SwitchType::Unknown;
        std::string spids[2]; // channel 1, channel 2
    };
    static constexpr int64_t kNoTimeLimit = -1;
    // Long enough for every guess to have its window.
    static constexpr int64_t kAllGuessesMs = LineDetection::kGuessCount * LineDetection::kGuessWindowSeconds * 1000;

    explicit AutoConfiguration(RouterDevice& device) : device(device) {}

    // Sets up a run. With `timeLimitMs`, a detection that has run that long on the clock ends
    // as if its step limit had passed.
    void Begin(int64_t timeLimitMs = kNoTimeLimit);
    // One tick: a detection step under `stepLimit` with the user's `choices` as they stand, or
    // one value of the settle with the flow's `held` values as they stand. Running (with the
    // delay a detection step asks for) until the settle's last value; then Done when the
    // detection succeeded, else Failed with the detection's reason.
    JobOutcome Tick(unsigned stepLimit, const DetectionChoices& choices, const Held& held);
    Phase NextPhase() const { return phase; }

    // Once the detection has ended: the channel whose SPID the router did not find (0 for
    // none) and the words that tell the user.
    int FailedChannel() const { return failedChannel; }
    static std::string FailedChannelText(int channel);
    // What the flow holds after each settled value: adopted from the router or put back.
    const Held& Settled() const { return settled; }

    // For a progress line while detecting: the switch type the router is trying (Unknown when
    // none), how long its window has run and the window's length, in seconds.
    int Guess() const;
    int64_t WindowElapsedSeconds() const;
    static constexpr int64_t kWindowSeconds = LineDetection::kGuessWindowSeconds;

private:
    JobOutcome Detect(unsigned stepLimit, const DetectionChoices& choices);
    void SettleSwitchType(int held);
    void SettleSpid(int channel, const std::string& held);

    RouterDevice& device; // not owned: the caller's
    Phase phase = Phase::Ended;
    int64_t deadlineMs = kNoTimeLimit;
    JobOutcome detection = JobOutcome::Running(); // how the detection ended
    int failedChannel = 0;
    Held settled;
};
