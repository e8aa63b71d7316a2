#include "platform/files/Settings.h"

#include "platform/files/ProfileFile.h"
#include "platform/os/LastError.h"
#include "platform/os/ProgramPaths.h"

#include <sys/stat.h>

namespace {
constexpr const char* kSettingsName = "settings.ini";
}

Settings::Settings(std::vector<std::string> files, bool named) : files(std::move(files)), named(named) {}

Settings Settings::ForProgram(const ProgramFacts& facts, const std::string& chosenFile)
{
    if (!chosenFile.empty())
        return Settings({chosenFile}, true);

    std::vector<std::string> files;
    // A build folder holds its own defaults beside the program; an installed program has none there.
    std::string defaults = ProgramPaths::FindFile(kSettingsName, {ProgramPaths::ProgramDirectory()});
    files.push_back(defaults.empty() ? facts.settingsDirectory + "/" + kSettingsName : defaults);

    std::string user = ProgramPaths::UserConfigDirectory(facts.folderName);
    if (!user.empty())
        files.push_back(user + "/" + kSettingsName);
    return Settings(std::move(files));
}

std::string Settings::Get(const std::string& section, const std::string& key) const
{
    std::string result;
    for (const std::string& path : files) {
        ProfileFile file;
        std::string value;
        if (file.Load(path) && file.Find(section, key, value))
            result = value;
    }
    return result;
}

std::string Settings::Where(const std::string& section, const std::string& key) const
{
    std::string where;
    for (const std::string& path : files) {
        ProfileFile file;
        if (!file.Load(path))
            continue;
        if (int line = file.LineOf(section, key); line > 0)
            where = path + ":" + std::to_string(line);
    }
    return where;
}

bool Settings::Check(std::string& problem) const
{
    for (const std::string& path : files) {
        struct stat info {};
        if (named && lstat(path.c_str(), &info) != 0) {
            problem = "cannot read the settings file " + path + ": " + SystemErrorText(errno);
            return false;
        }
        ProfileFile file;
        if (!file.Load(path)) {
            problem = "cannot read the settings file " + path + ": " + SystemErrorText(GetLastError());
            return false;
        }
        std::string what;
        if (int line = file.MalformedLine(what); line > 0) {
            problem = path + ":" + std::to_string(line) + ": " + what;
            return false;
        }
    }
    return true;
}
