#include "model/RegistrationProfile.h"

#include "platform/files/ProfileFile.h"
#include "platform/os/ProgramPaths.h"
#include "resources/ProductFacts.h"

#include <sys/stat.h>

namespace {

constexpr const char* kProfileName = "Register.CV7";
// The buffer each row is read into, its terminating zero included.
constexpr size_t kFieldBufferSize = 128;

// Anything at the path counts, even what cannot be read: the load then finds it empty and the
// save tells why, rather than an older record taking its place.
bool Exists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && lstat(path.c_str(), &info) == 0;
}

} // namespace

bool RegistrationProfilePath(std::string& path)
{
    std::string directory = ProgramPaths::UserConfigDirectory(ProductFacts::kFolderName);
    if (directory.empty())
        return false;
    path = directory + "/" + kProfileName;
    return true;
}

std::string RegistrationProfileToRead(const std::string& userPath, const std::string& programDirectory)
{
    if (Exists(userPath))
        return userPath;
    if (!programDirectory.empty()) {
        std::string old = programDirectory + "/" + kProfileName;
        if (Exists(old))
            return old;
    }
    return userPath;
}

bool SaveRegistrationRecord(const RegistrationRecord& record)
{
    std::string path;
    // The user's configuration directory may not exist yet.
    return RegistrationProfilePath(path) && ProgramPaths::MakeDirectories(ProgramPaths::UserConfigDirectory(ProductFacts::kFolderName))
        && SaveRegistrationRecord(record, path);
}

bool SaveRegistrationRecord(const RegistrationRecord& record, const std::string& path)
{
    ProfileFile profile;
    if (!profile.Load(path))
        return false;
    for (size_t row = 0; row < kRegistrationFieldCount; ++row)
        profile.SetString(RegistrationKeyTable[row].section, RegistrationKeyTable[row].key, record[row]);
    return profile.Save(path, 0600);
}

void LoadRegistrationRecord(RegistrationRecord& record)
{
    std::string userPath;
    RegistrationProfilePath(userPath);
    LoadRegistrationRecord(record, RegistrationProfileToRead(userPath, ProgramPaths::ProgramDirectory()));
}

void LoadRegistrationRecord(RegistrationRecord& record, const std::string& path)
{
    ProfileFile profile;
    profile.Load(path);
    for (size_t row = 1; row < kRegistrationFieldCount; ++row)
        record[row] = profile.GetString(RegistrationKeyTable[row].section, RegistrationKeyTable[row].key, "",
                                        kFieldBufferSize);
}
