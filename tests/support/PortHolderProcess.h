#pragma once

#include "platform/serial/PosixSerialDevice.h"

#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Another process that holds a serial port open as the search would, named `name` in /proc,
// until it is destroyed. Ready() says whether it opened the port.
class PortHolderProcess {
public:
    PortHolderProcess(const std::string& port, const char* name)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_NAME, name);
            close(ready[0]);
            close(release[1]);
            auto device = PosixSerialDevice::Open(port);
            char opened = device ? 1 : 0;
            (void)!write(ready[1], &opened, 1);
            char unused;
            (void)!read(release[0], &unused, 1); // until the test closes its end
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd = release[1];
        char answer = 0;
        opened = pid > 0 && read(ready[0], &answer, 1) == 1 && answer == 1;
        close(ready[0]);
    }
    ~PortHolderProcess()
    {
        if (releaseFd >= 0)
            close(releaseFd);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
    PortHolderProcess(const PortHolderProcess&) = delete;
    PortHolderProcess& operator=(const PortHolderProcess&) = delete;

    bool Ready() const { return opened; }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int releaseFd = -1;
    bool opened = false;
};
