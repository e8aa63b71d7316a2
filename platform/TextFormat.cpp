/*
 * Formats printf-style text in two passes: the first only measures, the second prints into a
 * string of that size.
 */
#include "platform/TextFormat.h"

#include <cstdio>

std::string FormatTextV(const char* fmt, va_list args)
{
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays usable for
    // the second.
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::string text(size_t(length), '\0');
    vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

std::string FormatText(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = FormatTextV(fmt, args);
    va_end(args);
    return text;
}
