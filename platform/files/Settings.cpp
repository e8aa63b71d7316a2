/*
 * Looks settings up in an ordered list of INI files, where a later file overrides an earlier one.
 * Files builds the list afresh, and Get and Check walk it and load the files anew, so nothing is
 * cached between calls.
 */
#include "platform/files/Settings.h"

#include "platform/files/ProfileFile.h"
#include "platform/os/LastError.h"
#include "platform/os/ProgramPaths.h"

#include <cstdlib>
#include <unistd.h>

#ifndef CORVANE_SYSCONF_DIR
#define CORVANE_SYSCONF_DIR "/etc/corvane"
#endif

namespace {
constexpr const char* kSettingsName = "settings.ini";
}

std::vector<std::string> Settings::Files()
{
    const char* only = getenv("CORVANE_SETTINGS");
    // An empty variable counts as unset.
    if (only && *only)
        return {only};

    std::vector<std::string> files;
    // A build folder holds its own defaults beside the program; an installed program has none there.
    std::string defaults = ProgramPaths::FindFile(kSettingsName, {ProgramPaths::ProgramDirectory()});
    files.push_back(defaults.empty() ? std::string(CORVANE_SYSCONF_DIR) + "/" + kSettingsName : defaults);

    std::string user = ProgramPaths::UserConfigDirectory();
    if (!user.empty())
        files.push_back(user + "/" + kSettingsName);
    return files;
}

std::string Settings::Get(const std::string& section, const std::string& key)
{
    std::string result;
    for (const std::string& path : Files()) {
        ProfileFile file;
        std::string value;
        // The loop goes on after a match: the last file with the key wins, even when its value
        // there is empty.
        if (file.Load(path) && file.Find(section, key, value))
            result = value;
    }
    return result;
}

bool Settings::Check(std::string& problem)
{
    for (const std::string& path : Files()) {
        ProfileFile file;
        // A missing file passes, because Load reports it as an empty profile.
        if (!file.Load(path)) {
            problem = "cannot read the settings file " + path + ": " + SystemErrorText(GetLastError());
            return false;
        }
    }
    return true;
}
