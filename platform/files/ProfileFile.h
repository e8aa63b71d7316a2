#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// An INI ("profile") file held in memory, with the semantics the wizard's profile files have
// always had: section and key names compared without regard to case, blanks around names and
// values ignored on reading (quotes around a value keep its blanks), lines and their order kept on writing, a new key added at the end
// of its section and a new section at the end of the file, CR LF line ends written and CR LF or
// LF read. A missing file reads as an empty profile.
class ProfileFile {
public:
    // Far past any profile the program writes; more is not read.
    static constexpr size_t kMaxBytes = 1u << 20;
    // A longer line is kept cut to this length.
    static constexpr size_t kMaxLineLength = 16u << 10;

    // Reads `path`. A missing file gives an empty profile and success; any other read failure
    // gives an empty profile, false and the last error: what is no regular file is not read
    // (EISDIR, kErrorIsFifo, kErrorIsDevice), nor a file over kMaxBytes (EFBIG).
    bool Load(const std::string& path);

    // The value of `key` in `section`, or `defaultText` when the section or key is missing,
    // cut to `bufferSize` - 1 characters as a caller's fixed buffer would hold it.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultText, size_t bufferSize) const;

    // True with the value when the key exists (its value may be empty).
    bool Find(const std::string& section, const std::string& key, std::string& value) const;
    // The number (from 1) of the line that sets `key` in `section`, or 0.
    int LineOf(const std::string& section, const std::string& key) const;
    // The number (from 1) of the first line that reading passes over although it is neither
    // blank, a comment, a section header nor a key, with what is wrong in `what`; 0 when none.
    int MalformedLine(std::string& what) const;

    // Sets `key` in `section`, adding either when missing. Control characters in the value
    // (a pasted line break) become blanks, so a value can never start a line of its own.
    void SetString(const std::string& section, const std::string& key, const std::string& value);

    // Writes the profile to `path`, replacing the old file only once the new one is complete.
    // `mode` is the permission of a newly created file.
    bool Save(const std::string& path, mode_t mode = 0666) const;

    // The text with every control character (a line break above all) replaced by a blank, as
    // values of line-based files are written.
    static std::string OnOneLine(std::string text);

    // The whole file as it would be written.
    std::string Text() const;

private:
    // Index of the header line of `section`, or -1.
    long FindSection(const std::string& section) const;
    // Index of the line of `key` in the section whose header is at `header`, or -1.
    long FindKey(long header, const std::string& key) const;

    std::vector<std::string> lines; // without line ends
};
