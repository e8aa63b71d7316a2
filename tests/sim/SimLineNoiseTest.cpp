/*
 * Checks the simulated line noise by itself: bytes go through `Pass` one way at a time, and the
 * result is compared with what each kind of noise may do to them. A byte either comes back from
 * `Pass` at once or is held, in which case `TakeHeld` gives it out once its time has come;
 * `Arrived` joins the two. Time is a plain number handed to each call, so a pause of a second
 * costs no real time. The seed is fixed too, which makes the random kinds repeatable.
 */
#include "sim/SimLineNoise.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

SimNoiseOptions Terms(std::vector<SimNoiseTerm> terms, uint64_t seed = 1)
{
    return {std::move(terms), seed};
}

// The bytes that arrive by `untilMs`, held-back ones included.
std::string Arrived(SimLineNoise& noise, SimLineNoise::Way way, const std::string& sent, int64_t untilMs)
{
    // Everything is sent at time 0. `TakeHeld` gives one batch for each arrival time, so it is
    // called until it has nothing left that is due by `untilMs`.
    std::string arrived = noise.Pass(way, sent, 0, true);
    std::string held;
    int64_t arrivesMs = 0;
    while (noise.TakeHeld(way, untilMs, held, arrivesMs))
        arrived += held;
    return arrived;
}

// The XOR of two chars is an int and may be negative, so it is cut to eight bits before counting.
// With a signed char, 0x41 against 0xC1 gives 0xFFFFFF80, which has 25 set bits; cut to 0x80 it
// has the one that really differs.
bool OneBitApartEach(const std::string& sent, const std::string& got)
{
    if (got.size() != sent.size())
        return false;
    for (size_t i = 0; i < sent.size(); ++i)
        if (std::popcount(unsigned(uint8_t(sent[i] ^ got[i]))) != 1)
            return false;
    return true;
}

// Each byte comes after 1 to 16 others, the last one last.
bool InsertedBeforeEach(const std::string& sent, const std::string& got)
{
    // For the three bytes of "AT\r" that is 6 to 51 bytes. `sent` must not be empty; then the
    // length check also keeps `back()` from being called on an empty `got`.
    return got.size() >= 2 * sent.size() && got.size() <= 17 * sent.size() && got.back() == sent.back();
}

TEST(SimLineNoise, EachKindAtRateOneDoesWhatItSaysAndOnlyItsWay)
{
    struct Case {
        SimNoiseKind kind;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        bool (*changed)(const std::string& sent, const std::string& got);
    };
    const Case cases[] = {
        {SimNoiseKind::Flip, OneBitApartEach},
        {SimNoiseKind::Drop, [](const std::string&, const std::string& got) { return got.empty(); }},
        {SimNoiseKind::Dup, [](const std::string&, const std::string& got) { return got == "AATT\r\r"; }},
        {SimNoiseKind::Insert, InsertedBeforeEach},
        {SimNoiseKind::Pause, [](const std::string& sent, const std::string& got) { return got == sent; }},
    };
    const std::string sent = "AT\r";
    for (const Case& c : cases) {
        for (SimNoiseDirection direction : {SimNoiseDirection::In, SimNoiseDirection::Out, SimNoiseDirection::Both}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " direction " << int(direction));
            SimLineNoise noise(Terms({{c.kind, 1.0, direction}}));
            for (SimLineNoise::Way way : {SimLineNoise::In, SimLineNoise::Out}) {
                // `Both` has to be tested first: the comparison after it knows just two directions
                // and would call `Both` a miss on the way in. For the others it is true when
                // direction and way are both in or both out.
                const bool strikes = direction == SimNoiseDirection::Both
                    || (direction == SimNoiseDirection::In) == (way == SimLineNoise::In);
                // Pauses add up along the line, so the limit of 10000 ms leaves ample room for
                // three of them; a byte still held then would look like a lost one.
                const std::string got = Arrived(noise, way, sent, 10000);
                if (strikes)
                    EXPECT_TRUE(c.changed(sent, got)) << "way " << way << ": " << testing::PrintToString(got);
                else
                    EXPECT_EQ(got, sent) << "way " << way;
            }
        }
    }
}

TEST(SimLineNoise, RateZeroChangesNothingAndStrikeOffLeavesBytesAlone)
{
    // All 256 byte values, zero included, so that no value gets special treatment.
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += char(byte);
    std::vector<SimNoiseTerm> none, all;
    for (SimNoiseKind kind : {SimNoiseKind::Flip, SimNoiseKind::Drop, SimNoiseKind::Dup, SimNoiseKind::Insert,
                              SimNoiseKind::Pause}) {
        none.push_back({kind, 0.0});
        all.push_back({kind, 1.0});
    }
    SimLineNoise quiet(Terms(none));
    EXPECT_EQ(quiet.Pass(SimLineNoise::In, every, 0, true), every);
    EXPECT_EQ(quiet.Pass(SimLineNoise::Out, every, 0, true), every);
    SimLineNoise loud(Terms(all));
    // With `strike` off even noise at rate 1.0 must neither change, drop, add nor hold a byte.
    EXPECT_EQ(loud.Pass(SimLineNoise::In, every, 0, false), every);
}

TEST(SimLineNoise, SameSeedSameBytesGiveTheSameNoise)
{
    const std::vector<SimNoiseTerm> terms = {{SimNoiseKind::Flip, 0.1}, {SimNoiseKind::Drop, 0.05},
        {SimNoiseKind::Dup, 0.05}, {SimNoiseKind::Insert, 0.02}};
    const std::string sent(2000, 'x');
    // Sends the input in pieces of 700 and 1300 bytes with output between them, while `alone` gets
    // it in one piece. Equal results mean that the noise on the way in depends neither on how the
    // bytes are cut up nor on what goes out.
    auto run = [&](uint64_t seed) {
        SimLineNoise noise(Terms(terms, seed));
        // Output between the pieces of input must not change what the input meets.
        std::string in = noise.Pass(SimLineNoise::In, sent.substr(0, 700), 0, true);
        noise.Pass(SimLineNoise::Out, sent, 0, true);
        return in + noise.Pass(SimLineNoise::In, sent.substr(700), 0, true);
    };
    SimLineNoise alone(Terms(terms, 42));
    const std::string first = run(42);
    // Without this check, noise that does nothing would pass the comparisons for equality below.
    EXPECT_NE(first, sent);
    EXPECT_EQ(first, alone.Pass(SimLineNoise::In, sent, 0, true));
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST(SimLineNoise, PauseHoldsTheByteAndWhatFollowsForASecond)
{
    SimLineNoise noise(Terms({{SimNoiseKind::Pause, 1.0, SimNoiseDirection::In}}));
    EXPECT_EQ(noise.Pass(SimLineNoise::In, "A", 100, true), "");
    EXPECT_EQ(noise.NextHeldMs(SimLineNoise::In), 1100);
    // Bytes the noise leaves alone still wait behind it; later pauses hold the line longer.
    EXPECT_EQ(noise.Pass(SimLineNoise::In, "B", 600, false), "");
    // The line is already held until 1100 by the first pause, and this one adds its second to
    // that: "C" arrives at 2100, not at 700 + 1000 = 1700.
    EXPECT_EQ(noise.Pass(SimLineNoise::In, "C", 700, true), "");
    std::string held;
    int64_t arrivesMs = 0;
    EXPECT_FALSE(noise.TakeHeld(SimLineNoise::In, 1099, held, arrivesMs));
    // Both batches are due by 5000, yet each call hands out one of them with the time it was due,
    // not the time of the call. "B" caused no pause of its own and so shares the 1100 of "A".
    ASSERT_TRUE(noise.TakeHeld(SimLineNoise::In, 5000, held, arrivesMs));
    EXPECT_EQ(held, "AB");
    EXPECT_EQ(arrivesMs, 1100);
    ASSERT_TRUE(noise.TakeHeld(SimLineNoise::In, 5000, held, arrivesMs));
    EXPECT_EQ(held, "C");
    EXPECT_EQ(arrivesMs, 2100);
    EXPECT_EQ(noise.NextHeldMs(SimLineNoise::In), SimLineNoise::kNever);
    EXPECT_EQ(noise.Pass(SimLineNoise::In, "D", 3000, false), "D") << "the line goes on as before";
}

} // namespace
