#include "sim/SimLineNoise.h"

#include <algorithm>

namespace {

constexpr int kMostInserted = 16;

// Drawn from the generator's own output: the standard distributions differ between libraries,
// and a seed must give the same noise wherever it runs.
bool Chance(std::mt19937_64& random, double rate)
{
    return double(random() >> 11) * 0x1.0p-53 < rate;
}

} // namespace

SimLineNoise::SimLineNoise(const SimNoiseOptions& options)
{
    for (Way way : {In, Out}) {
        // A generator of its own for each way, so that the noise on one depends only on its own
        // bytes, not on how reads and writes took turns.
        std::seed_seq seed {uint32_t(options.seed), uint32_t(options.seed >> 32), uint32_t(way)};
        lines[way].random.seed(seed);
        const SimNoiseDirection direction = way == In ? SimNoiseDirection::In : SimNoiseDirection::Out;
        for (const SimNoiseTerm& term : options.terms)
            if (term.direction == direction || term.direction == SimNoiseDirection::Both)
                lines[way].terms.push_back(term);
    }
}

std::string SimLineNoise::Strike(Line& line, char byte, int64_t& pauseMs)
{
    // Every term draws once for every byte, struck or not, so that a byte's fate does not shift
    // the draws of the bytes after it.
    std::string inserted;
    int copies = 1;
    bool dropped = false;
    for (const SimNoiseTerm& term : line.terms) {
        if (!Chance(line.random, term.rate))
            continue;
        switch (term.kind) {
        case SimNoiseKind::Flip:
            byte = char(uint8_t(byte) ^ uint8_t(1u << (line.random() % 8)));
            break;
        case SimNoiseKind::Drop:
            dropped = true;
            break;
        case SimNoiseKind::Dup:
            ++copies;
            break;
        case SimNoiseKind::Insert:
            for (int count = 1 + int(line.random() % kMostInserted); count > 0; --count)
                inserted += char(line.random() & 0xFF);
            break;
        case SimNoiseKind::Pause:
            pauseMs += kPauseMs;
            break;
        }
    }
    return dropped ? inserted : inserted + std::string(size_t(copies), byte);
}

std::string SimLineNoise::Pass(Way way, const std::string& bytes, int64_t nowMs, bool strike)
{
    Line& line = lines[way];
    std::string arrived;
    for (char byte : bytes) {
        int64_t pauseMs = 0;
        const std::string out = strike ? Strike(line, byte, pauseMs) : std::string(1, byte);
        if (pauseMs > 0)
            line.holdUntilMs = std::max(line.holdUntilMs, nowMs) + pauseMs;
        if (line.holdUntilMs <= nowMs && line.held.empty()) {
            arrived += out;
            continue;
        }
        // Held, or behind held bytes not yet taken: bytes never overtake each other on the line.
        const int64_t arrivesMs = std::max(line.holdUntilMs, nowMs);
        if (!line.held.empty() && line.held.back().arrivesMs == arrivesMs)
            line.held.back().bytes += out;
        else if (!out.empty())
            line.held.push_back({arrivesMs, out});
    }
    return arrived;
}

bool SimLineNoise::TakeHeld(Way way, int64_t nowMs, std::string& bytes, int64_t& arrivesMs)
{
    std::deque<Held>& held = lines[way].held;
    if (held.empty() || held.front().arrivesMs > nowMs)
        return false;
    bytes = std::move(held.front().bytes);
    arrivesMs = held.front().arrivesMs;
    held.pop_front();
    return true;
}

int64_t SimLineNoise::NextHeldMs(Way way) const
{
    const std::deque<Held>& held = lines[way].held;
    return held.empty() ? kNever : held.front().arrivesMs;
}
