/*
 * Checks how SystemSerialPorts picks and orders ports from a tty listing, and how PortDirectory
 * joins that list with ports named by the user. FakeSystem builds such a listing under a temporary
 * root, and the root is passed to the code under test in place of the real one. A list is opened
 * and then stepped through with Next(), where 0 means that a name was delivered and any other
 * value ends the loop.
 */
#include "platform/serial/SystemSerialPorts.h"

#include "link/PortDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A small copy of the system's tty listing.
class FakeSystem {
public:
    FakeSystem()
    {
        // The process number keeps test runs at the same time apart; whatever an earlier run left
        // under the same name is removed first.
        root = fs::temp_directory_path() / ("corvane-tty-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "proc");
    }
    ~FakeSystem() { fs::remove_all(root); }

    // A null driver leaves out the device directory and a null type leaves out the type file, so
    // both absences can be tested.
    void AddTty(const std::string& name, const char* driver, const char* type = nullptr)
    {
        fs::path tty = root / "sys/class/tty" / name;
        fs::create_directories(tty);
        if (driver) {
            fs::create_directories(tty / "device");
            // The target is not created and the link dangles, so the listing has to work from the
            // link itself.
            fs::create_symlink(std::string("../../bus/drivers/") + driver, tty / "device/driver");
        }
        if (type)
            std::ofstream(tty / "type") << type << "\n";
    }
    // An ofstream creates no directories and fails without a word if one is missing. The
    // constructor makes "proc"; for files of a tty, AddTty has to be called first.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    fs::path root;
};

std::vector<std::string> ListAll(SystemSerialPorts& ports)
{
    std::vector<std::string> names;
    EXPECT_EQ(ports.Open(), 0);
    EXPECT_EQ(ports.QueryInfo(), 0);
    std::string name;
    // An error ends this loop as well as the end of the list does, so a failure in the middle
    // shows up as missing names.
    while (ports.Next(name) == 0)
        names.push_back(name);
    return names;
}

TEST(SystemSerialPortsTest, ListsRealPortsInNaturalOrderLeavingOutConsolesAndUnknownUarts)
{
    FakeSystem system;
    system.AddTty("ttyS0", "serial8250", "4");  // the console
    system.AddTty("ttyS1", "serial8250", "0");  // no UART behind it
    system.AddTty("ttyS10", "serial8250", "4");
    system.AddTty("ttyS2", "serial8250", "4");
    system.AddTty("ttyUSB0", "ftdi_sio");
    system.AddTty("ttyAMA0", "uart-pl011", "4"); // a console named only in /proc/consoles
    system.AddTty("tty1", nullptr);
    system.AddTty("console", nullptr);
    // The two console sources are used together: this file rules out ttyS0, and the next one
    // ttyAMA0.
    system.Write("sys/class/tty/console/active", "tty0 ttyS0\n");
    system.Write("proc/consoles", "ttyAMA0              -W- (EC  p a)  204:64\n");

    SystemSerialPorts ports(system.root.string());
    // Plain text order would put ttyS10 before ttyS2. ttyUSB0 has no type file and is listed all
    // the same; only a type of 0 counts as unknown here.
    EXPECT_EQ(ListAll(ports), (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0"}));
    std::vector<std::string> leftOut;
    for (const SystemSerialPorts::LeftOutPort& port : ports.LeftOut())
        leftOut.push_back(port.name + ": " + port.reason);
    EXPECT_EQ(leftOut, (std::vector<std::string>{"console: no driver", "tty1: no driver", "ttyAMA0: console",
                                                 "ttyS0: console", "ttyS1: unknown UART type"}));
}

TEST(SystemSerialPortsTest, MissingListingFailsToOpen)
{
    SystemSerialPorts ports("/nonexistent-corvane-root");
    EXPECT_EQ(ports.Open(), ENOENT);
}

TEST(SystemSerialPortsTest, NaturalOrder)
{
    // Digits compare as numbers, so 2 comes before 10. In the third check S against U decides
    // before the digits are reached. Equal names must give false, as sorting needs a strict order.
    EXPECT_TRUE(SystemSerialPorts::NaturalLess("ttyS2", "ttyS10"));
    EXPECT_FALSE(SystemSerialPorts::NaturalLess("ttyS10", "ttyS2"));
    EXPECT_TRUE(SystemSerialPorts::NaturalLess("ttyS9", "ttyUSB0"));
    EXPECT_TRUE(SystemSerialPorts::NaturalLess("ttyS", "ttyS0"));
    EXPECT_FALSE(SystemSerialPorts::NaturalLess("ttyS3", "ttyS3"));
}

TEST(PortDirectoryTest, SystemPortsComeBeforeNamedOnes)
{
    FakeSystem system;
    system.AddTty("ttyUSB1", "ftdi_sio");
    system.AddTty("ttyUSB0", "ftdi_sio");
    // Two system ports and three named ones give three names: "/dev/ttyUSB0" and the bare
    // "ttyUSB1" are already in the system's list and are not repeated.
    PortDirectory directory({{"/dev/pts/7", "/dev/ttyUSB0", "ttyUSB1"}, true, system.root.string()});
    ASSERT_EQ(directory.Open(), 0);
    ASSERT_EQ(directory.QueryInfo(), 0);
    std::vector<std::string> names;
    std::string name;
    while (directory.Next(name) == 0)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/pts/7"}));

    // With the flag false the two ports of the fake system stay out, and the list ends after the
    // one named port.
    PortDirectory named({{"/dev/pts/7"}, false, system.root.string()});
    ASSERT_EQ(named.Open(), 0);
    ASSERT_EQ(named.Next(name), 0);
    EXPECT_EQ(name, "/dev/pts/7");
    EXPECT_EQ(named.Next(name), PortDirectory::kNoMoreItems);
}

// When the system's list cannot be read, or breaks off at an entry whose link cannot be read,
// the step fails with the system's code, and the ports named by the user still follow the part
// of the system's list that was read.
TEST(PortDirectoryTest, NamedPortsOutliveAnUnreadableSystemList)
{
    FakeSystem system;
    system.AddTty("ttyS4", "serial8250", "4");
    // ttyS5 comes after ttyS4 in the order, so one good port is delivered before the listing
    // breaks off.
    system.AddTty("ttyS5", nullptr);
    fs::create_directories(system.root / "sys/class/tty/ttyS5/device");
    // A driver entry that is no link: readlink fails with EINVAL.
    system.Write("sys/class/tty/ttyS5/device/driver", "");
    struct Case {
        std::string root;
        int openError;
        std::vector<std::string> listed;
        int nextError;
    };
    const Case cases[] = {
        {"/nonexistent-corvane-root", ENOENT, {}, 0},
        {system.root.string(), 0, {"/dev/ttyS4"}, EINVAL},
    };
    for (const Case& c : cases) {
        PortDirectory directory({{"/dev/pts/7", "simlink"}, true, c.root});
        EXPECT_EQ(directory.Open(), c.openError) << c.root;
        // The directory counts as open even where Open returned an error; otherwise the named
        // ports could not be stepped through.
        EXPECT_TRUE(directory.IsOpen());
        EXPECT_EQ(directory.QueryInfo(), 0);
        std::vector<std::string> names;
        std::string name;
        int result = 0;
        while ((result = directory.Next(name)) == 0)
            names.push_back(name);
        // Next reports the error once in place of a name, and stepping on then yields the named
        // ports. In the first case the error came from Open already, so a single loop gets them
        // all.
        if (c.nextError) {
            EXPECT_EQ(result, c.nextError) << c.root;
            while (directory.Next(name) == 0)
                names.push_back(name);
        }
        std::vector<std::string> expected = c.listed;
        expected.insert(expected.end(), {"/dev/pts/7", "simlink"});
        EXPECT_EQ(names, expected) << c.root;
    }
}

}
