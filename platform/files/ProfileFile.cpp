#include "platform/files/ProfileFile.h"

#include "platform/os/LastError.h"
#include "platform/os/RegularFile.h"
#include "platform/files/ReplacingFile.h"

#include <cerrno>
#include <strings.h>

namespace {

constexpr const char* kBlanks = " \t";

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The section name of a "[name]" line, or false for any other line.
bool SectionName(const std::string& line, std::string& name)
{
    std::string text = Trimmed(line);
    if (text.size() < 2 || text.front() != '[')
        return false;
    size_t close = text.find(']');
    if (close == std::string::npos)
        return false;
    // Whatever follows the first "]" is ignored: "[ Mail ] x" gives "Mail", and "[]" gives an
    // empty name.
    name = Trimmed(text.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line; comment lines and lines without "=" have none.
bool KeyAndValue(const std::string& line, std::string& key, std::string& value)
{
    std::string text = Trimmed(line);
    if (text.empty() || text.front() == ';' || text.front() == '#')
        return false;
    // Only the first "=" splits, so "a=b=c" is key "a" with value "b=c".
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trimmed(text.substr(0, equals));
    value = Trimmed(text.substr(equals + 1));
    // Quotes around a value keep the blanks inside them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

} // namespace

std::string ProfileFile::OnOneLine(std::string text)
{
    for (char& c : text) {
        // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is
        // signed and be blanked too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    return text;
}

bool ProfileFile::Load(const std::string& path)
{
    lines.clear();
    std::string text;
    const int before = GetLastError();
    if (!RegularFile::Read(path, kMaxBytes, text)) {
        if (GetLastError() != ENOENT)
            return false;
        // A missing file is no failure: it leaves no error behind for a later message to show.
        SetLastError(before);
        return true;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // One overlong value must not cost the rest of the file: it is cut, as every value read
        // is cut to its caller's buffer anyway.
        if (line.size() > kMaxLineLength)
            line.resize(kMaxLineLength);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

long ProfileFile::FindSection(const std::string& section) const
{
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SectionName(lines[i], name) && SameName(name, section))
            return long(i);
    }
    return -1;
}

long ProfileFile::FindKey(long header, const std::string& key) const
{
    std::string name, value;
    for (size_t i = size_t(header) + 1; i < lines.size(); ++i) {
        // The next header ends the search, so a key of the same name in a later section is not
        // taken for this one's.
        if (SectionName(lines[i], name))
            break;
        if (KeyAndValue(lines[i], name, value) && SameName(name, key))
            return long(i);
    }
    return -1;
}

bool ProfileFile::Find(const std::string& section, const std::string& key, std::string& value) const
{
    long header = FindSection(section);
    if (header < 0)
        return false;
    long at = FindKey(header, key);
    if (at < 0)
        return false;
    std::string name;
    // FindKey gives only the index, so the line is parsed again for its value. When the section or
    // key is missing, value is left untouched.
    return KeyAndValue(lines[size_t(at)], name, value);
}

int ProfileFile::LineOf(const std::string& section, const std::string& key) const
{
    long header = FindSection(section);
    long at = header < 0 ? -1 : FindKey(header, key);
    return int(at + 1);
}

int ProfileFile::MalformedLine(std::string& what) const
{
    std::string name, value;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text = Trimmed(lines[i]);
        if (text.empty() || text.front() == ';' || text.front() == '#' || SectionName(text, name)
            || KeyAndValue(text, name, value))
            continue;
        what = text.front() == '[' ? "\"" + text + "\" is not a section: it has no \"]\""
                                   : "\"" + text + "\" is not a setting: it has no \"=\"";
        return int(i + 1);
    }
    return 0;
}

std::string ProfileFile::GetString(const std::string& section, const std::string& key,
                                   const std::string& defaultText, size_t bufferSize) const
{
    std::string value;
    if (!Find(section, key, value))
        value = defaultText;
    // A size of 0 has to return here, since bufferSize - 1 would wrap round to the largest size_t.
    // With a size of 5 at most 4 characters are kept, and the default text is cut the same way.
    if (bufferSize == 0)
        return {};
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

void ProfileFile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    long header = FindSection(section);
    if (header < 0) {
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + OnOneLine(value));
        return;
    }
    long at = FindKey(header, key);
    if (at >= 0) {
        // Keep the key as the file spells it.
        std::string name, old;
        KeyAndValue(lines[size_t(at)], name, old);
        lines[size_t(at)] = name + "=" + OnOneLine(value);
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay there.
    size_t insert = size_t(header) + 1;
    std::string name;
    // For the lines "[A]", "x=1", "", "[B]" this leaves insert at 2, so a new key of A goes
    // between "x=1" and the blank line. A section without lines of its own gets the key right
    // under its header.
    for (size_t i = size_t(header) + 1; i < lines.size() && !SectionName(lines[i], name); ++i) {
        if (!Trimmed(lines[i]).empty())
            insert = i + 1;
    }
    lines.insert(lines.begin() + long(insert), key + "=" + OnOneLine(value));
}

std::string ProfileFile::Text() const
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

bool ProfileFile::Save(const std::string& path, mode_t mode) const
{
    ReplacingFile file(path, mode);
    // Stops at the first step that fails; the destructor then removes the temporary file and the
    // old file stays as it was.
    return file.Open() && file.Write(Text()) && file.Commit();
}
