#pragma once

#include "sim/SimFarEnd.h"

// The far end of a call to the data service: it sends back whatever it receives.
class EchoFarEnd : public SimFarEnd {
public:
    void Start(int64_t) override {}
    void Feed(const std::string& bytes, int64_t nowMs) override;
    std::string TakeOutput(int64_t nowMs) override;
    int64_t NextEventMs() const override { return pending.empty() ? kNever : pendingSinceMs; }
    bool IsFinished() const override { return false; }

private:
    std::string pending;
    int64_t pendingSinceMs = 0;
};
