/*
 * Exercises PosixSerialDevice and SerialPort on the slave end of a pseudo-terminal, while the test
 * holds the master end as the far side of the cable. The device tests cover exclusive opening,
 * lock files and line settings; the SerialPort tests cover modem lines, data in both directions,
 * purging and hang-up. Failures are told apart by GetLastError(), which has to be read right after
 * the failing call, before another call can replace the code.
 */
#include "platform/serial/PosixSerialDevice.h"

#include "tests/support/PtyPair.h"
#include "link/SerialPort.h"
#include "platform/os/LastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <poll.h>

namespace {

// Waits up to two seconds. poll also counts a hang-up or an error as an event, so true means that
// a read will not block, not that bytes have arrived.
bool WaitReadable(int fd)
{
    pollfd pfd{fd, POLLIN, 0};
    return poll(&pfd, 1, 2000) == 1;
}

// Collects bytes until the line falls quiet: up to two seconds for the first ones, then a gap of
// 50 ms ends the text. A packet of 3000 bytes needs at least 12 rounds with this buffer of 256.
// End of file or a read error also ends it, and what was gathered so far is returned.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[256];
    while (WaitReadable(fd)) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 50) != 1)
            break;
    }
    return text;
}

class PosixSerialDeviceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
    // slavePath without checking it again.
    void SetUp() override { ASSERT_FALSE(pty.slavePath.empty()); }
    PtyPair pty;
};

TEST_F(PosixSerialDeviceTest, OpenIsExclusive)
{
    auto device = PosixSerialDevice::Open(pty.slavePath);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(PosixSerialDevice::Open(pty.slavePath), nullptr);
    EXPECT_EQ(GetLastError(), EBUSY);
    // Destroying the device closes the port and ends the exclusive hold, so the next open must
    // succeed.
    device.reset();
    EXPECT_NE(PosixSerialDevice::Open(pty.slavePath), nullptr);
}

TEST_F(PosixSerialDeviceTest, LiveLockFileOfAnotherProcessMeansInUse)
{
    std::filesystem::path lockDir = "/run/lock";
    if (!std::filesystem::is_directory(lockDir) || access(lockDir.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no writable lock directory";
    // Cutting five characters removes "/dev/", and the slash left over cannot stand in a file
    // name: "/dev/pts/3" becomes "pts/3", then "pts_3", and the lock file is "LCK..pts_3".
    std::string name = pty.slavePath.substr(5); // pts/N
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::path lockFile = lockDir / ("LCK.." + name);
    // The temporary stream is closed at the end of the statement, so the process number, padded to
    // ten characters, is in the file before Open looks at it.
    std::ofstream(lockFile) << "         1\n"; // init is always alive
    EXPECT_EQ(PosixSerialDevice::Open(pty.slavePath), nullptr);
    EXPECT_EQ(GetLastError(), EBUSY);
    // Linux process numbers stay below 4194304, so this one cannot belong to a running process.
    std::ofstream(lockFile) << "  99999999\n"; // no such process: a stale lock
    EXPECT_NE(PosixSerialDevice::Open(pty.slavePath), nullptr);
    std::filesystem::remove(lockFile);
}

TEST_F(PosixSerialDeviceTest, MissingPortAndNonTerminalFail)
{
    EXPECT_EQ(PosixSerialDevice::Open("/dev/corvane-no-such-port"), nullptr);
    EXPECT_EQ(GetLastError(), ENOENT);
    // This open gets as far as a real device, which then turns out to be no terminal; hence ENOTTY
    // and not ENOENT.
    EXPECT_EQ(PosixSerialDevice::Open("/dev/null"), nullptr);
    EXPECT_EQ(GetLastError(), ENOTTY);
}

TEST_F(PosixSerialDeviceTest, EveryTableSpeedIsSetAndReadBack)
{
    auto device = PosixSerialDevice::Open(pty.slavePath);
    ASSERT_NE(device, nullptr);
    LineSettings settings;
    ASSERT_TRUE(device->GetState(settings));
    // On Linux 14400, 56000 and 128000 have no speed constant in termios, so a device limited to
    // those constants would fail here.
    for (uint32_t rate : {2400u, 4800u, 9600u, 14400u, 19200u, 38400u, 56000u, 57600u, 115200u, 128000u}) {
        settings.baudRate = rate;
        EXPECT_TRUE(device->SetState(settings)) << rate;
        LineSettings back;
        ASSERT_TRUE(device->GetState(back));
        EXPECT_EQ(back.baudRate, rate);
        EXPECT_EQ(back.byteSize, 8);
    }
    // In termios a speed of zero means hang up, so it must be refused and not passed on.
    settings.baudRate = 0;
    EXPECT_FALSE(device->SetState(settings));
    EXPECT_EQ(GetLastError(), EINVAL);
}

// Whatever uses the port next finds it as it was before this program opened it.
TEST_F(PosixSerialDeviceTest, ClosingPutsBackTheSettingsFoundAtTheOpen)
{
    LineSettings found;
    {
        auto device = PosixSerialDevice::Open(pty.slavePath);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->GetState(found));
        LineSettings changed = found;
        // The new values are chosen to differ from whatever was found: 9600 turns into 115200, but
        // 115200 turns into 2400. Otherwise the check after reopening would pass even if closing
        // restored nothing.
        changed.baudRate = found.baudRate == 115200 ? 2400 : 115200;
        changed.outxCtsFlow = !found.outxCtsFlow;
        changed.rtsControl = found.outxCtsFlow ? RtsControl::Enable : RtsControl::Handshake;
        ASSERT_TRUE(device->SetState(changed));
        LineSettings now;
        ASSERT_TRUE(device->GetState(now));
        ASSERT_NE(now.baudRate, found.baudRate);
    }
    // The first device is gone at the end of the block above. It has to be, because opening is
    // exclusive and the old settings come back at the close.
    auto again = PosixSerialDevice::Open(pty.slavePath);
    ASSERT_NE(again, nullptr);
    LineSettings back;
    ASSERT_TRUE(again->GetState(back));
    EXPECT_EQ(back.baudRate, found.baudRate);
    EXPECT_EQ(back.outxCtsFlow, found.outxCtsFlow);
}

TEST_F(PosixSerialDeviceTest, FlowControlAndKeptFields)
{
    auto device = PosixSerialDevice::Open(pty.slavePath);
    ASSERT_NE(device, nullptr);
    LineSettings settings;
    ASSERT_TRUE(device->GetState(settings));
    settings.baudRate = 115200;
    settings.outxCtsFlow = false;
    settings.rtsControl = RtsControl::Disable;
    settings.outX = settings.inX = true;
    // termios has no place for xonLim and abortOnError, so they can be read back only if the
    // device remembers them itself.
    settings.xonLim = 1;
    settings.abortOnError = true;
    ASSERT_TRUE(device->SetState(settings));
    LineSettings back;
    ASSERT_TRUE(device->GetState(back));
    EXPECT_TRUE(back.outX);
    EXPECT_TRUE(back.inX);
    EXPECT_FALSE(back.outxCtsFlow);
    EXPECT_EQ(back.xonLim, 1);
    EXPECT_TRUE(back.abortOnError);

    // The second change goes from XON/XOFF to RTS/CTS and must clear the first mode, not add to
    // it.
    settings.outX = settings.inX = false;
    settings.outxCtsFlow = true;
    settings.rtsControl = RtsControl::Handshake;
    ASSERT_TRUE(device->SetState(settings));
    ASSERT_TRUE(device->GetState(back));
    EXPECT_TRUE(back.outxCtsFlow);
    EXPECT_FALSE(back.outX);
}

TEST_F(PosixSerialDeviceTest, PseudoTerminalHasNoModemLines)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath, 0, 0));
    // A start value other than zero proves that GetModemStatus really writes its result.
    uint32_t status = 123;
    EXPECT_TRUE(port.GetModemStatus(status));
    EXPECT_EQ(status, 0u);
    LineSettings settings;
    ASSERT_TRUE(port.GetState(settings));
    settings.baudRate = 115200;
    EXPECT_TRUE(port.SetState(settings));
    // Switching DTR fails as the driver says.
    EXPECT_EQ(port.SetDtr(false), 0);
    EXPECT_EQ(GetLastError(), ENOTTY);

    PortCapabilities capabilities;
    ASSERT_TRUE(port.GetProperties(capabilities));
    EXPECT_EQ(capabilities.maxBaud, PortCapability::kBaudUser);
    // Both sets of flags are compared for equality, so an additional capability fails the test
    // just like a lost one.
    EXPECT_EQ(capabilities.settableParams, PortCapability::kSettableBaud | PortCapability::kSettableHandshaking);
    EXPECT_EQ(capabilities.providedCapabilities, PortCapability::kRtsCts | PortCapability::kXonXoff);
    EXPECT_EQ(capabilities.currentRxQueue, 1024u);
}

TEST_F(PosixSerialDeviceTest, BytesPassBothWaysAndPurgeDropsOnlyInput)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath, 0, 0));
    LineSettings settings;
    ASSERT_TRUE(port.GetState(settings));
    settings.baudRate = 115200;
    ASSERT_TRUE(port.SetState(settings));
    ASSERT_TRUE(port.SetTimeouts(kMaxDword, 500));

    std::string packet(3000, 'x');
    // A carriage return would show any translation on output, and a zero byte would show a write
    // that stops at the end of a C string.
    packet[0] = '\r';
    packet[1] = '\0';
    EXPECT_EQ(port.Write(packet.data(), int(packet.size())), int(packet.size()));
    EXPECT_EQ(ReadAll(pty.master), packet);

    ASSERT_EQ(write(pty.master, "junk", 4), 4);
    char buffer[16];
    ASSERT_EQ(port.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ju");
    // "nk" of "junk" is still waiting here. If the purge missed it, the next read would begin with
    // those two bytes instead of "ok".
    EXPECT_TRUE(port.Purge());
    ASSERT_EQ(write(pty.master, "ok", 2), 2);
    // Sixteen bytes are asked for and two are there: Read must hand over what has come and not
    // wait for a full buffer.
    int got = port.Read(buffer, sizeof buffer);
    ASSERT_EQ(got, 2);
    EXPECT_EQ(std::string(buffer, 2), "ok");

    // Our own bytes that the other side has not read yet survive a purge.
    ASSERT_EQ(port.Write("ATZ\r", 4), 4);
    EXPECT_TRUE(port.Purge());
    EXPECT_EQ(ReadAll(pty.master), "ATZ\r");
}

TEST_F(PosixSerialDeviceTest, HangUpOfTheOtherSideFailsTheRead)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath, 0, 0));
    ASSERT_TRUE(port.SetTimeouts(kMaxDword, 500));
    pty.CloseMaster();
    char buffer[8];
    // Read may report the hang-up as 0 or as a negative count, but EIO must be the last error
    // either way.
    EXPECT_LE(port.Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), EIO);
}

}
