/*
 * Plays the part of a user in front of the router search: it reads the message boxes, works the
 * "Serial Port Settings" dialog and checks what the search ended with. Devices are registered
 * first, then the search starts on the headless desktop's program thread, and the test answers its
 * boxes in the order they come up. Simulated routers serve the tests of finding and refusing
 * ports, scripted devices those of port capabilities. The results are written by the program's
 * thread, so they are read after ProgramEnded.
 */
#include "link/RouterLink.h"

#include "tests/support/ScriptedSerialDevice.h"
#include "SearchRun.h"
#include "link/LinkOptions.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"
#include "sim/SimRouterProvider.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "platform/os/LastError.h"

namespace {

// Control numbers of the dialog. For a number that is no combo box, Items returns an empty list
// instead of failing, so a changed number shows up as a list mismatch.
constexpr int kConnectorList = 1027;
constexpr int kBaudList = 1028;
constexpr int kHardware = 1029;
constexpr int kXonXoff = 1030;
constexpr int kFlowControlGroup = 1080;

// The fixed start of the first message. The reasons for each port follow it after a blank line.
const char kNotFound[] = "Unable to find the Corvane.\n\nPlease specify which serial port to use.";

class SearchDialogTest : public ::testing::Test {
protected:
    void StartSearch(std::vector<std::string> ports) { run.Start(std::move(ports)); }
    std::vector<std::string> Items(ScriptedUser&, int listId) { return run.Items(listId); }

    // The references below bind to members of run, so run must stay declared before them. found
    // and hardwareFlowControl start at -1, which tells a search that never finished from one that
    // ended with 0.
    SearchRun run{HeadlessDesktop::Time::Virtual};
    ScriptedUser& user = run.user;
    int& found = run.found;
    std::string& portName = run.portName;
    int& lineSpeed = run.lineSpeed;
    int& hardwareFlowControl = run.hardwareFlowControl;
};

class SimSearchDialogTest : public SearchDialogTest {
protected:
    // Must be declared before useDevices, which is constructed from it.
    SimRouterProvider routers;
    ScopedSerialDevices useDevices{routers};
};

TEST_F(SimSearchDialogTest, RouterAtAnotherSpeedIsFoundAfterTheDialog)
{
    SimRouterOptions slow;
    // The router answers at this speed alone. The scan reports it as silent, so the speed picked
    // in the dialog is what makes the connection.
    slow.onlySpeed = 19200;
    routers.Add("router", slow);
    StartSearch({"router"});

    EXPECT_EQ(user.MessageText(), std::string(kNotFound) + "\n\nrouter: silent: it opens, but nothing answers.");
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_EQ(user.ActiveCaption(), "Serial Port Settings");
    // The entries are ordered by rate, not as text: 56K stands for 56000 and so falls between
    // 38400 and 57600. 115200 is preselected although 128K is offered too.
    EXPECT_EQ(Items(user, kBaudList),
        (std::vector<std::string>{"2400", "4800", "9600", "14400", "19200", "38400", "56K", "57600", "115200", "128K"}));
    EXPECT_EQ(user.SelectedItem(kBaudList), "115200");
    EXPECT_EQ(user.SelectedItem(kConnectorList), "router");
    EXPECT_TRUE(user.IsChecked(kHardware));
    ASSERT_TRUE(user.Select(kBaudList, "19200"));
    ASSERT_TRUE(user.Click("Connect"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(found, 1);
    EXPECT_EQ(lineSpeed, 19200);
    EXPECT_EQ(portName, "router");
}

TEST_F(SimSearchDialogTest, WrongChoiceAsksAgainAndCancelFailsTheSearch)
{
    SimRouterOptions modem;
    modem.ordinaryModem = true;
    routers.Add("modem", modem);
    StartSearch({"modem"});
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_TRUE(user.Click("Connect"));
    EXPECT_EQ(user.MessageText(), "The serial port modem does not appear to be connected to the Corvane.\n\n"
                                  "Please make sure the Corvane is powered on and connected to modem.\n\n"
                                  "modem: something answers, but not as the Corvane.");
    // A failed Connect does not end the search: the dialog returns after the message, and Cancel
    // is what makes FindRouter give 0.
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_EQ(user.ActiveCaption(), "Serial Port Settings");
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(found, 0);
}

TEST_F(SimSearchDialogTest, TheFirstMessageNamesEachPortAndWhyItWasGivenUp)
{
    SimRouterOptions modem;
    modem.ordinaryModem = true;
    routers.Add("modem", modem);
    SimRouterOptions slow;
    slow.onlySpeed = 19200;
    routers.Add("slow", slow);
    routers.Add("held");
    SerialPort other;
    // Holding the port open for the rest of the test makes the search see it as in use. "absent"
    // is never registered.
    ASSERT_TRUE(other.Open("held", 0, 0));
    StartSearch({"modem", "slow", "held", "absent"});

    const std::string text = user.MessageText();
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // text after "Last error:" is not compared. The reasons come in the order the ports were
    // given.
    EXPECT_EQ(text.rfind(std::string(kNotFound) + "\n\n"
                                                  "modem: something answers, but not as the Corvane.\n"
                                                  "slow: silent: it opens, but nothing answers.\n"
                                                  "held: in use by another program.\n"
                                                  "absent: does not exist.\n\nLast error:\n",
                        0),
              0u)
        << text;
    ASSERT_TRUE(user.Answer("OK"));
    EXPECT_EQ(user.ActiveCaption(), "Serial Port Settings");
    // Only ports that could be opened are offered; the held and the absent one are left out.
    EXPECT_EQ(Items(user, kConnectorList), (std::vector<std::string>{"modem", "slow"}));
    ASSERT_TRUE(user.Click("Cancel"));
    EXPECT_TRUE(user.ProgramEnded());
}

TEST_F(SimSearchDialogTest, WhenEveryPortIsRefusedTheSearchEndsAfterSayingWhy)
{
    routers.Add("held");
    SerialPort other;
    ASSERT_TRUE(other.Open("held", 0, 0));
    StartSearch({"held", "absent"});
    // The port is held from the start: the scan cannot open it at any speed. No box follows
    // that would claim that no port exists.
    EXPECT_EQ(user.MessageText().rfind(std::string(kNotFound) + "\n\nheld: in use by another program.\n"
                                                                "absent: does not exist.",
                                       0),
              0u)
        << user.MessageText();
    // With no port left to offer, this one OK ends the program and no dialog opens.
    ASSERT_TRUE(user.Answer("OK"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(found, 0);
}

TEST_F(SimSearchDialogTest, APortFreedWhileTheMessageIsUpIsOfferedInTheDialog)
{
    routers.Add("held");
    // Kept by pointer so that the port can be closed in the middle of the test.
    auto other = std::make_unique<SerialPort>();
    ASSERT_TRUE(other->Open("held", 0, 0));
    StartSearch({"held"});
    EXPECT_NE(user.MessageText().find("held: in use by another program."), std::string::npos);
    // The port must be freed before OK is pressed: the dialog's choice of ports is made after the
    // message. Otherwise the search would end here, as it does when every port is refused.
    other.reset();
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_EQ(user.ActiveCaption(), "Serial Port Settings");
    ASSERT_TRUE(user.Click("Connect"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(found, 1);
}

// Port capabilities shown in the dialog, on scripted devices.
class CapabilityDialogTest : public SearchDialogTest {
protected:
    ScriptedDevices devices;
    ScopedSerialDevices useDevices{devices};
};

TEST_F(CapabilityDialogTest, ConnectorsSortedWithoutRegardToCase)
{
    devices.Add("COM10");
    devices.Add("com2");
    devices.Add("Com1");
    StartSearch({"COM10", "Com1", "com2"});
    ASSERT_TRUE(user.Answer("OK"));
    // Ignoring case, "com1" is a prefix of "com10", and "com10" precedes "com2" because '1' sorts
    // before '2'; the numbers are not compared as numbers. A comparison that respects case would
    // put COM10 first, since 'O' sorts before 'o'.
    EXPECT_EQ(Items(user, kConnectorList), (std::vector<std::string>{"Com1", "COM10", "com2"}));
    // The last port the scan tried is preselected, although it is not the first entry.
    EXPECT_EQ(user.SelectedItem(kConnectorList), "com2");
    ASSERT_TRUE(user.Click("Cancel"));
}

TEST_F(CapabilityDialogTest, FlowControlFollowsThePortsCapabilities)
{
    Script& plain = devices.Add("a-plain");
    plain.capabilities.providedCapabilities = PortCapability::kXonXoff;
    Script& fixed = devices.Add("b-fixed");
    // Neither speed nor flow control can be set on this port, so the dialog disables both.
    fixed.capabilities.settableParams = 0;
    StartSearch({"a-plain", "b-fixed"});
    ASSERT_TRUE(user.Answer("OK"));

    // The scan tried b-fixed last, so a-plain has to be selected explicitly. That checks XON/XOFF,
    // the state which the switch to b-fixed must then preserve.
    ASSERT_TRUE(user.Select(kConnectorList, "a-plain"));
    EXPECT_TRUE(user.IsChecked(kXonXoff));
    EXPECT_FALSE(user.IsEnabled(kHardware));
    EXPECT_TRUE(user.IsEnabled(kXonXoff));

    // Without settable flow control the buttons keep what the previous port left.
    ASSERT_TRUE(user.Select(kConnectorList, "b-fixed"));
    EXPECT_FALSE(user.IsEnabled(kFlowControlGroup));
    EXPECT_FALSE(user.IsEnabled(kXonXoff));
    EXPECT_TRUE(user.IsChecked(kXonXoff));
    EXPECT_FALSE(user.IsEnabled(kBaudList));
    ASSERT_TRUE(user.Click("Connect"));
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_TRUE(user.Click("Cancel"));
    ASSERT_TRUE(user.ProgramEnded());
    EXPECT_EQ(hardwareFlowControl, 0);
}

TEST_F(CapabilityDialogTest, FixedPortSelectedFirstHasNeitherButtonChecked)
{
    Script& fixed = devices.Add("fixed");
    fixed.capabilities.settableParams = 0;
    StartSearch({"fixed"});
    ASSERT_TRUE(user.Answer("OK"));
    // No port was selected before this one, so there is no earlier button state to keep.
    EXPECT_FALSE(user.IsChecked(kHardware));
    EXPECT_FALSE(user.IsChecked(kXonXoff));
    ASSERT_TRUE(user.Click("Connect"));
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_TRUE(user.Click("Cancel"));
    ASSERT_TRUE(user.ProgramEnded());
    EXPECT_EQ(hardwareFlowControl, 0);
}

TEST_F(CapabilityDialogTest, RefusedPermissionIsTheReasonAndNoBoxClaimsThatNoPortExists)
{
    devices.Deny("ttyLocked");
    StartSearch({"ttyLocked"});
    std::string text = user.MessageText();
    // The whole text is compared here, system error included, so the error of the refused open
    // must still be the last one when the message is built.
    EXPECT_EQ(text, std::string(kNotFound) + "\n\nttyLocked: permission denied.\n\nLast error:\n" +
                        SystemErrorText(EACCES));
    ASSERT_TRUE(user.Answer("OK"));
    EXPECT_TRUE(user.ProgramEnded());
}

// Each case sets one of the two limits and leaves the other 0: maxBaud is a capability bit,
// maxBaudRate a plain rate. A limit of 0 does not restrict the list.
struct BaudCase {
    uint32_t maxBaud;
    uint32_t maxBaudRate;
    std::vector<std::string> offered;
    std::string preselected;
};

TEST_F(CapabilityDialogTest, BaudListOffersTheRatesThePortCanRun)
{
    const std::vector<BaudCase> cases = {
        {0, 115200, {"2400", "4800", "9600", "14400", "19200", "38400", "56K", "57600", "115200"}, "115200"},
        {0, 38400, {"2400", "4800", "9600", "14400", "19200", "38400"}, "38400"},
        // The bit of 57600 is above that of 115200: compared by rate, 115200 is not offered.
        {0x40000, 0, {"2400", "4800", "9600", "14400", "19200", "38400", "56K", "57600"}, "57600"},
        {0, 2400, {"2400"}, "2400"},
    };
    std::vector<std::string> names;
    // Each case gets its own port, so a single search covers them all and index i links port and
    // case.
    for (size_t i = 0; i < cases.size(); ++i) {
        names.push_back("port" + std::to_string(i));
        Script& script = devices.Add(names.back());
        script.capabilities.maxBaud = cases[i].maxBaud;
        script.capabilities.maxBaudRate = cases[i].maxBaudRate;
    }
    StartSearch(names);
    ASSERT_TRUE(user.Answer("OK"));
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(user.Select(kConnectorList, names[i]));
        EXPECT_EQ(Items(user, kBaudList), cases[i].offered) << i;
        // The preselected speed is worked out anew for each port: going from the 38400 port to the
        // 57600 one, it rises again instead of staying at 38400.
        EXPECT_EQ(user.SelectedItem(kBaudList), cases[i].preselected) << i;
    }
    ASSERT_TRUE(user.Click("Cancel"));
}

// The system's port list cannot be read: its message comes first, whatever follows.
class UnreadableListTest : public ::testing::Test {
protected:
    // Returns once the first message is answered, while body may still be running on the program's
    // thread. Body and options are therefore captured by value, and whatever body refers to must
    // live until the program has ended.
    void Start(std::vector<std::string> namedPorts, std::function<void(RouterLink&)> body)
    {
        // The second value is true here and false in SearchRun: the system's port list is wanted
        // as well, and the root that does not exist makes reading it fail.
        const LinkOptions options{{std::move(namedPorts), true, "/nonexistent-corvane-root"}};
        desktop.Start([body, options] {
            RouterLink link(nullptr, options);
            body(link);
        });
        EXPECT_EQ(user.MessageText().rfind("RegOpenKeyEx error\n\nLast error:\n", 0), 0u);
        EXPECT_TRUE(user.Answer("OK"));
    }
    HeadlessDesktop desktop;
    ScriptedUser user{desktop};
};

TEST_F(UnreadableListTest, SearchWithoutNamedPortsFails)
{
    int found = -1;
    Start({}, [&](RouterLink& link) { found = link.FindRouter(); });
    EXPECT_EQ(user.MessageText().rfind(kNotFound, 0), 0u);
    ASSERT_TRUE(user.Answer("OK"));
    // No port was named and none could be listed, so this box does follow, unlike when named ports
    // are merely refused.
    EXPECT_EQ(user.MessageText().rfind("No serial port can be found", 0), 0u);
    ASSERT_TRUE(user.Answer("OK"));
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(found, 0);
}

TEST_F(UnreadableListTest, NamedPortsAreStillOffered)
{
    std::vector<std::string> ports;
    Start({"/nonexistent-corvane-port"}, [&](RouterLink& link) { ports = link.PortList(); });
    // The named port survives the failed listing, and no second box appears.
    EXPECT_TRUE(user.ProgramEnded());
    EXPECT_EQ(ports, std::vector<std::string>{"/nonexistent-corvane-port"});
}

}
