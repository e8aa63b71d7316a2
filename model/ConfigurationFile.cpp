#include "model/ConfigurationFile.h"

#include "model/RegisterCache.h"
#include "platform/os/LastError.h"
#include "platform/files/ReplacingFile.h"
#include "platform/os/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

ConfigurationFile::Outcome ConfigurationFile::Save(const std::string& path, RegisterCache& registers, int& error)
{
    // A value read wrong once would be kept as right: the router confirms each before the
    // file is touched.
    if (!registers.ConfirmSavedValues()) {
        error = GetLastError();
        return Outcome::CannotWrite;
    }
    ReplacingFile file(path);
    if (!file.Open()) {
        error = GetLastError();
        return Outcome::CannotCreate;
    }
    bool written = file.Write(std::string(kHeader) + "\r\n");
    unsigned index = 0;
    std::string line;
    while (written && registers.FormatNextLine(index, line)) {
        if (!line.empty())
            written = file.Write(line);
    }
    if (!written || !file.Commit()) {
        error = GetLastError();
        return Outcome::CannotWrite;
    }
    return Outcome::Done;
}

ConfigurationFile::Outcome ConfigurationFile::Load(const std::string& path, RegisterCache& file, long& line, int& error)
{
    line = 0;
    std::string text;
    if (!RegularFile::Read(path, kMaxBytes, text)) {
        error = GetLastError();
        // Too large to be ours, or failing while read: a read error; all else (missing, no
        // regular file, not allowed): the file could not be opened.
        return error == EFBIG || error == EIO ? Outcome::CannotRead : Outcome::CannotOpen;
    }
    if (text.empty()) {
        // Not even the header: this is no configuration file.
        line = 1;
        return Outcome::LineInError;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        ++line;
        std::string_view current(text.data() + start, end - start);
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        // Whatever follows the header on its line is ignored. A value is bounded by its
        // register's limits, and a line for a register never restored is ignored however long.
        bool accepted = line == 1 ? current.starts_with(kHeader) : file.ParseLine(std::string(current)) != 0;
        if (!accepted)
            return Outcome::LineInError;
        start = end + 1;
    }
    return Outcome::Done;
}
