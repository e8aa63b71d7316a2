#include "link/RouterLink.h"

#include "link/LinkOptions.h"
#include "platform/os/Clock.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

class PortSearchTest : public ::testing::Test {
protected:
    VirtualClock clock;
    ScopedClock useClock{clock};
    SimRouterProvider routers;
    ScopedSerialDevices useDevices{routers};
};

const std::vector<std::string> kProbe = {"ATZ", "ATE1 Q0 V1 W0 &D2 &K1", "ATI"};

TEST_F(PortSearchTest, OrdinaryModemIsGivenUpAtTheFirstSpeedAndTheRouterFound)
{
    SimRouterOptions modem;
    modem.ordinaryModem = true;
    SimRouter& first = routers.Add("modem", modem);
    SimRouter& second = routers.Add("router");
    const LinkOptions linkOptions{{{"modem", "router"}, false}};
    RouterLink link(nullptr, linkOptions);
    EXPECT_EQ(link.PortList(), (std::vector<std::string>{"modem", "router"}));

    ASSERT_EQ(link.ScanPorts(), 1);
    EXPECT_EQ(link.PortName(), "router");
    EXPECT_EQ(link.LineSpeed(), 115200);
    EXPECT_TRUE(link.Port().IsOpen());
    EXPECT_EQ(first.Log().Commands(), kProbe);
    EXPECT_EQ(second.Log().Commands(), kProbe);
    EXPECT_EQ(link.PortSettings().baudRate, 115200u);
    EXPECT_TRUE(link.PortSettings().outxCtsFlow);
}

// Counts the opens of each port on the way to the simulated routers.
class CountingDevices : public SerialDeviceProvider {
public:
    explicit CountingDevices(SerialDeviceProvider& devices) : devices(devices) {}
    std::unique_ptr<SerialDevice> Open(const std::string& name) override
    {
        ++opens[name];
        return devices.Open(name);
    }

    std::map<std::string, int> opens;

private:
    SerialDeviceProvider& devices; // not owned: the test's
};

TEST_F(PortSearchTest, PortInUseFailsToOpenAtEverySpeedAndIsPassedOver)
{
    routers.Add("held");
    routers.Add("router");
    const LinkOptions linkOptions{{{"held", "router"}, false}};
    SerialPort other;
    ASSERT_TRUE(other.Open("held", 0, 0));
    CountingDevices counting(routers);
    ScopedSerialDevices useCounting(counting);
    RouterLink link(nullptr, linkOptions);
    ASSERT_EQ(link.ScanPorts(), 1);
    EXPECT_EQ(link.PortName(), "router");
    EXPECT_EQ(counting.opens["held"], 9);
    EXPECT_EQ(counting.opens["router"], 1);
}

TEST_F(PortSearchTest, SilentRouterIsGivenUpWithoutSlowerSpeeds)
{
    SimRouterOptions slow;
    slow.onlySpeed = 19200;
    SimRouter& router = routers.Add("router", slow);
    const LinkOptions linkOptions{{{"router"}, false}};
    RouterLink link(nullptr, linkOptions);
    EXPECT_EQ(link.ScanPorts(), 0);
    EXPECT_FALSE(link.Port().IsOpen());
    // ATZ and the initialisation line only, at 115200.
    EXPECT_EQ(router.Log().Commands().size(), 0u);
    EXPECT_EQ(router.Log().AllReceived(), "ATZ\rATE1 Q0 V1 W0 &D2 &K1\r");

    // With the speed chosen as in the settings dialog the probe finds it.
    link.SetScanRates(0);
    link.SetPortName("router");
    link.SetLineSpeed(19200);
    EXPECT_EQ(link.ProbePort(), 1);
}

TEST_F(PortSearchTest, StalledOutputWalksAllSpeeds)
{
    SimRouterOptions held;
    held.outputHeld = true;
    routers.Add("held", held);
    const LinkOptions linkOptions{{{"held"}, false}};
    RouterLink link(nullptr, linkOptions);
    int64_t start = clock.NowMs();
    EXPECT_EQ(link.ScanPorts(), 0);
    // Nine speeds, each with one failed write of about a second.
    EXPECT_EQ(clock.NowMs() - start, 9 * 1000);
}

TEST_F(PortSearchTest, XonXoffSettingsWhenChosen)
{
    routers.Add("router");
    const LinkOptions linkOptions{{{"router"}, false}};
    RouterLink link(nullptr, linkOptions);
    link.SetHardwareFlowControl(0);
    link.SetPortName("router");
    link.SetLineSpeed(57600);
    ASSERT_EQ(link.ConfigurePort(), 1);
    const LineSettings& settings = link.PortSettings();
    EXPECT_FALSE(settings.outxCtsFlow);
    EXPECT_TRUE(settings.outX);
    EXPECT_TRUE(settings.inX);
    EXPECT_EQ(settings.rtsControl, RtsControl::Disable);
    EXPECT_EQ(settings.dtrControl, DtrControl::Enable);
    EXPECT_EQ(settings.byteSize, 8);
    EXPECT_EQ(settings.xonLim, 1);
}

TEST_F(PortSearchTest, NamedPortsFollowInTheirOrderOnce)
{
    const LinkOptions linkOptions{{{"b", "a", "b", ""}, false}};
    RouterLink link(nullptr, linkOptions);
    EXPECT_EQ(link.PortList(), (std::vector<std::string>{"b", "a"}));
}

}
