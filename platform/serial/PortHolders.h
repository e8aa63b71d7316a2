#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The processes that hold a serial port, as far as the system tells: the owner a live dial-out
// lock file names (/run/lock/LCK..ttyUSB0), then every process whose open files (/proc/PID/fd)
// lead to the device. Without root, /proc shows the open files of this user's processes only.
class PortHolders {
public:
    struct Holder {
        pid_t pid;
        std::string name; // /proc/PID/comm; "" when the system does not say
    };

    // The live process other than this one that a lock file for `devicePath` names; 0 for none.
    static pid_t LockFileOwner(const std::string& devicePath);
    // Every holder of the device at `devicePath` but this process, the lock file's owner first.
    static std::vector<Holder> Of(const std::string& devicePath);
};
