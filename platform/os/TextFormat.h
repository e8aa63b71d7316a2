#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// printf-style formatting into a std::string, without a length limit.
std::string FormatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* fmt, va_list args);

// Whether every character is a decimal digit (true for "").
bool AllDigits(std::string_view text);

// Decodes the C escape whose letter is at text[at] (just after the backslash): \n \t \r \a \b \f
// \v \\ \" \' \?, \x with one or two hex digits, and one to three octal digits. Appends the byte
// to `bytes` and returns the position after the escape; on a bad escape returns npos with the
// reason in `error`.
size_t DecodeCEscape(std::string_view text, size_t at, std::string& bytes, std::string& error);
// Decodes a whole text with C escapes; false (with the reason) on a bad or unfinished escape.
bool DecodeCEscapes(std::string_view text, std::string& bytes, std::string& error);
// The bytes as a reader sees them: printable ASCII as it is, a backslash as \\, CR and LF as \r
// and \n, every other byte as \x and two hex digits. DecodeCEscapes reads it back.
std::string EncodeCEscapes(std::string_view bytes);
