#include "platform/os/RegularFile.h"

#include "platform/os/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int RegularFile::KindError(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    if (S_ISDIR(mode))
        return EISDIR;
    if (S_ISFIFO(mode))
        return kErrorIsFifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return kErrorIsDevice;
    return kErrorNotRegularFile;
}

namespace {

bool Fail(int code, std::string& contents)
{
    contents.clear();
    SetLastError(code);
    return false;
}

} // namespace

int RegularFile::Open(const std::string& path)
{
    // Looked at before opening: opening a FIFO waits for a writer, opening a device may act.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        SetLastError(errno);
        return -1;
    }
    if (int kind = KindError(info.st_mode)) {
        SetLastError(kind);
        return -1;
    }
    // O_NONBLOCK so that a FIFO swapped in since the look cannot block the open either.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        SetLastError(errno);
        return -1;
    }
    int kind = fstat(fd, &info) != 0 ? errno : KindError(info.st_mode);
    if (kind != 0) {
        close(fd);
        SetLastError(kind);
        return -1;
    }
    // A regular file never blocks; the flag goes so that reads behave as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE* RegularFile::OpenStream(const std::string& path)
{
    int fd = Open(path);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        SetLastError(errno);
        close(fd);
    }
    return file;
}

bool RegularFile::Read(const std::string& path, size_t maxBytes, std::string& contents)
{
    contents.clear();
    int fd = Open(path);
    if (fd < 0)
        return Fail(GetLastError(), contents);
    struct stat info {};
    int error = fstat(fd, &info) != 0 ? errno : size_t(info.st_size) > maxBytes ? EFBIG : 0;
    if (error != 0) {
        close(fd);
        return Fail(error, contents);
    }
    bool read = ReadDescriptor(fd, maxBytes, contents);
    close(fd);
    return read;
}

bool RegularFile::ReadDescriptor(int fd, size_t maxBytes, std::string& contents)
{
    contents.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(errno, contents);
        if (n == 0)
            return true;
        // A file that grows while it is read is bounded all the same.
        if (size_t(n) > maxBytes - contents.size())
            return Fail(EFBIG, contents);
        contents.append(buffer, size_t(n));
    }
}
