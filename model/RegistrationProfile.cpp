#include "model/RegistrationProfile.h"

#include "platform/files/ProfileFile.h"
#include "platform/os/ProgramPaths.h"

#include <climits>
#include <unistd.h>

namespace {

constexpr const char* kProfileName = "Register.CV7";
// The buffer each row is read into, its terminating zero included.
constexpr size_t kFieldBufferSize = 128;

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

} // namespace

bool RegistrationProfilePath(std::string& path)
{
    std::string directory = ProgramPaths::ProgramDirectory();
    if (!directory.empty() && access(directory.c_str(), W_OK) != 0) {
        std::string user = ProgramPaths::UserConfigDirectory();
        if (!user.empty())
            directory = user;
    }
    if (directory.empty())
        directory = CurrentDirectory();
    if (directory.empty())
        return false;
    path = directory + "/" + kProfileName;
    return true;
}

void SaveRegistrationRecord(const RegistrationRecord& record)
{
    std::string path;
    if (!RegistrationProfilePath(path))
        return;
    // The user's configuration directory may not exist yet; a failure shows in the save.
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && access(path.substr(0, slash).c_str(), F_OK) != 0)
        ProgramPaths::MakeDirectories(path.substr(0, slash));
    SaveRegistrationRecord(record, path);
}

void SaveRegistrationRecord(const RegistrationRecord& record, const std::string& path)
{
    ProfileFile profile;
    // A file that exists but cannot be read is left alone rather than replaced by our rows only.
    if (!profile.Load(path))
        return;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        profile.SetString(RegistrationKeyTable[row].section, RegistrationKeyTable[row].key, record[row]);
    profile.Save(path, 0600);
}

void LoadRegistrationRecord(RegistrationRecord& record)
{
    std::string path;
    if (RegistrationProfilePath(path))
        LoadRegistrationRecord(record, path);
}

void LoadRegistrationRecord(RegistrationRecord& record, const std::string& path)
{
    ProfileFile profile;
    profile.Load(path);
    for (size_t row = 1; row < kRegistrationFieldCount; ++row)
        record[row] = profile.GetString(RegistrationKeyTable[row].section, RegistrationKeyTable[row].key, "",
                                        kFieldBufferSize);
}
