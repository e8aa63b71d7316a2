#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting into a std::string, without a length limit.
std::string FormatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* fmt, va_list args);
