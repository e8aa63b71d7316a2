/*
 * Commands and received bytes both go through Add, which masks the secrets known at that moment,
 * writes the entry to the file if one is open, and then stores it in memory. The queries read only
 * the stored entries, so they work without a file.
 */
#include "sim/SimLog.h"

#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"

#include <cerrno>

SimLog::~SimLog()
{
    if (file)
        std::fclose(file);
}

bool SimLog::WriteTo(const std::string& path, int64_t origin)
{
    std::FILE* opened = std::fopen(path.c_str(), "w");
    if (!opened) {
        SetLastError(errno);
        return false;
    }
    // A first line, written through at once, shows that the log takes what is written to it
    // (a full device opens as well as any file).
    if (std::fputs("0.000 start corvane-sim\n", opened) < 0 || std::fflush(opened) != 0) {
        // The error is saved before fclose, which may change errno.
        SetLastError(errno);
        std::fclose(opened);
        return false;
    }
    // The earlier file is closed only now, so a failed call leaves it and its origin in use.
    if (file)
        std::fclose(file);
    file = opened;
    originMs = origin;
    return true;
}

void SimLog::AddCommand(const std::string& line, int64_t timeMs)
{
    Add(Kind::Command, line, timeMs);
}

void SimLog::AddReceived(const std::string& bytes, int64_t timeMs)
{
    // An empty read leaves no entry, whereas an empty command line does.
    if (!bytes.empty())
        Add(Kind::Received, bytes, timeMs);
}

void SimLog::Add(Kind kind, const std::string& bytes, int64_t timeMs)
{
    std::string text = bytes;
    for (const std::string& secret : secrets)
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), kMask);
            // The search resumes behind the mask; a secret of asterisks would otherwise be found
            // in it again without end.
            at += std::string(kMask).size();
        }
    if (file) {
        int64_t ms = timeMs - originMs;
        int written = std::fprintf(file, "%lld.%03lld %s %s\n", (long long)(ms / 1000), (long long)(ms % 1000),
            kind == Kind::Command ? "cmd" : "rx", EncodeCEscapes(text).c_str());
        // The first error is kept, and EIO stands in when errno is 0, since 0 means that no write
        // failed.
        if ((written < 0 || std::fflush(file) != 0) && writeError == 0)
            writeError = errno ? errno : EIO;
    }
    entries.push_back({timeMs, kind, std::move(text)});
}

std::vector<std::string> SimLog::Commands() const
{
    std::vector<std::string> lines;
    for (const Entry& entry : entries)
        if (entry.kind == Kind::Command)
            lines.push_back(entry.bytes);
    return lines;
}

std::string SimLog::AllReceived() const
{
    std::string all;
    for (const Entry& entry : entries)
        if (entry.kind == Kind::Received)
            all += entry.bytes;
    return all;
}
