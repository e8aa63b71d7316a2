/*
 * Starts a demo router on a shell script that plays the simulator, then checks that stopping it
 * ends the process even though SIGTERM is ignored. The script leaves its pid in a file, which lets
 * the test ask the kernel about the process afterwards.
 */
#include "programs/DemoRouter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stand-in for corvane-sim that prints a port, notes its pid and ignores SIGTERM.
std::string StubbornSimulator(const std::string& pidFile)
{
    const std::string path = std::string(testing::TempDir()) + "/stubborn-sim-" + std::to_string(getpid());
    // An ignored signal stays ignored across exec, and exec keeps the pid, so the sleep itself
    // resists SIGTERM under the noted number. The pid is written before the port is printed, so it
    // can be read once the port is known.
    std::ofstream(path) << "#!/bin/sh\n"
                        << "trap '' TERM\n"
                        << "echo $$ > '" << pidFile << "'\n"
                        << "echo /dev/pts/stub\n"
                        << "exec sleep 600\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(DemoRouterTest, ASimulatorThatIgnoresSigtermIsEndedForGood)
{
    const std::string pidFile = std::string(testing::TempDir()) + "/stubborn-sim-pid-" + std::to_string(getpid());
    const std::string simulator = StubbornSimulator(pidFile);
    DemoRouter demo;
    std::string error;
    ASSERT_TRUE(demo.Start(simulator, 10000, error)) << error;
    EXPECT_EQ(demo.Port(), "/dev/pts/stub");
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);

    // Once this waited for ever.
    auto stopped = std::async(std::launch::async, [&] { demo.Stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // Signal 0 sends nothing and only looks the pid up. A dead child that nobody waited for would
    // still be found.
    EXPECT_EQ(kill(pid, 0), -1); // gone, and reaped
    EXPECT_EQ(errno, ESRCH);
    unlink(simulator.c_str());
    unlink(pidFile.c_str());
}

} // namespace
