#include "link/RouterLink.h"

#include "tests/support/AnsweringDesktop.h"
#include "link/LinkOptions.h"
#include "link/MessageBoxes.h"
#include "link/PortSearch.h"
#include "link/RouterMessages.h"
#include "platform/os/Clock.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

class PortSearchTest : public ::testing::Test {
protected:
    // Each object is declared before the scope that puts it in use, so on destruction the scopes
    // end first, while the clock and the devices still exist.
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
        // Counted before the call is passed on, so a failed open counts too.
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

// What a link made for a command tells.
class RecordedMessages : public RouterMessages {
public:
    void Tell(const std::string& text, int) override { told.push_back(text); }
    std::vector<std::string> told;
};

// A search that may not ask the user ends where the wizard would open the settings dialog: one
// message naming every port with its reason, the same findings for the caller, and nothing
// shown on a desktop. A speed given is the only one probed.
TEST_F(PortSearchTest, SearchThatMayNotAskTellsEveryPortOnceAndShowsNothing)
{
    SimRouterOptions modem;
    modem.ordinaryModem = true;
    routers.Add("modem", modem);
    SimRouterOptions slow;
    slow.onlySpeed = 19200;
    SimRouter& slowRouter = routers.Add("slow", slow);
    RecordedMessages messages;
    std::vector<std::string> problems;
    std::vector<std::string> boxes = RunAnsweringMessages(
        [&] {
            RouterLink link(messages, LinkOptions{{{"modem", "slow", "gone"}, false}});
            EXPECT_EQ(link.FindRouter(), 0);
            const std::vector<PortSearch::Finding>& givenUp = link.Search().GivenUp();
            ASSERT_EQ(givenUp.size(), 3u);
            EXPECT_EQ(givenUp[0].port, "modem");
            EXPECT_EQ(givenUp[1].port, "slow");
            EXPECT_EQ(givenUp[1].text, "silent: it opens, but nothing answers");
            EXPECT_EQ(givenUp[2].port, "gone");
        },
        [&](const std::string& problem) { problems.push_back(problem); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(messages.told.size(), 1u);
    for (const char* line : {"\n\nmodem: ", "\nslow: silent", "\ngone: "})
        EXPECT_NE(messages.told[0].find(line), std::string::npos) << line << " in " << messages.told[0];

    LinkOptions atSpeed{{{"slow"}, false}};
    atSpeed.speed = 19200;
    RouterLink link(messages, atSpeed);
    ASSERT_EQ(link.FindRouter(), 1);
    EXPECT_EQ(link.LineSpeed(), 19200);
    EXPECT_EQ(slowRouter.Log().Commands(), kProbe);
}

// The wizard's face of the same messages: a search of many ports tells a line for each, and the
// box shows them all, however long the text.
TEST_F(PortSearchTest, ABoxShowsAMessageWhole)
{
    std::string text = "The search found no router.\n";
    for (int port = 0; port < 64; ++port)
        text += "\n/dev/ttyUSB" + std::to_string(port) + ": does not exist.";
    std::vector<std::string> boxes = RunAnsweringMessages([&] { MessageBoxes(nullptr).Tell(text, 0); },
        [](const std::string& problem) { ADD_FAILURE() << problem; });
    EXPECT_EQ(boxes, std::vector<std::string>{text});
}

TEST_F(PortSearchTest, NamedPortsFollowInTheirOrderOnce)
{
    const LinkOptions linkOptions{{{"b", "a", "b", ""}, false}};
    RouterLink link(nullptr, linkOptions);
    EXPECT_EQ(link.PortList(), (std::vector<std::string>{"b", "a"}));
}

}
