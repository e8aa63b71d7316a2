#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the fuzz targets share: checks that stop the run (libFuzzer keeps the input that failed),
// files of the process's own and line counting (the desktop that answers every message box is the
// tests' own, tests/support/AnsweringDesktop).

[[noreturn]] void FuzzFailure(const char* file, int line, const std::string& what);

// Not assert: it stays on in every build and says what went wrong.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzFailure(__FILE__, __LINE__, (what));                                               \
    } while (0)

// A fresh folder for this process (runs side by side never share one), removed at exit.
const std::string& FuzzFolder();
// Writes `bytes` to `name` in the folder and returns its path.
std::string WriteFuzzFile(const std::string& name, std::string_view bytes);
std::string ReadFuzzFile(const std::string& path);

// The number of lines std::getline finds in `text` (a last line needs no line end).
long LineCount(std::string_view text);
// The first `count` lines of `text`, each with its line end.
std::string FirstLines(std::string_view text, long count);

// The XMODEM CRC-16, bit by bit, independent of the code under test.
uint16_t Crc16(std::string_view data);
