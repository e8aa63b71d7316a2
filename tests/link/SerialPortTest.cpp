/*
 * Checks SerialPort on its own, below the link: the order of scan speeds, the timeouts, the queue
 * sizes, and what reads and writes return when all goes well, when the line stalls and when the
 * port is closed. Scripted devices count the calls that reach the driver, while the simulated
 * router shows how long a read lasts and what arrives. A port must be open before timeouts can be
 * set, and timeouts must be set again after each opening.
 */
#include "link/SerialPort.h"

#include "tests/support/ScriptedSerialDevice.h"
#include "platform/os/Clock.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The port remembers its own place in the walk, and the argument only says whether to start again.
// After the restart at 115200, passing 9600 gives 57600, not 4800. Once the walk is over, 2400 and
// 12345 both give 0 until a zero restarts it.
TEST(SerialPortTest, NextScanRateWalksDownFrom115200AndRestartsOnlyWithZero)
{
    SerialPort port;
    std::vector<int> walk;
    int rate = 0;
    // Zero both starts and ends the walk, so the test has to come after the first step.
    do {
        rate = port.NextScanRate(rate);
        walk.push_back(rate);
    } while (rate != 0);
    EXPECT_EQ(walk, (std::vector<int>{115200, 57600, 56000, 38400, 19200, 14400, 9600, 4800, 2400, 0}));
    EXPECT_EQ(port.NextScanRate(2400), 0);
    EXPECT_EQ(port.NextScanRate(12345), 0);
    EXPECT_EQ(port.NextScanRate(0), 115200);
    // Any other value only continues the walk.
    EXPECT_EQ(port.NextScanRate(9600), 57600);
}

// The port is declared last and so closed first, while its device is still there.
class ScriptedPortTest : public ::testing::Test {
protected:
    VirtualClock clock;
    ScopedClock useClock{clock};
    ScriptedDevices devices;
    ScopedSerialDevices useDevices{devices};
    Script& script = devices.Add("ttyX");
    SerialPort port;
};

// A request equal to the last one is answered without a driver call. Closing forgets it, so the
// same 3000 after reopening must reach the device, or the new handle would keep its old timeouts.
TEST_F(ScriptedPortTest, EqualTimeoutRequestsReachTheDeviceOncePerOpen)
{
    ASSERT_TRUE(port.Open("ttyX", 0, 0));
    EXPECT_TRUE(port.SetTimeouts(kMaxDword, 500));
    EXPECT_TRUE(port.SetTimeouts(kMaxDword, 500));
    EXPECT_EQ(script.timeoutCalls, 1);
    EXPECT_TRUE(port.SetTimeouts(kMaxDword, 3000));
    EXPECT_EQ(script.timeoutCalls, 2);

    port.Close();
    ASSERT_TRUE(port.Open("ttyX", 0, 0));
    EXPECT_TRUE(port.SetTimeouts(kMaxDword, 3000));
    EXPECT_EQ(script.timeoutCalls, 3);
}

// Zero asks for the defaults.
TEST_F(ScriptedPortTest, DefaultQueueSizesAreRequested)
{
    ASSERT_TRUE(port.Open("ttyX", 0, 0));
    EXPECT_EQ(port.InputQueueSize(), 1024u);
    EXPECT_EQ(port.OutputQueueSize(), 1536u);
    // Opening again without Close succeeds and takes the new sizes.
    ASSERT_TRUE(port.Open("ttyX", 4096, 6144));
    EXPECT_EQ(port.InputQueueSize(), 4096u);
}

// The device takes at most 400 bytes at once, so 1029 bytes need 400 + 400 + 229, three calls.
TEST_F(ScriptedPortTest, WriteGoesInChunksUntilAllIsOut)
{
    script.acceptPerWrite = 400;
    ASSERT_TRUE(port.Open("ttyX", 0, 0));
    std::string packet(1029, 'x');
    EXPECT_EQ(port.Write(packet.data(), int(packet.size())), 1029);
    EXPECT_EQ(script.written, packet);
    EXPECT_EQ(script.writeCalls, 3);
}

// A stalled write is tried over two timeouts of 500 ms before it gives up; -2 tells this apart
// from the -1 of a closed port.
TEST_F(ScriptedPortTest, WriteFailsWithMinusTwoAfterTwoStalledTimeouts)
{
    script.holdOutput = true;
    ASSERT_TRUE(port.Open("ttyX", 0, 0));
    ASSERT_TRUE(port.SetTimeouts(kMaxDword, 500));
    int64_t start = clock.NowMs();
    EXPECT_EQ(port.Write("ATZ\r", 4), -2);
    EXPECT_EQ(clock.NowMs() - start, 1000);
}

// Closing a port that is not open counts as success, and a failed Open leaves it closed.
TEST_F(ScriptedPortTest, OperationsOnAClosedPortFail)
{
    EXPECT_EQ(port.Write("A", 1), -1);
    char buffer[4];
    EXPECT_EQ(port.Read(buffer, 4), 0);
    EXPECT_EQ(port.Purge(), 0);
    EXPECT_EQ(port.SetDtr(false), 0);
    EXPECT_EQ(port.SetTimeouts(kMaxDword, 500), 0);
    EXPECT_EQ(port.Close(), 1);
    EXPECT_EQ(port.Open("nothing", 0, 0), 0);
    EXPECT_FALSE(port.IsOpen());
}

class SimPortTest : public ::testing::Test {
protected:
    VirtualClock clock;
    ScopedClock useClock{clock};
    SimRouterProvider routers;
    ScopedSerialDevices useDevices{routers};
    SerialPort port;
};

TEST_F(SimPortTest, SilentReadReturnsNothingAfterTheWholeTimeout)
{
    routers.Add("sim");
    ASSERT_TRUE(port.Open("sim", 0, 0));
    ASSERT_TRUE(port.SetTimeouts(kMaxDword, 500));
    char buffer[64];
    int64_t start = clock.NowMs();
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(clock.NowMs() - start, 500);
}

// Only an upper bound is checked, so the test does not depend on how soon the router answers.
TEST_F(SimPortTest, ReadReturnsAsSoonAsBytesArrive)
{
    routers.Add("sim");
    ASSERT_TRUE(port.Open("sim", 0, 0));
    ASSERT_TRUE(port.SetTimeouts(kMaxDword, 500));
    ASSERT_EQ(port.Write("AT\r", 3), 3);
    char buffer[64];
    int64_t start = clock.NowMs();
    EXPECT_GT(port.Read(buffer, sizeof buffer), 0);
    EXPECT_LT(clock.NowMs() - start, 500);
}

TEST_F(SimPortTest, WriteIntoHeldOutputFailsWithMinusTwo)
{
    SimRouterOptions options;
    options.outputHeld = true;
    routers.Add("sim", options);
    ASSERT_TRUE(port.Open("sim", 0, 0));
    ASSERT_TRUE(port.SetTimeouts(kMaxDword, 500));
    EXPECT_EQ(port.Write("ATZ\r", 4), -2);
    EXPECT_TRUE(routers.Find("sim")->Log().AllReceived().empty());
}

// The first port stays open to the end of the test, so the second must fail.
TEST_F(SimPortTest, PortInUseFailsToOpenWithBusy)
{
    routers.Add("sim");
    ASSERT_TRUE(port.Open("sim", 0, 0));
    SerialPort second;
    EXPECT_EQ(second.Open("sim", 0, 0), 0);
    EXPECT_EQ(GetLastError(), EBUSY);
}

}
