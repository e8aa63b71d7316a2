#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// corvane-sim started with the given options, its standard output and error read through pipes.
// It is ended (SIGTERM) when the object goes.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> options);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The port's path, the first line it prints (read once, waiting up to 5 s); "" if none came.
    const std::string& Port();
    // What it wrote to standard error, read until 2 s pass without more.
    std::string Errors();
    // Its exit status, waiting up to `ms`; -1 while it still runs, 128 when a signal ended it.
    int Wait(int ms);

private:
    static std::string ReadUntil(int fd, char stop, int ms);

    pid_t pid = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    bool portRead = false;
    std::string port;
};
