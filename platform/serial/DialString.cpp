#include "platform/serial/DialString.h"

#include <algorithm>

bool DialString::IsDialCharacter(char c)
{
    // Not strchr: it finds a NUL byte as the terminator and would let it through.
    return (c >= '0' && c <= '9') || kSymbols.find(c) != std::string_view::npos;
}

size_t DialString::FirstRefused(std::string_view text)
{
    auto refused = std::find_if_not(text.begin(), text.end(), IsDialCharacter);
    return refused == text.end() ? std::string_view::npos : size_t(refused - text.begin());
}
