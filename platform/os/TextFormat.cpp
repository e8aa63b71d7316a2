#include "platform/os/TextFormat.h"

#include <cstdio>

std::string FormatTextV(const char* fmt, va_list args)
{
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::string text(size_t(length), '\0');
    // The size includes the terminator, which lands on the string's own closing null.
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

// An empty text passes, so a caller that needs a number must check for that itself.
bool AllDigits(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

namespace {
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The simple escapes: letter and byte.
constexpr char kSimpleEscapes[][2] = {
    {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'a', '\a'}, {'b', '\b'}, {'f', '\f'},
    {'v', '\v'}, {'\\', '\\'}, {'"', '"'}, {'\'', '\''}, {'?', '?'},
};
}

// `at` is the position just after the backslash, not the backslash itself.
size_t DecodeCEscape(std::string_view text, size_t at, std::string& bytes, std::string& error)
{
    if (at >= text.size()) {
        error = "a backslash at the end";
        return std::string_view::npos;
    }
    char c = text[at++];
    for (const auto& simple : kSimpleEscapes) {
        if (simple[0] == c) {
            bytes += simple[1];
            return at;
        }
    }
    if (c == 'x') {
        int value = 0, digits = 0;
        // Stops after two digits, where C would read on: \x414 is the byte 0x41 followed by a
        // plain "4".
        while (at < text.size() && digits < 2 && HexValue(text[at]) >= 0) {
            value = value * 16 + HexValue(text[at++]);
            ++digits;
        }
        if (digits == 0) {
            error = "\\x without hex digits";
            return std::string_view::npos;
        }
        bytes += static_cast<char>(value);
        return at;
    }
    if (c >= '0' && c <= '7') {
        int value = c - '0', digits = 1;
        // The first digit is already in value, so at most two more follow: \101 gives 1, 8, then
        // 65.
        while (at < text.size() && digits < 3 && text[at] >= '0' && text[at] <= '7') {
            value = value * 8 + (text[at++] - '0');
            ++digits;
        }
        bytes += static_cast<char>(value);
        return at;
    }
    error = FormatText("unknown escape \\%c", c);
    return std::string_view::npos;
}

bool DecodeCEscapes(std::string_view text, std::string& bytes, std::string& error)
{
    bytes.clear();
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '\\') {
            bytes += text[at++];
            continue;
        }
        at = DecodeCEscape(text, at + 1, bytes, error);
        // bytes keeps what was decoded before the bad escape, so only the return value tells
        // whether it is complete.
        if (at == std::string_view::npos)
            return false;
    }
    return true;
}

std::string EncodeCEscapes(std::string_view bytes)
{
    std::string text;
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\')
            text += "\\\\";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (byte < 0x20 || byte >= 0x7F)
            text += FormatText("\\x%02X", byte);
        else
            text += c;
    }
    return text;
}
