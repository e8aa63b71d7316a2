#include "platform/files/ReplacingFile.h"

#include "platform/os/LastError.h"
#include "platform/os/RegularFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Symbolic links followed before giving up, as the system does.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file `path` names once every symbolic link on its last part is followed: saving
// through a link writes the file it points to and leaves the link a link. A dangling link
// names the file to create.
bool FollowLinks(const std::string& path, std::string& resolved)
{
    resolved = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        char link[PATH_MAX];
        ssize_t length = readlink(resolved.c_str(), link, sizeof link - 1);
        if (length < 0) {
            SetLastError(errno);
            return false;
        }
        std::string target(link, size_t(length));
        resolved = target.front() == '/' ? target : FolderOf(resolved) + "/" + target;
    }
    SetLastError(ELOOP);
    return false;
}

} // namespace

ReplacingFile::ReplacingFile(std::string target, mode_t mode) : target(std::move(target)), mode(mode) {}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::Open()
{
    Discard();
    if (!FollowLinks(target, destination))
        return false;
    struct stat old {};
    bool replacing = stat(destination.c_str(), &old) == 0;
    // Only a regular file is replaced: a FIFO or a device node put in its place by a rename
    // would be gone, and a save "into" it would seem to have worked.
    if (replacing && RegularFile::KindError(old.st_mode) != 0) {
        SetLastError(RegularFile::KindError(old.st_mode));
        return false;
    }
    // A short name of our own in the same folder keeps the rename on one file system and works
    // whatever the length of the target's name. Created private; given its final mode below.
    std::string folder = FolderOf(destination);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.~%08x.tmp", unsigned(random()));
        std::string path = folder + name;
        int opened = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : mode);
        if (opened >= 0) {
            fd = opened;
            temporary = std::move(path);
            break;
        }
        if (errno != EEXIST) {
            SetLastError(errno);
            return false;
        }
    }
    if (fd < 0) {
        SetLastError(EEXIST);
        return false;
    }
    if (replacing) {
        // The new version keeps the old one's owner where the system lets us (a user may not
        // give a file away, but may keep its group); failing that it is ours, as a file we
        // create is. Then its mode, but a file the caller keeps private stays private.
        if (fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!fchown(fd, uid_t(-1), old.st_gid);
        mode_t withheld = 0066 & ~mode;
        if (fchmod(fd, old.st_mode & 0777 & ~withheld) != 0) {
            SetLastError(errno);
            Discard();
            return false;
        }
    }
    return true;
}

bool ReplacingFile::Write(const std::string& bytes)
{
    if (fd < 0) {
        SetLastError(EBADF);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastError(errno);
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool ReplacingFile::Commit()
{
    if (fd < 0) {
        SetLastError(EBADF);
        return false;
    }
    if (fsync(fd) != 0) {
        SetLastError(errno);
        Discard();
        return false;
    }
    int closed = close(fd);
    fd = -1;
    if (closed != 0) {
        SetLastError(errno);
        Discard();
        return false;
    }
    if (rename(temporary.c_str(), destination.c_str()) != 0) {
        SetLastError(errno);
        Discard();
        return false;
    }
    temporary.clear();
    // The rename itself on disk too, so that a crash now leaves the new version.
    int folder = open(FolderOf(destination).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void ReplacingFile::Discard()
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
}
