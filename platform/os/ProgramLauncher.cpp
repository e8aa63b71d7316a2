/*
 * Starts a program as a detached child and looks programs up in PATH. Spawn builds the argument
 * list, the child's descriptors and its signal state, and then makes a single spawn call. Find
 * only answers with a path and starts nothing.
 */
#include "platform/os/ProgramLauncher.h"

#include "platform/os/LastError.h"

#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <unistd.h>

extern char** environ;

pid_t ProgramLauncher::Spawn(const std::string& path, const std::vector<std::string>& arguments)
{
    // These pointers borrow from `path` and `arguments`, which must stay unchanged until the spawn
    // call returns. The path itself becomes argv[0], and the null at the end marks where the list
    // stops.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The child keeps nothing of ours: quiet standard streams, no other descriptors, its own
    // session (so closing our terminal does not end it), default signal handling.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The actions run in the order they were added: descriptor 1 must be open before 2 can copy
    // it, and everything from 3 up is closed last.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    // The mask and the default set take effect only with their flags. Without them the child would
    // inherit our blocked and ignored signals, which survive an exec.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // A bare name is searched for in PATH by posix_spawnp; one with a slash is used as it stands.
    int error = path.find('/') == std::string::npos
        ? posix_spawnp(&pid, path.c_str(), &actions, &attributes, argv.data(), environ)
        : posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return the error code instead of setting errno.
    if (error != 0) {
        SetLastError(error);
        return 0;
    }
    return pid;
}

std::string ProgramLauncher::Find(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::istringstream directories(path ? path : "");
    std::string directory;
    // "/usr/bin::/bin" yields "/usr/bin", an empty entry and "/bin", tried in that order.
    while (std::getline(directories, directory, ':')) {
        // An empty entry would mean the working folder, which is no place to look for a program.
        if (directory.empty())
            continue;
        std::string candidate = directory + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}
