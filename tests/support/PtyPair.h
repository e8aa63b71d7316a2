#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// A pseudo-terminal: the test holds the master side and hands the slave's path to the code.
class PtyPair {
public:
    PtyPair()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slavePath = ptsname(master);
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    void CloseMaster()
    {
        if (master >= 0)
            close(master);
        master = -1;
    }

    int master = -1;
    std::string slavePath;
};
