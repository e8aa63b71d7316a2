#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <vector>

// What noise on the serial line does to a byte it strikes.
enum class SimNoiseKind {
    Flip,   // one random bit of it is flipped
    Drop,   // it is lost
    Dup,    // it arrives twice
    Insert, // 1 to 16 random bytes arrive before it
    Pause,  // the line holds for a second before it: it and what follows arrive that much later
};

// Which bytes a noise term strikes: those the router receives, those it sends, or both.
enum class SimNoiseDirection { In, Out, Both };

struct SimNoiseTerm {
    SimNoiseKind kind;
    double rate; // the chance that it strikes a byte, 0 to 1
    SimNoiseDirection direction = SimNoiseDirection::Both;
};

struct SimNoiseOptions {
    std::vector<SimNoiseTerm> terms;
    uint64_t seed = 0; // the same seed and the same bytes give the same noise
};

// Noise on the simulated router's serial line, both ways. Each byte that enters the line meets
// every term of its direction; a pause holds back that byte and everything that enters after it
// until the line goes on, so the held bytes wait here until they are due.
class SimLineNoise {
public:
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
    static constexpr int64_t kPauseMs = 1000;

    enum Way { In = 0, Out = 1 };

    explicit SimLineNoise(const SimNoiseOptions& options);

    // True when some term strikes bytes going this way.
    bool HasTerms(Way way) const { return !lines[way].terms.empty(); }
    // Bytes entering the line at nowMs: returns what arrives at once. With `strike` false the
    // noise leaves them alone, though they still wait behind bytes a pause holds back.
    std::string Pass(Way way, const std::string& bytes, int64_t nowMs, bool strike);
    // The first piece of held-back bytes due by nowMs and the moment it arrives; false when none is.
    bool TakeHeld(Way way, int64_t nowMs, std::string& bytes, int64_t& arrivesMs);
    // When the next held-back bytes arrive; kNever when none are held.
    int64_t NextHeldMs(Way way) const;

private:
    struct Held {
        int64_t arrivesMs;
        std::string bytes;
    };
    struct Line {
        std::vector<SimNoiseTerm> terms; // those of this direction, in the order given
        std::mt19937_64 random;
        int64_t holdUntilMs = std::numeric_limits<int64_t>::min();
        std::deque<Held> held;
    };

    // What becomes of one byte; `pauseMs` grows by the pauses that strike before it.
    static std::string Strike(Line& line, char byte, int64_t& pauseMs);

    std::array<Line, 2> lines;
};
