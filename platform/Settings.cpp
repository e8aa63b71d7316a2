/*
 * Looks settings up in an ordered list of ini files. Get walks the paths from Files and lets a
 * later hit replace an earlier one, so the user's file overrides the program's or the system's.
 * The files are loaded anew on every lookup, so nothing is cached between calls.
 */
#include "platform/Settings.h"

#include "platform/ProfileFile.h"
#include "platform/ProgramPaths.h"

#include <cstdlib>
#include <unistd.h>

#ifndef CORVANE_SYSCONF_DIR
#define CORVANE_SYSCONF_DIR "/etc/corvane"
#endif

namespace {
constexpr const char* kSettingsName = "/settings.ini";
}

std::vector<std::string> Settings::Files()
{
    // A non-empty value replaces the whole list, the user's file included; an empty one counts as
    // unset.
    const char* only = getenv("CORVANE_SETTINGS");
    if (only && *only)
        return {only};

    std::vector<std::string> files;
    // A build folder holds its own defaults beside the program; an installed program has none there.
    std::string beside = ProgramPaths::ProgramDirectory();
    if (!beside.empty() && access((beside + kSettingsName).c_str(), R_OK) == 0)
        files.push_back(beside + kSettingsName);
    else
        files.push_back(std::string(CORVANE_SYSCONF_DIR) + kSettingsName);

    std::string user = ProgramPaths::UserConfigDirectory();
    if (!user.empty())
        files.push_back(user + kSettingsName);
    return files;
}

std::string Settings::Get(const std::string& section, const std::string& key)
{
    std::string result;
    for (const std::string& path : Files()) {
        ProfileFile file;
        std::string value;
        if (file.Load(path) && file.Find(section, key, value))
            result = value;
    }
    return result;
}
