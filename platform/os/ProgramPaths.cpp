/*
 * Finds the folders a program works with: its own, the current one, the user's configuration
 * folder and those that may hold its data. DataDirectories builds an ordered list from the
 * program's place and its ProgramFacts, and FindFile takes such a list and returns the first hit.
 * Lookups answer with an empty string when they find nothing.
 */
#include "platform/os/ProgramPaths.h"

#include "platform/os/LastError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

std::string ProgramPaths::ExecutablePath()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    // readlink adds no terminating null, so the length has to be passed on.
    return std::string(buffer, size_t(length));
}

std::string ProgramPaths::ProgramDirectory()
{
    std::string path = ExecutablePath();
    size_t slash = path.rfind('/');
    // "/opt/x/bin/prog" gives "/opt/x/bin"; a program directly in the root folder gives an empty
    // result.
    if (slash == std::string::npos || slash == 0)
        return {};
    return path.substr(0, slash);
}

std::string ProgramPaths::CurrentDirectory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

std::string ProgramPaths::UserConfigDirectory(const std::string& folderName)
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask, and HOME is used
    // instead.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/" + folderName;
    const char* home = getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/" + folderName;
    return {};
}

bool ProgramPaths::MakeDirectories(const std::string& path)
{
    if (path.empty()) {
        SetLastError(ENOENT);
        return false;
    }
    // Makes one level after the other: "/a/b" creates "/a" at 2 and "/a/b" at 4. Starting at 1
    // passes over the leading slash.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            SetLastError(errno);
            return false;
        }
    }
    struct stat info {};
    // EEXIST above is also what a plain file of that name gives, so the end result is checked.
    // stat follows links, so a link to a folder is accepted.
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SetLastError(ENOTDIR);
        return false;
    }
    return true;
}

std::vector<std::string> ProgramPaths::DataDirectories(const ProgramFacts& facts)
{
    return DataDirectoriesFor(ProgramDirectory(), facts);
}

// An installed program finds its data relative to itself first, so that an unpacked package (or
// one installed under another prefix) runs where it lies.
std::vector<std::string> ProgramPaths::DataDirectoriesFor(const std::string& programDirectory,
                                                          const ProgramFacts& facts)
{
    std::vector<std::string> directories;
    if (!programDirectory.empty()) {
        directories.push_back(programDirectory);
        size_t slash = programDirectory.rfind('/');
        // Compares the last part only: "/opt/x/bin" adds "/opt/x/share/" plus the folder name,
        // while "/usr/sbin" adds nothing.
        if (slash != std::string::npos && programDirectory.compare(slash, std::string::npos, "/bin") == 0)
            directories.push_back(programDirectory.substr(0, slash) + "/share/" + facts.folderName);
    }
    // A program installed in its usual place may already have this folder in the list from the
    // step above; it is not added twice.
    if (!facts.dataDirectory.empty()
        && std::find(directories.begin(), directories.end(), facts.dataDirectory) == directories.end())
        directories.push_back(facts.dataDirectory);
    return directories;
}

std::string ProgramPaths::FindFile(const std::string& name, const std::vector<std::string>& directories)
{
    for (const std::string& directory : directories) {
        // An empty entry would turn into "/" plus the name and look in the root folder.
        if (directory.empty())
            continue;
        std::string path = directory + "/" + name;
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0)
            return path;
    }
    return {};
}
