#include "sim/ProcessReceiver.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// How long a write waits for the program to take its input before the rest is dropped (a
// receiver that stopped reading is as good as gone).
constexpr int kWriteWaitMs = 2000;
}

ProcessReceiver::~ProcessReceiver()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        Reap(true);
    }
    if (line >= 0)
        close(line);
}

void ProcessReceiver::Start(int64_t)
{
    // A socket pair, not a terminal: a receiver that flushes its terminal on exit would throw its
    // last answer away.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        ended = true;
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    int started = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    line = ends[0];
    if (started != 0) {
        pid = -1;
        ended = true;
        return;
    }
    fcntl(line, F_SETFL, fcntl(line, F_GETFL) | O_NONBLOCK);
}

void ProcessReceiver::Feed(const std::string& bytes, int64_t)
{
    size_t done = 0;
    while (!ended && done < bytes.size()) {
        ssize_t put = send(line, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put > 0) {
            done += size_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        pollfd writable {line, POLLOUT, 0};
        if (put < 0 && errno != EAGAIN)
            return; // the program closed its input; its end is heard in TakeOutput
        if (poll(&writable, 1, kWriteWaitMs) <= 0)
            return;
    }
}

std::string ProcessReceiver::TakeOutput(int64_t)
{
    std::string output;
    char buffer[4096];
    while (!ended) {
        ssize_t got = recv(line, buffer, sizeof buffer, 0);
        if (got > 0) {
            output.append(buffer, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN) {
            Reap(false);
            break;
        }
        // End of its output: the program has ended or is about to.
        Reap(true);
    }
    return output;
}

void ProcessReceiver::Reap(bool wait)
{
    if (pid > 0) {
        int status = 0;
        pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            pid = -1;
    }
    if (pid < 0)
        ended = true;
}
