#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A FILE* whose output stays in memory, for what a test hands a stream (standard error, a log)
// and reads back.
class MemoryFile {
public:
    MemoryFile() : file(open_memstream(&buffer, &size)) {}
    ~MemoryFile()
    {
        std::fclose(file);
        std::free(buffer);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::FILE* File() { return file; }
    std::string Text()
    {
        std::fflush(file);
        return std::string(buffer, size);
    }

private:
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* file;
};
