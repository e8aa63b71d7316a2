/*
 * Starts the simulator as a child process with its two output streams redirected into pipes, and
 * reads them byte by byte with a time-out. If the pipes or the start fail, pid stays -1, and the
 * readers and Wait then report nothing rather than a process.
 */
#include "tests/support/SimProcess.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

SimProcess::SimProcess(std::vector<std::string> options)
{
    int out[2], err[2];
    if (pipe(out) != 0)
        return;
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    options.insert(options.begin(), CORVANE_SIM_PATH);
    // argv points into the strings of options, so the program path has to be inserted first and
    // the vector left alone until the spawn.
    std::vector<char*> argv;
    for (std::string& option : options)
        argv.push_back(option.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, CORVANE_SIM_PATH, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write ends; while it held them, the pipes would not report end of file
    // after the child exits.
    close(out[1]);
    close(err[1]);
    stdoutFd = out[0];
    stderrFd = err[0];
}

SimProcess::~SimProcess()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    for (int fd : {stdoutFd, stderrFd})
        if (fd >= 0)
            close(fd);
}

const std::string& SimProcess::Port()
{
    if (!portRead) {
        port = ReadUntil(stdoutFd, '\n', 5000);
        portRead = true;
    }
    return port;
}

std::string SimProcess::Errors()
{
    return ReadUntil(stderrFd, '\0', 2000);
}

int SimProcess::Wait(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
            // The process is reaped here, so the destructor must not signal a pid the system may
            // have reused.
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        usleep(20000);
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

std::string SimProcess::ReadUntil(int fd, char stop, int ms)
{
    std::string text;
    if (fd < 0)
        return text;
    pollfd p {fd, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
        char c;
        // A stop of '\0' turns the stop check off, as Errors needs; the time-out starts anew for
        // each byte.
        if (read(fd, &c, 1) != 1 || (stop && c == stop))
            break;
        text += c;
    }
    return text;
}
