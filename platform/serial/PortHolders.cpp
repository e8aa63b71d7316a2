#include "platform/serial/PortHolders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr const char* kLockDirectories[] = {"/run/lock/", "/var/lock/"};
constexpr ssize_t kBinaryPidSize = 4; // old dial-out programs write the pid as a raw int

std::string LockFileName(const std::string& path)
{
    std::string name = path.rfind("/dev/", 0) == 0 ? path.substr(5) : path;
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

pid_t LockFilePid(const std::string& file)
{
    int lockFd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd < 0)
        return 0;
    char text[64] = {};
    ssize_t got = read(lockFd, text, sizeof text - 1);
    close(lockFd);
    if (got <= 0)
        return 0;
    if (got == kBinaryPidSize) {
        int binary;
        std::memcpy(&binary, text, sizeof binary);
        return binary;
    }
    return static_cast<pid_t>(std::strtol(text, nullptr, 10));
}

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string ProcessName(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

bool HasOpen(pid_t pid, const std::string& device)
{
    const std::string fdDirectory = "/proc/" + std::to_string(pid) + "/fd";
    DIR* listing = opendir(fdDirectory.c_str());
    if (!listing)
        return false;
    bool found = false;
    while (dirent* entry = readdir(listing)) {
        char target[PATH_MAX];
        std::string link = fdDirectory + "/" + entry->d_name;
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string_view(target, size_t(n)) == device) {
            found = true;
            break;
        }
    }
    closedir(listing);
    return found;
}

}

pid_t PortHolders::LockFileOwner(const std::string& devicePath)
{
    for (const char* directory : kLockDirectories) {
        pid_t pid = LockFilePid(directory + LockFileName(devicePath));
        if (pid <= 0 || pid == getpid())
            continue;
        if (kill(pid, 0) == 0 || errno == EPERM)
            return pid;
    }
    return 0;
}

std::vector<PortHolders::Holder> PortHolders::Of(const std::string& devicePath)
{
    std::vector<Holder> holders;
    if (pid_t owner = LockFileOwner(devicePath))
        holders.push_back({owner, ProcessName(owner)});
    const std::string device = RealPath(devicePath);
    DIR* processes = device.empty() ? nullptr : opendir("/proc");
    if (!processes)
        return holders;
    while (dirent* entry = readdir(processes)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        pid_t pid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        bool known = std::any_of(holders.begin(), holders.end(), [pid](const Holder& h) { return h.pid == pid; });
        if (pid != getpid() && !known && HasOpen(pid, device))
            holders.push_back({pid, ProcessName(pid)});
    }
    closedir(processes);
    return holders;
}
