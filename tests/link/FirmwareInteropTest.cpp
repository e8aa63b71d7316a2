// The firmware transfer in real time over a pseudo-terminal: into an independent XMODEM receiver
// (lrzsz's rx behind socat), and into corvane-sim with the wait for its reboot.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/FirmwareTestSupport.h"
#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "model/RouterDevice.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A child process, killed and reaped when it goes out of scope.
class Child {
public:
    // Its standard output goes to /dev/null.
    explicit Child(const std::vector<std::string>& argv)
    {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child()
    {
        if (pid > 0) {
            if (!Exited(0))
                kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid > 0; }
    // Waits up to `ms` for the child to end; true once it has.
    bool Exited(int ms)
    {
        for (int waited = 0; pid > 0; waited += 10) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                pid = -1;
                exitStatus = status;
                return true;
            }
            if (waited >= ms)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    int Status() const { return exitStatus; }

private:
    pid_t pid = -1;
    int exitStatus = -1;
};

// Whether a program of that name can be started (socat and rx come with Debian's socat and lrzsz).
bool OnPath(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool WaitForPath(const fs::path& path, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (fs::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The received file is the image followed by nothing but SUB padding.
::testing::AssertionResult EqualUpToPadding(const std::string& image, const std::string& received)
{
    if (received.size() < image.size() || received.compare(0, image.size(), image) != 0)
        return ::testing::AssertionFailure() << "received " << received.size() << " bytes, not the image of "
                                             << image.size();
    if (received.find_first_not_of('\x1A', image.size()) != std::string::npos)
        return ::testing::AssertionFailure() << "the padding holds other bytes than SUB";
    return ::testing::AssertionSuccess();
}

// A folder for one test's port link and files, removed at the end.
class Scratch {
public:
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "corvane-xfer-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path operator/(const char* name) const { return folder / name; }

private:
    fs::path folder;
};

bool RunDownload(RouterLink& link, const ImageFile& image)
{
    static constexpr char kCommand[] = {0x41, 0x54, 0x1B, 0x5B, 0x1B, 0x2D, 0x0D, 0};
    int state = 0;
    while (link.DownloadFirmware(state, kCommand, image.File(), nullptr))
        if (state == 0)
            return true;
    return false;
}

struct LrzszCase {
    size_t size;
    bool crc; // rx -c asks with C; without it rx asks with NAK for the checksum
};

class IntoLrzsz : public ::testing::TestWithParam<LrzszCase> {};

TEST_P(IntoLrzsz, ReceivedFileEqualsTheImage)
{
    ASSERT_TRUE(OnPath("socat") && OnPath("rx")) << "this test needs socat and lrzsz's rx";
    const size_t size = GetParam().size;
    Scratch scratch;
    ImageFile image(size);
    const fs::path port = scratch / "port";
    const fs::path received = scratch / "received.bin";
    // rx gets a socket, not the terminal: on exit it flushes its output, which on a terminal
    // would throw its final ACK away.
    // It takes only a name in its working folder.
    Child receiver({"socat", "pty,raw,echo=0,link=" + port.string(),
                    "SYSTEM:cd " + received.parent_path().string() + " && exec rx -q -b " + (GetParam().crc ? "-c " : "") +
                        received.filename().string()});
    ASSERT_TRUE(receiver.Started());
    ASSERT_TRUE(WaitForPath(port, 5000));

    const LinkOptions linkOptions{{{port.string()}, false}};
    RouterLink link(nullptr, linkOptions);
    link.SetPortName(port.string());
    link.SetLineSpeed(115200);
    ASSERT_TRUE(link.ConfigurePort());
    EXPECT_TRUE(RunDownload(link, image));
    LineSettings now;
    ASSERT_TRUE(link.Port().GetState(now));
    EXPECT_EQ(now, link.PortSettings());
    link.ClosePort();

    ASSERT_TRUE(receiver.Exited(10000));
    EXPECT_TRUE(WIFEXITED(receiver.Status()) && WEXITSTATUS(receiver.Status()) == 0);
    EXPECT_TRUE(EqualUpToPadding(image.Bytes(), ReadWhole(received)));
}

INSTANTIATE_TEST_SUITE_P(Firmware, IntoLrzsz,
    ::testing::Values(LrzszCase{1500, true}, LrzszCase{1920, true}, LrzszCase{1024, true}, LrzszCase{0, true},
                      LrzszCase{1024 * 1024, true}, LrzszCase{1500, false}, LrzszCase{1024 * 1024, false}),
    // Named by their values: the default name prints the record's bytes, padding included,
    // which differ from run to run and so never match the name ctest found.
    [](const ::testing::TestParamInfo<LrzszCase>& info) {
        return std::to_string(info.param.size) + (info.param.crc ? "BytesCrc" : "BytesChecksum");
    });

TEST(IntoCorvaneSim, DownloadThenRebootWait)
{
    Scratch scratch;
    ImageFile image(40000);
    const fs::path port = scratch / "port";
    const fs::path received = scratch / "image.bin";
    Child router({CORVANE_SIM_PATH, "--link", port.string(), "--reboot-time", "2", "--image-file",
                  received.string(), "--exit-after", "120"});
    ASSERT_TRUE(router.Started());
    ASSERT_TRUE(WaitForPath(port, 5000));

    const LinkOptions linkOptions{{{port.string()}, false}};
    RouterDevice device(nullptr);
    ASSERT_TRUE(device.ConnectRouter(linkOptions));
    device.BeginDownload(image.File(), nullptr);
    JobOutcome piece;
    while ((piece = device.DownloadFirmware()).IsRunning()) {
    }
    ASSERT_TRUE(piece.IsDone());
    LineSettings now;
    ASSERT_TRUE(device.Link()->Port().GetState(now));
    EXPECT_EQ(now, device.Link()->PortSettings());

    device.BeginRebootWait();
    JobOutcome poll;
    while ((poll = device.PollReboot(100)).IsRunning()) {
    }
    EXPECT_TRUE(poll.IsDone()) << "the router did not answer after its reboot";
    EXPECT_TRUE(EqualUpToPadding(image.Bytes(), ReadWhole(received)));
}

} // namespace
