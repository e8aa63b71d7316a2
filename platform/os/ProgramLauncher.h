#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts another program without waiting for it: in a new session, with its standard streams on
// /dev/null and none of our descriptors. The program starts programs through the desktop
// (Desktop::StartProgram), which tells its observers and lets a headless desktop only record it.
class ProgramLauncher {
public:
    // The child's pid, or 0 with the last error set.
    static pid_t Spawn(const std::string& path, const std::vector<std::string>& arguments);
    // The program `name` as a path to start: a name with a slash as it stands, else the first
    // executable of that name in a folder of PATH; "" when there is none.
    static std::string Find(const std::string& name);
};
