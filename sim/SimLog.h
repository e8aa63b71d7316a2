#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What reached the simulated router: every command line, and every byte received, with the time
// it arrived. Tests assert on it; corvane-sim also writes it to a file as it grows. A secret (the
// registration password) never enters it: occurrences are replaced by a mask.
class SimLog {
public:
    enum class Kind { Command, Received };

    struct Entry {
        int64_t timeMs;
        Kind kind;
        std::string bytes;
    };

    static constexpr const char* kMask = "********";

    ~SimLog();

    void AddSecret(const std::string& text)
    {
        if (!text.empty())
            secrets.push_back(text);
    }
    // Writes every later entry to `path` as one line (time in ms since `originMs`, kind, the
    // bytes with C escapes), after a first "start" line. False when the file cannot be opened or
    // that line cannot be written (last error set).
    bool WriteTo(const std::string& path, int64_t originMs);
    // The error of the first entry that could not be written to the file, 0 when none failed.
    int WriteError() const { return writeError; }

    void AddCommand(const std::string& line, int64_t timeMs);
    void AddReceived(const std::string& bytes, int64_t timeMs);

    const std::vector<Entry>& Entries() const { return entries; }
    // The command lines alone, in order, for the most common assertion.
    std::vector<std::string> Commands() const;
    // Every byte received, in order.
    std::string AllReceived() const;
    void Clear() { entries.clear(); }

private:
    void Add(Kind kind, const std::string& bytes, int64_t timeMs);

    std::vector<Entry> entries;
    std::vector<std::string> secrets;
    std::FILE* file = nullptr;
    int64_t originMs = 0;
    int writeError = 0;
};
