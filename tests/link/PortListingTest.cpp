/*
 * Checks the text PortListing::Text gives for a made-up system built in a temporary directory.
 * FakeSystem writes the sysfs, proc and by-id entries; the first test then adds the device nodes
 * as links to pseudo-terminals, starts a process that holds one of them and compares the whole
 * text, so order and wording both count. The directory, the pseudo-terminals and the holder must
 * live until Text returns, because the text reports their state. The second test covers options
 * that name nothing.
 */
#include "link/PortListing.h"

#include "link/PortDirectory.h"
#include "tests/support/PortHolderProcess.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A copy of a system's sysfs and /dev/serial/by-id: an 8250 console, an 8250 port of unknown
// type, a working 8250 port, a USB adapter with its by-id name, the 64 virtual consoles and the
// pseudo-terminal multiplexer.
class FakeSystem {
public:
    explicit FakeSystem(const std::string& rootPath) : root(rootPath)
    {
        fs::create_directories(root / "proc");
        // This line alone makes ttyS0 a console: its type is 4, like that of ttyS2, which is
        // listed as a port.
        std::ofstream(root / "proc/consoles") << "ttyS0                -W- (EC  p a)    4:64\n";
        Add8250("ttyS0", 4);
        Add8250("ttyS1", 0);
        Add8250("ttyS2", 4);
        for (int console = 0; console < 64; ++console)
            fs::create_directories(root / "sys/class/tty" / ("tty" + std::to_string(console)));
        // ptmx gets no device entry and so has no driver, which puts it on the last line of the
        // listing.
        fs::create_directories(root / "sys/class/tty/ptmx");

        // The USB attributes sit two levels above ttyUSB0, at the device 1-2 and not at its
        // interface 1-2:1.0, so they have to be looked for upwards from the port.
        const fs::path usb = root / "sys/devices/pci0000:00/usb1/1-2";
        fs::create_directories(usb / "1-2:1.0/ttyUSB0");
        Write(usb / "idVendor", "0403");
        Write(usb / "idProduct", "6001");
        Write(usb / "serial", "A10K5XYZ");
        Write(usb / "manufacturer", "FTDI");
        Write(usb / "product", "FT232R USB UART");
        fs::create_directories(root / "sys/bus/usb-serial/drivers/ftdi_sio");
        fs::create_symlink("../../../../../bus/usb-serial/drivers/ftdi_sio", usb / "1-2:1.0/ttyUSB0/driver");
        fs::create_directories(root / "sys/class/tty/ttyUSB0");
        fs::create_symlink("../../../devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0", root / "sys/class/tty/ttyUSB0/device");
        fs::create_directories(root / "dev/serial/by-id");
        // Resolves to dev/ttyUSB0 under the root, which is itself a link that the test makes
        // later.
        fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5XYZ-if00-port0");
    }

private:
    void Add8250(const std::string& name, int type)
    {
        const fs::path tty = root / "sys/class/tty" / name;
        fs::create_directories(tty / "device");
        // The target directory is never created here, so the driver's name can come only from the
        // last part of the link.
        fs::create_symlink("../../../../bus/platform/drivers/serial8250", tty / "device/driver");
        Write(tty / "type", std::to_string(type));
    }
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text << "\n"; }

    fs::path root;
};

TEST(PortListingTest, ListsThePortsInSearchOrderWithWhatTheSystemKnowsWhoHoldsThemAndWhyOthersAreLeftOut)
{
    TempDirectory directory;
    FakeSystem system(directory.File("root"));
    // The system's devices of the copy: ttyS2 free, ttyUSB0 held by another program.
    PtyPair free, held, named;
    ASSERT_FALSE(free.slavePath.empty() || held.slavePath.empty() || named.slavePath.empty());
    fs::create_symlink(free.slavePath, directory.File("root/dev/ttyS2"));
    fs::create_symlink(held.slavePath, directory.File("root/dev/ttyUSB0"));
    PortHolderProcess holder(held.slavePath, "picocom");
    // The listing must not run before the port is held, or ttyUSB0 would not be reported as in
    // use.
    ASSERT_TRUE(holder.Ready());
    const std::string link = directory.File("router");
    fs::create_symlink(named.slavePath, link);
    const std::string capture = directory.File("capture.bin");
    WriteWholeFile(capture, "");

    // ttyUSB0 is both named and found in the system: it is listed once, in its system place and
    // without the note that it was named. The root directory does not show in the text, so
    // root/dev/ttyS2 appears as /dev/ttyS2.
    const std::string text = PortListing::Text({{link, "ttyUSB0", capture}, true, directory.File("root")});

    EXPECT_EQ(text, "/dev/ttyS2: driver serial8250, this user can open it\n"
                    "/dev/ttyUSB0: driver ftdi_sio, USB 0403:6001 FTDI FT232R USB UART, serial A10K5XYZ, "
                    "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5XYZ-if00-port0, "
                    "in use by another program: picocom (process " + std::to_string(holder.Pid()) + ")\n" +
                        link + ": pseudo-terminal " + named.slavePath + ", this user can open it, named with --port or CORVANE_PORTS\n" +
                        capture + ": warning: not a serial port (a regular file), named with --port or CORVANE_PORTS\n"
                    "left out: /dev/ttyS0 (console)\n"
                    "left out: /dev/ttyS1 (unknown UART type)\n"
                    "left out: 64 virtual consoles (tty0 to tty63)\n"
                    "left out, no driver (not serial ports): ptmx\n");
}

TEST(PortListingTest, SaysWhenNoPortWouldBeProbed)
{
    EXPECT_EQ(PortListing::Text({}), "no port would be probed\n");
}

}
