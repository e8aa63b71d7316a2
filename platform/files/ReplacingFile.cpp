#include "platform/files/ReplacingFile.h"

#include "platform/os/LastError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

ReplacingFile::ReplacingFile(std::string target, mode_t mode) : target(std::move(target)), mode(mode) {}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::Open()
{
    Discard();
    // A replaced file keeps at most the permissions it had, as if it had been rewritten in
    // place: a private file never becomes readable to others by being saved again.
    mode_t permissions = mode;
    struct stat old {};
    if (stat(target.c_str(), &old) == 0)
        permissions &= old.st_mode & 0777;
    // A name of our own beside the target keeps the rename on one file system.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int opened = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (opened >= 0) {
            fd = opened;
            temporary = std::move(name);
            return true;
        }
        if (errno != EEXIST) {
            SetLastError(errno);
            return false;
        }
    }
    SetLastError(EEXIST);
    return false;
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
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        SetLastError(errno);
        Discard();
        return false;
    }
    temporary.clear();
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
