/*
 * Paces bytes by comparing the time since the line got busy with the count already carried. Begin
 * starts that count, Allowance and ThroughUs read it, and Passed advances it or lets the line fall
 * idle.
 */
#include "sim/SimLinePacer.h"

#include <limits>

namespace {

// (bit/s) x microseconds that one byte takes.
constexpr uint64_t kBitUsPerByte = SimLinePacer::kBitsPerByte * 1000000;

} // namespace

void SimLinePacer::SetRate(uint32_t bitsPerSecond, int64_t nowUs)
{
    // Setting the same rate again must not drop the running count.
    if (bitsPerSecond == rate)
        return;
    rate = bitsPerSecond;
    busySinceUs = nowUs;
    carried = 0;
}

void SimLinePacer::Begin(int64_t nowUs)
{
    if (!idle)
        return;
    idle = false;
    busySinceUs = nowUs;
    carried = 0;
}

size_t SimLinePacer::Allowance(int64_t nowUs) const
{
    if (rate == 0)
        return std::numeric_limits<size_t>::max();
    if (idle || nowUs <= busySinceUs)
        return 0;
    // At 115200 bit/s, 1000 us give 11 whole bytes, less those already carried.
    const uint64_t total = uint64_t(nowUs - busySinceUs) * rate / kBitUsPerByte;
    return total > carried ? size_t(total - carried) : 0;
}

int64_t SimLinePacer::ThroughUs(size_t count, int64_t nowUs) const
{
    if (rate == 0)
        return nowUs;
    if (idle)
        return kNever;
    // The first whole microsecond by which the line has carried them all.
    const uint64_t bitUs = (carried + count) * kBitUsPerByte;
    // Rounded up, so that Allowance already counts the last byte at the returned time.
    return busySinceUs + int64_t((bitUs + rate - 1) / rate);
}

void SimLinePacer::Passed(size_t count, bool drained)
{
    carried += count;
    if (drained)
        idle = true;
}
