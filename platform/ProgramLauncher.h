#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts another program without waiting for it: in a new session, with its standard streams on
// /dev/null and none of our descriptors. The desktop hears of every start; the headless desktop
// only records it ("would start ...").
class ProgramLauncher {
public:
    // Returns nonzero when the program was started (or recorded); 0 with the last error set.
    static int Start(const std::string& path, const std::vector<std::string>& arguments);
    // Really starts it, whatever the desktop: the child's pid, or 0 with the last error set.
    static pid_t Spawn(const std::string& path, const std::vector<std::string>& arguments);
};
