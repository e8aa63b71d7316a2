/*
 * Stops the process at the first failed check and gives the fuzz targets files and text helpers to
 * work with. The folder is made by the first call that needs its path and is then shared by every
 * later write. Reading takes a full path, such as the one a write returned. The line helpers and
 * the checksum keep no state.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void FuzzFailure(const char* file, int line, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what.c_str());
    std::fflush(stderr);
    // abort runs no static destructors, so after a failed check the folder and its files stay on
    // disk.
    std::abort();
}

namespace {

struct Folder {
    std::string path;
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and the path is kept
        // only once it has succeeded.
        if (!mkdtemp(pattern.data()))
            FuzzFailure(__FILE__, __LINE__, "cannot make a temporary folder");
        path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& FuzzFolder()
{
    static Folder folder;
    return folder.path;
}

std::string WriteFuzzFile(const std::string& name, std::string_view bytes)
{
    std::string path = FuzzFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    FUZZ_CHECK(out.good(), "cannot write " + path);
    return path;
}

std::string ReadFuzzFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

long LineCount(std::string_view text)
{
    long lines = 0;
    for (char c : text)
        lines += c == '\n';
    // "a\nb" gives 1 + 1 = 2, "a\n" gives 1 and an empty text 0.
    return lines + (!text.empty() && text.back() != '\n');
}

std::string FirstLines(std::string_view text, long count)
{
    size_t end = 0;
    for (long line = 0; line < count && end < text.size(); ++line) {
        size_t newline = text.find('\n', end);
        end = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    return std::string(text.substr(0, end));
}

uint16_t Crc16(std::string_view data)
{
    uint16_t crc = 0;
    for (char c : data) {
        crc ^= uint16_t(uint8_t(c)) << 8;
        // The top bit is tested before the shift drops it: 0x8000 becomes 0x1021, 0x4000 becomes
        // 0x8000.
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x8000 ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}
