#include "platform/serial/PosixSerialDevice.h"

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "platform/serial/PortHolders.h"

// termios2 (asm/termbits.h) gives arbitrary speeds through BOTHER; it cannot be mixed with
// <termios.h>, so everything here goes through ioctl.
#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Modem status bits as the system reports them to its callers.
constexpr uint32_t kCtsOn = 0x10;
constexpr uint32_t kDsrOn = 0x20;
constexpr uint32_t kRingOn = 0x40;
constexpr uint32_t kCarrierOn = 0x80;

constexpr int kTtyMajor = 4;            // ttyS*: the platform's UARTs
constexpr int kLowDensityMajor = 204;   // on-chip UARTs of other platforms
constexpr int kDrainPollMs = 2;
// How long a closing port lets its queued output leave before its settings go back.
constexpr int64_t kRestoreDrainMs = 500;

struct StandardSpeed {
    uint32_t rate;
    unsigned code;
};
constexpr StandardSpeed kStandardSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

unsigned SpeedCode(uint32_t rate)
{
    for (const StandardSpeed& speed : kStandardSpeeds)
        if (speed.rate == rate)
            return speed.code;
    return BOTHER;
}

uint32_t OutputSpeed(const termios2& tio)
{
    unsigned code = tio.c_cflag & CBAUD;
    if (code == BOTHER)
        return tio.c_ospeed;
    for (const StandardSpeed& speed : kStandardSpeeds)
        if (speed.code == code)
            return speed.rate;
    return 0;
}

// The terminal's settings; false with the last error set.
bool GetTermios(int fd, termios2& tio)
{
    if (ioctl(fd, TCGETS2, &tio) == 0)
        return true;
    SetLastError(errno);
    return false;
}

bool SetTermios(int fd, const termios2& tio)
{
    if (ioctl(fd, TCSETS2, &tio) == 0)
        return true;
    SetLastError(errno);
    return false;
}

bool NotSupportedHere(int error)
{
    return error == ENOTTY || error == EINVAL;
}

bool IsUart(int fd, serial_struct& info)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    int major = static_cast<int>(major(st.st_rdev));
    if (major != kTtyMajor && major != kLowDensityMajor)
        return false;
    return ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
}

}

std::string PosixSerialDevice::DevicePath(const std::string& name)
{
    return name.find('/') == std::string::npos ? "/dev/" + name : name;
}

bool PosixSerialDevice::ReadLineSpeed(int fd, uint32_t& rate)
{
    termios2 tio;
    if (!GetTermios(fd, tio))
        return false;
    rate = OutputSpeed(tio);
    return true;
}

std::unique_ptr<SerialDevice> PosixSerialDevice::Open(const std::string& name)
{
    std::string path = DevicePath(name);
    if (PortHolders::LockFileOwner(path) != 0) {
        SetLastError(EBUSY);
        return nullptr;
    }
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno);
        return nullptr;
    }
    termios2 tio;
    if (!GetTermios(fd, tio)) {
        SetLastError(ENOTTY); // whatever the driver says: without terminal settings it is no serial port
        close(fd);
        return nullptr;
    }
    // flock keeps out other processes even where TIOCEXCL does not (root ignores it).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        SetLastError(errno == EWOULDBLOCK ? EBUSY : errno);
        close(fd);
        return nullptr;
    }
    ioctl(fd, TIOCEXCL);
    return std::unique_ptr<SerialDevice>(new PosixSerialDevice(fd, tio));
}

PosixSerialDevice::PosixSerialDevice(int fd, const termios2& settings) : fd(fd), found(std::make_unique<termios2>(settings))
{
    timeouts.writeTotalConstant = 500;
}

PosixSerialDevice::~PosixSerialDevice()
{
    // Closing waits for the output queue to drain (the driver's closing wait, 30 s by default),
    // which never ends while flow control holds the output. Where the driver lets us, switch
    // that wait off. What was sent gets a moment to leave at the speed it was sent at, then the
    // settings found at the open go back; what is still queued then is discarded. A
    // pseudo-terminal reports nothing queued, so what was handed to it is never thrown away.
    serial_struct info;
    if (ioctl(fd, TIOCGSERIAL, &info) == 0) {
        info.closing_wait = ASYNC_CLOSING_WAIT_NONE;
        ioctl(fd, TIOCSSERIAL, &info);
    }
    if (WaitForDrain(TheClock().NowMs() + kRestoreDrainMs) > 0)
        ioctl(fd, TCFLSH, TCOFLUSH);
    ioctl(fd, TCSETS2, found.get());
    ioctl(fd, TIOCNXCL);
    close(fd);
}

bool PosixSerialDevice::ModemLines(int& lines) const
{
    return ioctl(fd, TIOCMGET, &lines) == 0;
}

bool PosixSerialDevice::GetModemStatus(uint32_t& status)
{
    int lines = 0;
    status = 0;
    if (!ModemLines(lines)) {
        // A pseudo-terminal has no modem lines at all.
        if (NotSupportedHere(errno))
            return true;
        SetLastError(errno);
        return false;
    }
    if (lines & TIOCM_CTS)
        status |= kCtsOn;
    if (lines & TIOCM_DSR)
        status |= kDsrOn;
    if (lines & TIOCM_RNG)
        status |= kRingOn;
    if (lines & TIOCM_CAR)
        status |= kCarrierOn;
    return true;
}

bool PosixSerialDevice::SetupQueues(uint32_t input, uint32_t output)
{
    // The kernel's buffers have a fixed size; the request is only remembered and reported back.
    inputQueue = input;
    outputQueue = output;
    return true;
}

bool PosixSerialDevice::PurgeInput()
{
    if (ioctl(fd, TCFLSH, TCIFLUSH) != 0) {
        SetLastError(errno);
        return false;
    }
    return true;
}

bool PosixSerialDevice::Read(uint8_t* buffer, size_t n, size_t& got)
{
    got = 0;
    uint64_t total = uint64_t(timeouts.readTotalMultiplier) * n + timeouts.readTotalConstant;
    bool returnAtOnce = timeouts.readInterval == kMaxDword; // with whatever has arrived
    bool waitForever = total == 0 && !returnAtOnce;
    bool intervalTimed = !returnAtOnce && timeouts.readInterval != 0;
    int64_t deadline = TheClock().NowMs() + static_cast<int64_t>(total);

    while (got < n) {
        int waitMs = -1;
        if (!waitForever) {
            int64_t left = deadline - TheClock().NowMs();
            waitMs = static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
        }
        if (intervalTimed && got > 0) {
            int interval = static_cast<int>(std::min<uint32_t>(timeouts.readInterval, INT_MAX));
            waitMs = waitMs < 0 ? interval : std::min(waitMs, interval);
        }
        pollfd pfd{fd, POLLIN, 0};
        int ready = poll(&pfd, 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            SetLastError(errno);
            return false;
        }
        if (ready == 0)
            return true; // the time-out passed
        if (!(pfd.revents & POLLIN)) {
            SetLastError(EIO); // the other side hung up
            return false;
        }
        ssize_t r = read(fd, buffer + got, n - got);
        if (r < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            SetLastError(errno);
            return false;
        }
        if (r == 0) {
            SetLastError(EIO); // end of file on a terminal: hung up
            return false;
        }
        got += static_cast<size_t>(r);
        if (returnAtOnce)
            return true;
    }
    return true;
}

int PosixSerialDevice::QueuedOutput() const
{
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
}

int PosixSerialDevice::WaitForDrain(int64_t deadlineMs) const
{
    int queued = QueuedOutput();
    while (queued > 0 && TheClock().NowMs() < deadlineMs) {
        TheClock().SleepMs(std::min<int64_t>(kDrainPollMs, deadlineMs - TheClock().NowMs()));
        queued = QueuedOutput();
    }
    return queued;
}

size_t PosixSerialDevice::ChunkSize() const
{
    // About a quarter of a second of line time, so that a chunk drains well within the write
    // time-out unless the output is held.
    uint32_t rate = applied.baudRate ? applied.baudRate : 9600;
    return std::max<size_t>(64, rate / 40);
}

bool PosixSerialDevice::Write(const uint8_t* buffer, size_t n, size_t& written)
{
    written = 0;
    uint64_t limit = uint64_t(timeouts.writeTotalMultiplier) * n + timeouts.writeTotalConstant;
    int64_t deadline = TheClock().NowMs() + static_cast<int64_t>(limit ? limit : INT_MAX);
    size_t chunk = std::min(n, ChunkSize());

    ssize_t accepted = -1;
    while (accepted < 0) {
        int waitMs = static_cast<int>(std::clamp<int64_t>(deadline - TheClock().NowMs(), 0, INT_MAX));
        pollfd pfd{fd, POLLOUT, 0};
        int ready = poll(&pfd, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            SetLastError(errno);
            return false;
        }
        if (ready == 0)
            return true; // no room within the time-out: no progress
        if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            SetLastError(EIO);
            return false;
        }
        accepted = write(fd, buffer, chunk);
        if (accepted < 0 && errno != EAGAIN && errno != EINTR) {
            SetLastError(errno);
            return false;
        }
    }
    // Only bytes that left the driver count as written. What is still queued when the
    // time-out passes is discarded, so that the caller's retry sends it exactly once and a
    // stall under flow control is noticed rather than hidden in the driver's buffer.
    int queued = std::min<int>(WaitForDrain(deadline), static_cast<int>(accepted));
    if (queued > 0)
        ioctl(fd, TCFLSH, TCOFLUSH);
    written = static_cast<size_t>(accepted - queued);
    return true;
}

bool PosixSerialDevice::SetTimeouts(const SerialTimeouts& newTimeouts)
{
    timeouts = newTimeouts;
    return true;
}

bool PosixSerialDevice::GetState(LineSettings& settings)
{
    termios2 tio;
    if (!GetTermios(fd, tio))
        return false;
    settings = applied;
    settings.baudRate = OutputSpeed(tio);
    switch (tio.c_cflag & CSIZE) {
    case CS5: settings.byteSize = 5; break;
    case CS6: settings.byteSize = 6; break;
    case CS7: settings.byteSize = 7; break;
    default: settings.byteSize = 8; break;
    }
    settings.parity = !(tio.c_cflag & PARENB) ? 0 : (tio.c_cflag & PARODD) ? 1 : 2;
    settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 0;
    settings.outxCtsFlow = (tio.c_cflag & CRTSCTS) != 0;
    if (settings.outxCtsFlow)
        settings.rtsControl = RtsControl::Handshake;
    settings.outX = (tio.c_iflag & IXON) != 0;
    settings.inX = (tio.c_iflag & IXOFF) != 0;
    settings.xonChar = static_cast<char>(tio.c_cc[VSTART]);
    settings.xoffChar = static_cast<char>(tio.c_cc[VSTOP]);
    int lines = 0;
    if (ModemLines(lines)) {
        settings.dtrControl = (lines & TIOCM_DTR) ? DtrControl::Enable : DtrControl::Disable;
        if (!settings.outxCtsFlow)
            settings.rtsControl = (lines & TIOCM_RTS) ? RtsControl::Enable : RtsControl::Disable;
    }
    return true;
}

bool PosixSerialDevice::SwitchLine(int line, bool on)
{
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) != 0) {
        SetLastError(errno);
        return false;
    }
    return true;
}

bool PosixSerialDevice::SetState(const LineSettings& settings)
{
    if (settings.baudRate == 0 || settings.byteSize < 5 || settings.byteSize > 8) {
        SetLastError(EINVAL);
        return false;
    }
    termios2 tio;
    if (!GetTermios(fd, tio))
        return false;
    // Raw bytes both ways: no line editing, echo, signals or output processing.
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
    tio.c_cflag |= CREAD | CLOCAL | HUPCL;
    static constexpr unsigned kSizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= kSizes[settings.byteSize - 5];
    switch (settings.parity) {
    case 0: break;
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    case 3: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    default: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    if (settings.parity != 0 && settings.parityCheck)
        tio.c_iflag |= INPCK;
    if (settings.stopBits != 0)
        tio.c_cflag |= CSTOPB;
    bool hardwareFlow = settings.outxCtsFlow || settings.rtsControl == RtsControl::Handshake;
    if (hardwareFlow)
        tio.c_cflag |= CRTSCTS;
    if (settings.outX)
        tio.c_iflag |= IXON;
    if (settings.inX)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(settings.xonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(settings.xoffChar);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    unsigned code = SpeedCode(settings.baudRate);
    tio.c_cflag |= code;
    tio.c_ospeed = tio.c_ispeed = settings.baudRate;
    if (!SetTermios(fd, tio))
        return false;
    // A driver that cannot run a rate silently picks another one.
    termios2 back;
    if (!GetTermios(fd, back))
        return false;
    if (OutputSpeed(back) != settings.baudRate || (back.c_cflag & CSIZE) != (tio.c_cflag & CSIZE)) {
        SetLastError(EINVAL);
        return false;
    }

    int lines = 0;
    bool haveLines = ModemLines(lines);
    if (haveLines && !hardwareFlow)
        SwitchLine(TIOCM_RTS, settings.rtsControl != RtsControl::Disable);
    // DTR is switched only when it changes, so that a device without modem lines can still be
    // configured; switching it there fails as the driver says.
    bool dtrOn = settings.dtrControl != DtrControl::Disable;
    bool dtrIsOn = haveLines ? (lines & TIOCM_DTR) != 0 : applied.dtrControl != DtrControl::Disable;
    if (dtrOn != dtrIsOn && !SwitchLine(TIOCM_DTR, dtrOn))
        return false;
    applied = settings;
    return true;
}

bool PosixSerialDevice::GetProperties(PortCapabilities& capabilities)
{
    capabilities = {};
    capabilities.settableParams = PortCapability::kSettableBaud | PortCapability::kSettableHandshaking;
    capabilities.providedCapabilities = PortCapability::kRtsCts | PortCapability::kXonXoff;
    capabilities.currentRxQueue = inputQueue;
    capabilities.currentTxQueue = outputQueue;
    serial_struct info;
    if (IsUart(fd, info) && info.baud_base > 0) {
        capabilities.maxBaudRate = static_cast<uint32_t>(info.baud_base);
    } else {
        // USB adapters and pseudo-terminals: no fixed maximum.
        capabilities.maxBaud = PortCapability::kBaudUser;
    }
    return true;
}
