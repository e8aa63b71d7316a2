/*
 * Buffers what it is fed and returns it whole once TakeOutput is called at or after the time of
 * the first bytes.
 */
#include "sim/EchoFarEnd.h"

void EchoFarEnd::Feed(const std::string& bytes, int64_t nowMs)
{
    if (pending.empty())
        pendingSinceMs = nowMs;
    pending += bytes;
}

std::string EchoFarEnd::TakeOutput(int64_t nowMs)
{
    if (pending.empty() || nowMs < pendingSinceMs)
        return {};
    std::string out;
    out.swap(pending);
    return out;
}
