/*
 * Runs the simulator as a child process, learns its port from the first line it prints and ends it
 * again. Start makes two pipes: one brings the child's output to us, the other is its input, which
 * we hold open. Once the port is known, a thread goes on emptying the output. Stop takes this down
 * in a fixed order: close the input, end and reap the child, join the thread, close the output.
 * The signal handler knows a single pid, so only one simulator may run at a time.
 */
#include "programs/DemoRouter.h"

#include "platform/os/Clock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The simulator's pid for the signal handler, which ends it when the program is interrupted.
volatile sig_atomic_t runningSimulator = 0;

// Uses only calls allowed in a signal handler. Setting the default action and raising the signal
// again makes the program end by that signal, as its parent expects to see.
void StopSimulatorAndExit(int signalNumber)
{
    // Pid 0 would send the signal to our whole process group.
    if (runningSimulator > 0)
        kill(pid_t(runningSimulator), SIGTERM);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}

DemoRouter::~DemoRouter()
{
    Stop();
}

// Call it again only after Stop: a second start would overwrite the pid and the pipe ends, and
// assigning to a running thread ends the program.
int DemoRouter::Start(const std::string& simulator, int timeoutMs, std::string& error)
{
    int pipeEnds[2];
    int lifeline[2]; // its standard input: ends when we do, however we end
    // With close-on-exec the child does not inherit our ends. If it held the write end of its own
    // input, that input would never end. The copies made by dup2 lose the flag and survive.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0 || pipe2(lifeline, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + strerror(errno);
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, lifeline[0], STDIN_FILENO);
    char endWithInput[] = "--end-with-input";
    char* const argv[] = {const_cast<char*>(simulator.c_str()), endWithInput, nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, simulator.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. Were this write end kept, our reads would never see the end of
    // the output.
    close(pipeEnds[1]);
    close(lifeline[0]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        close(lifeline[1]);
        error = "cannot start " + simulator + ": " + strerror(spawned);
        return 0;
    }
    // From here on Stop can clean up, and the failures below leave it to do so.
    pid = child;
    output = pipeEnds[0];
    input = lifeline[1];
    runningSimulator = pid;
    signal(SIGINT, StopSimulatorAndExit);
    signal(SIGTERM, StopSimulatorAndExit);
    signal(SIGHUP, StopSimulatorAndExit);

    std::string line;
    RealClock clock;
    // One deadline for the whole line: with 10000 ms, a first piece after 3000 leaves 7000 for the
    // rest.
    const int64_t deadline = clock.NowMs() + timeoutMs;
    while (line.find('\n') == std::string::npos) {
        int64_t left = deadline - clock.NowMs();
        pollfd ready{output, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, int(left)) <= 0) {
            error = simulator + " printed no port within " + std::to_string(timeoutMs / 1000) + " s";
            Stop();
            return 0;
        }
        char buffer[256];
        ssize_t got = read(output, buffer, sizeof buffer);
        if (got <= 0) {
            error = simulator + " ended before it printed its port";
            Stop();
            return 0;
        }
        line.append(buffer, size_t(got));
    }
    // "/dev/pts/3\r\n" gives "/dev/pts/3"; whatever was read after the newline is dropped.
    port = line.substr(0, line.find('\n'));
    if (!port.empty() && port.back() == '\r')
        port.pop_back();
    // The thread gets the descriptor by value and does not touch the object, so no lock is needed.
    drain = std::thread([fd = output] {
        char buffer[256];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
    });
    return 1;
}

// May be called repeatedly, since each step checks its own field and resets it. The destructor
// relies on this after a failed Start.
void DemoRouter::Stop()
{
    if (input >= 0) {
        close(input);
        input = -1;
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        // A simulator that does not end when asked is ended for good after a short while.
        RealClock clock;
        const int64_t deadline = clock.NowMs() + kStopWaitMs;
        pid_t ended = 0;
        // waitpid gives 0 while the child runs and its pid once it is reaped, so a 0 after the
        // loop means that time ran out.
        while ((ended = waitpid(pid, nullptr, WNOHANG)) == 0 && clock.NowMs() < deadline)
            clock.SleepMs(10);
        if (ended == 0) {
            kill(pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        // Once the child is reaped the system may give its pid to another process, so the handler
        // must forget it.
        runningSimulator = 0;
        pid = 0;
    }
    // The simulator is gone, so the drain sees the end of its output.
    if (drain.joinable())
        drain.join();
    if (output >= 0) {
        close(output);
        output = -1;
    }
}
