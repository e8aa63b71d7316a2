#include "model/ConfigurationFile.h"

#include "model/RouterDevice.h"
#include "platform/os/LastError.h"
#include "platform/files/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

ConfigurationFile::Outcome ConfigurationFile::Save(const std::string& path, RouterDevice& device, int& error)
{
    ReplacingFile file(path);
    if (!file.Open()) {
        error = GetLastError();
        return Outcome::CannotCreate;
    }
    bool written = file.Write(std::string(kHeader) + "\r\n");
    unsigned index = 0;
    std::string line;
    while (written && device.FormatNextLine(index, line)) {
        if (!line.empty())
            written = file.Write(line);
    }
    if (!written || !file.Commit()) {
        error = GetLastError();
        return Outcome::CannotWrite;
    }
    return Outcome::Done;
}

ConfigurationFile::Outcome ConfigurationFile::Load(const std::string& path, RouterDevice& scratch, long& line,
                                                   int& error)
{
    FILE* file = fopen(path.c_str(), "rbe");
    if (!file) {
        error = errno;
        return Outcome::CannotOpen;
    }
    Outcome outcome = Outcome::Done;
    char* buffer = nullptr;
    size_t capacity = 0;
    line = 0;
    for (;;) {
        errno = 0;
        ssize_t length = getline(&buffer, &capacity, file);
        if (length < 0) {
            if (ferror(file)) {
                error = errno ? errno : EIO;
                outcome = Outcome::CannotRead;
            } else if (line == 0) {
                // Not even the header: this is no configuration file.
                line = 1;
                outcome = Outcome::LineInError;
            }
            break;
        }
        ++line;
        std::string text(buffer, size_t(length));
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // Whatever follows the header on its line is ignored.
        bool accepted = line == 1 ? text.rfind(kHeader, 0) == 0 : scratch.ParseLine(text) != 0;
        if (!accepted) {
            outcome = Outcome::LineInError;
            break;
        }
    }
    free(buffer);
    fclose(file);
    return outcome;
}
