#pragma once

#include "model/JobOutcome.h"

#include <cstdint>
#include <functional>

class AbortFlag;

// A wait that asks the router once a tick until it answers, bounded by a tick limit and ended
// by the abort flag: the wait for the ISDN line and the wait for the router after a firmware
// download.
class BoundedPoll {
public:
    // What one question to the router found.
    enum class Check { Answered, NotYet, Failed };
    // A limit of kNoLimit never runs out.
    static constexpr unsigned kNoLimit = 0xFFFFFFFFu;

    explicit BoundedPoll(AbortFlag& abort) : abort(abort) {}

    // Starts a wait: the count back at 0, an earlier abort forgotten.
    void Begin();
    // One tick under `limit` (the caller may raise it once its popup offers Cancel): Failed
    // with LimitReached past the limit or Aborted, else `check` asks the router once: Done when
    // it answered, Running while not yet, Failed with RouterFailed when the question failed.
    JobOutcome Tick(unsigned limit, const std::function<Check()>& check);

private:
    AbortFlag& abort; // not owned: the device's
    uint32_t tickCount = 0;
};
