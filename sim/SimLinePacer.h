#pragma once

#include <cstddef>
#include <cstdint>

// One direction of a serial line at its bit rate, 8N1: ten bits on the wire for every byte.
// While bytes keep coming the line counts what it has carried since it got busy, so rounding
// never adds up over a long transfer; time the line spends idle is not saved up for a later
// burst. Times are microseconds on any steady clock: a byte at 115200 bit/s takes 87 of them.
class SimLinePacer {
public:
    static constexpr int64_t kBitsPerByte = 10;
    static constexpr int64_t kNever = INT64_MAX;

    // 0: not paced, every byte passes at once. A new rate counts afresh from nowUs.
    void SetRate(uint32_t bitsPerSecond, int64_t nowUs);
    uint32_t Rate() const { return rate; }

    bool IsIdle() const { return idle; }
    // Bytes are waiting from nowUs on: an idle line starts carrying the first of them.
    void Begin(int64_t nowUs);
    // How many more bytes the line has carried by nowUs (none while idle; unbounded unpaced).
    size_t Allowance(int64_t nowUs) const;
    // When `count` more bytes will have been carried: nowUs unpaced, kNever while idle.
    int64_t ThroughUs(size_t count, int64_t nowUs) const;
    // `count` bytes have passed; `drained`: no more are waiting, so the line falls idle.
    void Passed(size_t count, bool drained);

private:
    uint32_t rate = 0;
    bool idle = true;
    int64_t busySinceUs = 0;
    uint64_t carried = 0; // bytes passed since busySinceUs
};
