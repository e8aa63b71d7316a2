#pragma once

#include <string>
#include <sys/types.h>

// Writes a new version of a file without ever destroying the old one: the bytes go to a
// temporary file (a short name of its own) in the target's folder, which replaces the target in
// one rename once it is complete and on disk. Until Commit succeeds the target is untouched; a
// writer given up (or destroyed without Commit) removes its temporary file. A target that is a
// symbolic link is saved through it: the file it names is replaced, the link stays. The new
// version keeps the old one's mode and, where the system allows, its owner and group. Failing
// calls set the last error.
class ReplacingFile {
public:
    // `mode` is the permission of a newly created file (the umask applies); a replaced file
    // keeps its own, less any read or write permission `mode` withholds from group and others.
    explicit ReplacingFile(std::string target, mode_t mode = 0666);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file. Returns false when it cannot be created, or when the target
    // is there but no regular file (a FIFO, a device, a folder: the error says which).
    bool Open();
    // Appends bytes to the temporary file. Returns false when they could not all be written.
    bool Write(const std::string& bytes);
    // Flushes the temporary file to disk and renames it over the target.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    const std::string& Target() const { return target; }

private:
    std::string target;
    std::string destination; // the target with its symbolic links followed
    std::string temporary;
    mode_t mode;
    int fd = -1;
};
