#pragma once

#include <string>
#include <sys/types.h>

// Writes a new version of a file without ever destroying the old one: the bytes go to a
// temporary file beside the target, which replaces the target in one rename once it is complete
// and on disk. Until Commit succeeds the target is untouched; a writer given up (or destroyed
// without Commit) removes its temporary file. Failing calls set the last error.
class ReplacingFile {
public:
    // `mode` is the permission of a newly created file (the umask applies); a replaced file
    // keeps no permission it did not have.
    explicit ReplacingFile(std::string target, mode_t mode = 0666);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file. Returns false when it cannot be created.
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
    std::string temporary;
    mode_t mode;
    int fd = -1;
};
