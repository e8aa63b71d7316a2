#include "sim/SimPtyHost.h"

#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "platform/serial/PosixSerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// The longest the loop sleeps, so that changes of the port's speed are seen promptly.
constexpr int64_t kPollMs = 20;
// How soon output the pseudo-terminal had no room for is offered again.
constexpr int64_t kRetryUs = 5000;

// The pace of the line needs finer steps than the milliseconds of TheClock(): a byte at 115200
// bit/s takes 87 us. The pseudo-terminal runs in real time only, so the line reads the system's
// steady clock itself.
int64_t LineNowUs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Where `path` points when it is a symbolic link; "" for anything else.
std::string LinkTarget(const std::string& path)
{
    char target[4096];
    ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    return length < 0 ? std::string() : std::string(target, size_t(length));
}

} // namespace

SimPtyHost::~SimPtyHost()
{
    // Only our own link goes: whatever stands there now that is not it belongs to someone else.
    if (!linkPath.empty() && LinkTarget(linkPath) == portPath)
        unlink(linkPath.c_str());
    for (int fd : {watch, port, master})
        if (fd >= 0)
            close(fd);
}

bool SimPtyHost::Open()
{
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        SetLastError(errno);
        return false;
    }
    const char* name = ptsname(master);
    if (!name) {
        SetLastError(errno);
        return false;
    }
    portPath = name;
    port = open(portPath.c_str(), O_RDWR | O_NOCTTY);
    if (port < 0) {
        SetLastError(errno);
        return false;
    }
    // Raw from the start: a client that only opens the port sees the router's bytes unchanged.
    termios settings {};
    tcgetattr(port, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, B115200);
    tcsetattr(port, TCSANOW, &settings);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, portPath.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        SetLastError(errno);
        return false;
    }
    router->SetDtr(false, TheClock().NowMs());
    return true;
}

bool SimPtyHost::MakeLink(const std::string& path)
{
    // Only a link into the pseudo-terminal folder (a stale link of an earlier run) is replaced;
    // any other file there is the user's and stays.
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode) || LinkTarget(path).rfind(kPtyFolder, 0) != 0) {
            SetLastError(EEXIST);
            return false;
        }
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            SetLastError(errno);
            return false;
        }
    }
    if (symlink(portPath.c_str(), path.c_str()) != 0) {
        SetLastError(errno);
        return false;
    }
    linkPath = path;
    return true;
}

void SimPtyHost::WatchClients()
{
    alignas(inotify_event) char buffer[4096];
    bool lastClientLeft = false;
    for (;;) {
        ssize_t got = read(watch, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const int before = clients;
            if (event->mask & IN_OPEN)
                ++clients;
            if (event->mask & IN_CLOSE)
                clients = std::max(0, clients - 1);
            const int64_t nowMs = TheClock().NowMs();
            if (before == 0 && clients > 0) {
                router->SetDtr(true, nowMs);
            } else if (before > 0 && clients == 0) {
                router->SetDtr(false, nowMs);
                lastClientLeft = true;
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // The router's bytes that no client read go: a closed port would never have seen them.
    // What clients wrote stays: a line carries it as it is written, and a client that opened
    // the port again since (its open may be heard only later) may have written already.
    if (lastClientLeft && clients == 0) {
        tcflush(port, TCIFLUSH);
        unsent.clear();
        input.Passed(0, true);
        output.Passed(0, true);
    }
}

void SimPtyHost::ApplyPortSettings(int64_t lineUs)
{
    // The client sets its speed through termios2 (any rate, BOTHER); the master reads its settings.
    uint32_t rate = 0;
    if (PosixSerialDevice::ReadLineSpeed(master, rate)) {
        router->SetLineSpeed(rate);
        const uint32_t paced = router->Options().pace ? rate : 0;
        input.SetRate(paced, lineUs);
        output.SetRate(paced, lineUs);
    }
    const bool hold = router->HoldsOutput();
    if (hold != outputSuspended) {
        tcflow(port, hold ? TCOOFF : TCOON);
        outputSuspended = hold;
    }
}

bool SimPtyHost::PassInput(int64_t nowMs, int64_t lineUs)
{
    char buffer[4096];
    for (;;) {
        const size_t want = std::min(sizeof buffer, input.Allowance(lineUs));
        if (want == 0)
            return true;
        ssize_t got = read(master, buffer, want);
        if (got > 0) {
            input.Passed(size_t(got), size_t(got) < want);
            router->Receive(std::string(buffer, size_t(got)), nowMs);
            continue;
        }
        input.Passed(0, true);
        if (got < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
            SetLastError(errno);
            return false;
        }
        return true;
    }
}

bool SimPtyHost::PassOutput(int64_t nowMs, int64_t lineUs)
{
    std::string due = router->TakeOutput(nowMs);
    if (clients > 0)
        unsent += due;
    if (!unsent.empty())
        output.Begin(lineUs);
    while (!unsent.empty()) {
        const size_t want = std::min(unsent.size(), output.Allowance(lineUs));
        if (want == 0)
            return true;
        ssize_t put = write(master, unsent.data(), want);
        if (put < 0) {
            if (errno == EAGAIN || errno == EINTR || errno == EIO)
                return true;
            SetLastError(errno);
            return false;
        }
        unsent.erase(0, size_t(put));
        output.Passed(size_t(put), unsent.empty());
    }
    return true;
}

bool SimPtyHost::Run(int64_t endMs, const volatile std::sig_atomic_t* stop)
{
    Clock& clock = TheClock();
    while (!*stop) {
        int64_t nowMs = clock.NowMs();
        if (endMs >= 0 && nowMs >= endMs)
            return true;
        WatchClients();
        const int64_t lineUs = LineNowUs();
        ApplyPortSettings(lineUs);
        if (!PassInput(nowMs, lineUs))
            return false;
        // A client that opened the port and wrote at once was heard before its open was: catch
        // up, or the reply to its first line would count as sent to a closed port.
        WatchClients();
        if (!PassOutput(nowMs, lineUs))
            return false;
        int64_t wakeMs = std::min(router->NextOutputMs(nowMs), nowMs + kPollMs);
        if (endMs >= 0)
            wakeMs = std::min(wakeMs, endMs);
        int64_t timeoutUs = std::max<int64_t>(0, wakeMs - nowMs) * 1000;
        // A paced line busy with the computer's bytes takes the next ones when they are through;
        // an idle one wakes on the first byte waiting, which starts it.
        const bool inputBusy = input.Rate() != 0 && !input.IsIdle();
        if (inputBusy)
            timeoutUs = std::min(timeoutUs, std::max<int64_t>(0, input.ThroughUs(1, lineUs) - lineUs));
        if (!unsent.empty()) {
            const int64_t nextUs = output.ThroughUs(1, lineUs);
            timeoutUs = std::min(timeoutUs, nextUs > lineUs ? nextUs - lineUs : kRetryUs);
        }
        // An outside receiver's answers wake the loop at once (fd -1 is left out by ppoll).
        pollfd fds[3] = {{master, short(inputBusy ? 0 : POLLIN), 0}, {watch, POLLIN, 0},
            {router->WaitFd(), POLLIN, 0}};
        const timespec timeout {time_t(timeoutUs / 1000000), long(timeoutUs % 1000000) * 1000};
        if (ppoll(fds, 3, &timeout, nullptr) < 0 && errno != EINTR) {
            SetLastError(errno);
            return false;
        }
        if (fds[0].revents & POLLIN)
            input.Begin(LineNowUs());
    }
    return true;
}
