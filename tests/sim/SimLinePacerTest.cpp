/*
 * Checks how bytes are held to the speed of a serial line, first in the pacer's own arithmetic and
 * then through a simulated port. The pacer is told when bytes start waiting with Begin, says how
 * many may have gone through with Allowance, and must be told with Passed how many were taken. The
 * port tests use the virtual clock to compare the time of a whole exchange, and of a write that is
 * cut short, with the time the line needs.
 */
#include "SimTestFixture.h"
#include "sim/SimLinePacer.h"

#include <limits>

namespace {

constexpr int64_t kStart = 5000000; // microseconds

TEST(SimLinePacerTest, CarriesTenBitsPerByteFromTheFirstByteWaiting)
{
    struct Case {
        uint32_t rate;
        int64_t elapsedUs;
        size_t bytes;
    };
    // At 9600 bit/s a byte takes 10 / 9600 s, or 1041.7 us, so 1041 us carry none and 1042 us
    // carry one. Only whole bytes count: 300 bit/s for 999999 us makes 29.99 bytes, which gives
    // 29.
    const Case cases[] = {
        {9600, 0, 0}, {9600, 1041, 0}, {9600, 1042, 1}, {9600, 1000000, 960},
        {115200, 86, 0}, {115200, 87, 1}, {115200, 1000000, 11520}, {300, 999999, 29}, {300, 1000000, 30},
    };
    for (const Case& c : cases) {
        SimLinePacer line;
        line.SetRate(c.rate, 0);
        EXPECT_EQ(line.Allowance(kStart + c.elapsedUs), 0u) << "an idle line carries nothing";
        line.Begin(kStart);
        EXPECT_EQ(line.Allowance(kStart + c.elapsedUs), c.bytes) << c.rate << " bit/s after " << c.elapsedUs << " us";
    }
}

TEST(SimLinePacerTest, ManySmallStepsAddUpToTheLineRate)
{
    // Passing what the line allows every 10 us must not lose the fractions.
    SimLinePacer line;
    line.SetRate(115200, 0);
    line.Begin(kStart);
    size_t total = 0;
    // A step of 10 us is worth only 0.115 byte. Rounding each step down by itself would give a
    // total of 0, and not the 115200 bytes of 10 s.
    for (int64_t now = kStart; now <= kStart + 10000000; now += 10) {
        size_t allowed = line.Allowance(now);
        // The second argument tells whether nothing is left waiting. False keeps the line busy, so
        // the count goes on from the same start.
        line.Passed(allowed, false);
        total += allowed;
    }
    EXPECT_EQ(total, 115200u);
    EXPECT_EQ(line.Allowance(kStart + 10000000), 0u);
    EXPECT_EQ(line.ThroughUs(1, kStart + 10000000), kStart + 10000087) << "the next byte needs 86.8 us";
    // 11520 bytes are exactly one second of line time at this rate.
    EXPECT_EQ(line.ThroughUs(11520, kStart + 10000000), kStart + 11000000);
}

TEST(SimLinePacerTest, IdleTimeIsNotSavedForABurst)
{
    SimLinePacer line;
    line.SetRate(9600, 0);
    line.Begin(kStart);
    // True empties the line. It is idle from here on and has no time to give for a next byte.
    line.Passed(line.Allowance(kStart + 100000), true);
    EXPECT_TRUE(line.IsIdle());
    EXPECT_EQ(line.ThroughUs(1, kStart + 5000000), SimLinePacer::kNever);

    line.Begin(kStart + 5000000);
    // If the idle seconds were saved up, thousands of bytes could go at once here. The count
    // starts at the new Begin, so the first byte is through 1042 us later.
    EXPECT_EQ(line.Allowance(kStart + 5000000), 0u);
    EXPECT_EQ(line.ThroughUs(1, kStart + 5000000), kStart + 5001042);
    EXPECT_EQ(line.Allowance(kStart + 5100000), 96u);

    // The 96 bytes allowed but not yet passed are forgotten. At the new rate, 100 ms are worth 192
    // bytes.
    line.SetRate(19200, kStart + 5100000);
    EXPECT_EQ(line.Allowance(kStart + 5100000), 0u) << "a new rate counts afresh";
    EXPECT_EQ(line.Allowance(kStart + 5200000), 192u);
}

TEST(SimLinePacerTest, UnpacedLinePassesEverythingAtOnce)
{
    // Without a rate, or with rate 0, there is no limit: the time a block is through is simply the
    // time asked about. Begin makes no difference to that.
    SimLinePacer line;
    EXPECT_EQ(line.Allowance(kStart), std::numeric_limits<size_t>::max());
    EXPECT_EQ(line.ThroughUs(100000, kStart), kStart);
    line.SetRate(9600, kStart);
    line.SetRate(0, kStart);
    line.Begin(kStart);
    EXPECT_EQ(line.Allowance(kStart), std::numeric_limits<size_t>::max());
}

class SimPacedDeviceTest : public SimFixture {};

TEST_F(SimPacedDeviceTest, ExchangeTakesTheLineTimeOfBothDirections)
{
    const std::string reply = "ATI\r\r\nCV7-1UBRI\r\r\nOK\r\n";
    for (bool pace : {false, true}) {
        SimRouterOptions options;
        options.pace = pace;
        const char* name = pace ? "paced" : "unpaced";
        SCOPED_TRACE(name);
        provider.Add(name, options);
        device = provider.Open(name);
        ASSERT_TRUE(device);
        SerialTimeouts timeouts;
        timeouts.readInterval = kMaxDword;
        timeouts.readTotalConstant = 2000;
        ASSERT_TRUE(device->SetTimeouts(timeouts));

        const int64_t startMs = Now();
        Write("ATI\r");
        std::string received;
        // A read may return only part of the reply. An empty one means that the read timed out,
        // and it ends the test where the loop would otherwise go on for ever.
        while (received.size() < reply.size()) {
            uint8_t buffer[64];
            size_t got = 0;
            ASSERT_TRUE(device->Read(buffer, sizeof buffer, got));
            ASSERT_GT(got, 0u) << "the reply stopped after " << received.size() << " bytes";
            received.append(reinterpret_cast<const char*>(buffer), got);
        }
        EXPECT_EQ(received, reply);
        const int64_t elapsedMs = Now() - startMs;
        // 9600 bit/s: 4 bytes out and 23 back, 1.04 ms each, plus the router's reply time.
        const int64_t lineMs = int64_t(4 + reply.size()) * 10000 / 9600;
        if (pace) {
            // The 26 bytes need 27.08 ms, which the integer division cuts to 27, so this is a true
            // lower limit. The 5 ms above it leave room for rounding but not for a read that waits
            // out its time limit.
            EXPECT_GE(elapsedMs, options.replyAfterMs + lineMs);
            EXPECT_LE(elapsedMs, options.replyAfterMs + lineMs + 5) << "bytes must be read as soon as they are through";
        } else {
            EXPECT_EQ(elapsedMs, options.replyAfterMs);
        }
    }
}

TEST_F(SimPacedDeviceTest, WriteLongerThanItsTimeOutSendsWhatWentInTime)
{
    SimRouterOptions options;
    options.pace = true;
    Open(options);
    SerialTimeouts timeouts;
    timeouts.writeTotalConstant = 500;
    ASSERT_TRUE(device->SetTimeouts(timeouts));
    // More than twice what fits into the time allowed: 960 bytes a second make 480 in 500 ms.
    const std::string block(1029, '\x5A');
    const int64_t startMs = Now();
    size_t written = 0;
    // Running out of time is not an error. The call succeeds, and the caller has to look at the
    // count written.
    ASSERT_TRUE(device->Write(reinterpret_cast<const uint8_t*>(block.data()), block.size(), written));
    EXPECT_EQ(written, 480u) << "500 ms at 9600 bit/s";
    EXPECT_EQ(Now() - startMs, 500);
    // The router has exactly the bytes reported as written, taken from the front of the block.
    EXPECT_EQ(router->Log().AllReceived(), block.substr(0, 480));
}

} // namespace
