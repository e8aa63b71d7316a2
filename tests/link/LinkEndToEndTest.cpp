// The router link against corvane-sim on pseudo-terminals, in real time.
#include "tests/support/PtyPair.h"
#include "SearchRun.h"
#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "platform/window/ComboBoxControl.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each simulator ends after 100 s at the latest.
SimProcess Sim(std::vector<std::string> options)
{
    options.insert(options.begin(), {"--exit-after", "100"});
    return SimProcess(std::move(options));
}

// Another program holding a port with flock, as a terminal program would.
class PortHolder {
public:
    // The child reports through the pipe once it has the lock, so when the constructor returns
    // with held true the port is already locked. If the pipe, the fork, the open or the lock
    // fails, held stays false, so a test has to check it before relying on the lock.
    explicit PortHolder(const std::string& path)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            // The byte goes out only after flock has succeeded, and pause keeps the descriptor
            // open, since closing it would release the lock.
            if (fd >= 0 && flock(fd, LOCK_EX) == 0 && write(ready[1], "x", 1) == 1)
                pause();
            // _exit skips the exit handlers and stdio buffers the child copied from the test
            // process.
            _exit(1);
        }
        // With the parent's write end still open, the read below would never see end of file and
        // would hang if the child failed.
        close(ready[1]);
        char c;
        held = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~PortHolder()
    {
        // After a failed fork pid is -1, and kill with -1 would signal every process the user may
        // signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t pid = -1;
    bool held = false;
};

TEST(LinkEndToEndTest, OrdinaryModemIsGivenUpAndTheRouterFoundOnTheSecondPort)
{
    SimProcess modem = Sim({"--ordinary-modem"});
    SimProcess router = Sim({});
    ASSERT_FALSE(modem.Port().empty());
    ASSERT_FALSE(router.Port().empty());
    const LinkOptions linkOptions{{{modem.Port(), router.Port()}, false}};
    RouterLink link(nullptr, linkOptions);
    ASSERT_EQ(link.ScanPorts(), 1);
    EXPECT_EQ(link.PortName(), router.Port());
    EXPECT_EQ(link.LineSpeed(), 115200);
    std::string serial;
    EXPECT_EQ(link.QueryValue("I7", serial), 1);
    EXPECT_EQ(serial, "C7A1234");
}

TEST(LinkEndToEndTest, SilentReadOnAPseudoTerminalWaitsTheWholeTimeout)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.slavePath, 0, 0));
    ASSERT_TRUE(port.SetTimeouts(kMaxDword, 500));
    char buffer[16];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    // Only a lower bound, because in real time the read may return late on a busy machine.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

class DialogEndToEndTest : public ::testing::Test {
protected:
    // The simulators are separate processes that run on the system's clock, so a virtual clock
    // here would not move them.
    SearchRun run{HeadlessDesktop::Time::Real};
    ScriptedUser& user = run.user;
};

TEST_F(DialogEndToEndTest, HeldPortIsPassedOverAndASlowRouterIsFoundAfterTheDialog)
{
    SimProcess other = Sim({});
    SimProcess slow = Sim({"--only-speed", "19200"});
    ASSERT_FALSE(other.Port().empty());
    ASSERT_FALSE(slow.Port().empty());
    PortHolder holder(other.Port());
    ASSERT_TRUE(holder.held);

    run.Start({other.Port(), slow.Port()});
    ASSERT_TRUE(user.WaitForMessageBox("Unable to find the Corvane.", 30000));
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_EQ(user.ActiveCaption(), "Serial Port Settings");
    // Control 1027 lists the ports: the locked one is missing and only the slow router's port can
    // be chosen.
    EXPECT_EQ(run.Items(1027), std::vector<std::string>{slow.Port()});
    ASSERT_TRUE(user.Select(1028, "19200"));
    ASSERT_TRUE(user.Click("Connect"));
    ASSERT_TRUE(user.WaitUntil([&] { return user.ProgramEnded(); }, 30000));
    EXPECT_EQ(run.found, 1);
    EXPECT_EQ(run.lineSpeed, 19200);
    EXPECT_EQ(run.portName, slow.Port());
}

TEST_F(DialogEndToEndTest, CancelledDialogFailsTheSearch)
{
    // A router that answers only at 19200 is silent to the probe at 115200, so the search ends in
    // the message box and the dialog.
    SimProcess slow = Sim({"--only-speed", "19200"});
    ASSERT_FALSE(slow.Port().empty());
    run.Start({slow.Port()});
    ASSERT_TRUE(user.WaitForMessageBox("Unable to find the Corvane.", 30000));
    ASSERT_TRUE(user.Answer("OK"));
    ASSERT_TRUE(user.Click("Cancel"));
    ASSERT_TRUE(user.WaitUntil([&] { return user.ProgramEnded(); }, 30000));
    EXPECT_EQ(run.found, 0);
}

}
