// The receiver against an independent XMODEM sender (lrzsz's sx) over a socket pair, in real time.
#include "platform/os/Clock.h"
#include "sim/SimRouter.h"
#include "sim/XmodemReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SxCase {
    const char* name;
    bool crc;
    // Passes -k to sx, which then offers 1024-byte blocks.
    bool oneK;
    bool viaRouter; // the receiver behind the simulated router, reached by its download-mode command
};

class XmodemReceiverWithSx : public testing::TestWithParam<SxCase> {};

// Repeatable pseudo-random bytes, the same on every run. The size must not be 0, because back()
// needs a last byte.
std::string MakeImage(size_t size)
{
    std::string image(size, '\0');
    uint32_t x = 12345;
    for (auto& c : image) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, as the low bits of such a generator repeat after a short period.
        c = static_cast<char>(x >> 16);
    }
    image.back() = 0x1A; // a SUB of its own at the end must survive as data
    return image;
}

TEST_P(XmodemReceiverWithSx, KeepsTheFileSent)
{
    const SxCase& c = GetParam();
    ASSERT_EQ(system("command -v sx >/dev/null"), 0) << "lrzsz (sx) must be installed";
    std::string path = testing::TempDir() + "sx-image-" + std::to_string(getpid()) + ".bin";
    // 5000 is no multiple of 128: 40 blocks of 128 make 5120, so the sender has to pad the last
    // one.
    std::string image = MakeImage(5000);
    // The temporary stream closes at the end of the statement, so the file is complete before sx
    // opens it.
    std::ofstream(path, std::ios::binary) << image;

    int pair[2];
    // Close-on-exec matters: the copies dup2 makes at 0 and 1 survive the exec, but the originals
    // vanish. Otherwise sx would hold the parent's end too and never see the connection close.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pair[1], 0);
        dup2(pair[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        if (c.oneK)
            execlp("sx", "sx", "-q", "-k", path.c_str(), static_cast<char*>(nullptr));
        else
            execlp("sx", "sx", "-q", path.c_str(), static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit keeps the child from running the test program's own
        // cleanup, and 127 fails the exit status check below.
        _exit(127);
    }
    // With this copy closed, read returns 0 once sx has gone.
    close(pair[1]);

    XmodemReceiverOptions options;
    options.crc = c.crc;
    options.requestIntervalMs = 1000;
    RealClock clock;
    SimRouterOptions routerOptions;
    routerOptions.xmodem = options;
    SimRouter router(routerOptions, clock.NowMs());
    XmodemReceiver alone(options);
    if (c.viaRouter)
        router.Receive("AT\x1B[\x1B-\r", clock.NowMs()); // the echo of it reaches sx first
    else
        alone.Start(clock.NowMs());
    // These four lambdas let one loop drive either the bare receiver or the one inside the router.
    auto take = [&](int64_t now) { return c.viaRouter ? router.TakeOutput(now) : alone.TakeOutput(now); };
    auto feed = [&](const std::string& bytes, int64_t now) {
        c.viaRouter ? router.Receive(bytes, now) : alone.Feed(bytes, now);
    };
    auto nextMs = [&](int64_t now) { return c.viaRouter ? router.NextOutputMs(now) : alone.NextEventMs(); };
    auto finished = [&](int64_t now) {
        // The bare receiver must also have no event left, so the loop does not stop with something
        // still due.
        return c.viaRouter ? router.CurrentMode(now) != SimRouter::Mode::Download
                           : alone.IsFinished() && alone.NextEventMs() == XmodemReceiver::kNever;
    };
    int64_t deadline = clock.NowMs() + 20000;
    bool open = true;
    while (clock.NowMs() < deadline) {
        int64_t now = clock.NowMs();
        // Taken before the check for the end, so the final ACK is written to sx before the loop is
        // left.
        std::string out = take(now);
        if (!out.empty() && open) {
            ASSERT_EQ(write(pair[0], out.data(), out.size()), static_cast<ssize_t>(out.size()));
        }
        if (finished(now))
            break;
        // The next event may already be past, and a negative time-out would make poll wait
        // forever; it may also be far off, and then 100 ms keeps the deadline checked.
        int64_t wait = std::clamp<int64_t>(nextMs(now) - now, 0, 100);
        pollfd p{pair[0], POLLIN, 0};
        if (open && poll(&p, 1, static_cast<int>(wait)) > 0) {
            char buffer[4096];
            ssize_t n = read(pair[0], buffer, sizeof buffer);
            if (n > 0)
                feed(std::string(buffer, n), clock.NowMs());
            else
                open = false;
        }
    }
    // Checked before the pointer is followed: without a download there is no receiver to look at.
    ASSERT_TRUE(!c.viaRouter || router.LastDownload()) << "the download-mode command was not taken";
    const XmodemReceiver& receiver = c.viaRouter ? *router.LastDownload() : alone;
    close(pair[0]);
    int status = 0;
    // Gives sx up to 50 times 100 ms to exit. Once the child is collected here, the waitpid below
    // returns -1, not 0, so nothing is killed and status keeps its value.
    for (int i = 0; i < 50 && waitpid(child, &status, WNOHANG) == 0; ++i)
        usleep(100000);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    // Before the assertions, which would leave the file behind if they returned early.
    std::remove(path.c_str());

    ASSERT_TRUE(receiver.Succeeded()) << static_cast<int>(receiver.Outcome());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string kept(receiver.Image().begin(), receiver.Image().end());
    // The receiver keeps whole blocks, so the image may be longer than the file. The file must be
    // its exact start and the rest nothing but SUB padding.
    ASSERT_GE(kept.size(), image.size());
    EXPECT_EQ(kept.substr(0, image.size()), image);
    EXPECT_EQ(kept.find_first_not_of('\x1A', image.size()), std::string::npos);
    bool any1K = std::any_of(receiver.Blocks().begin(), receiver.Blocks().end(),
                             [](const XmodemBlock& b) { return b.size == 1024; });
    // With -k and a checksum receiver no block size is demanded; the content check above still
    // applies.
    if (!c.oneK) {
        EXPECT_FALSE(any1K);
    } else if (c.crc) {
        EXPECT_TRUE(any1K);
    }
}

INSTANTIATE_TEST_SUITE_P(Sx, XmodemReceiverWithSx,
                         testing::Values(SxCase{"Checksum128", false, false, false}, SxCase{"Crc128", true, false, false},
                                         SxCase{"Checksum1K", false, true, false}, SxCase{"Crc1K", true, true, false},
                                         SxCase{"RouterChecksum1K", false, true, true},
                                         SxCase{"RouterCrc1K", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
