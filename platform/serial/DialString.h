#pragma once

#include <cstddef>
#include <string_view>

// What a modem's dial command takes after its "D": digits, tone keys, dial modifiers and the
// punctuation people write numbers with. Anything else could end the command early (";", a line
// end) and let the rest run as commands of their own, so nothing else is ever dialled.
class DialString {
public:
    // Besides the digits: the tone keys, the pause, wait for dial tone, pulse and tone dialling
    // (both cases), hook flash, wait for quiet answer, and the spacing a modem skips.
    static constexpr std::string_view kSymbols = "*#ABCD,WwPpTt!@ -().";

    static bool IsDialCharacter(char c);
    // Whether every character of `text` may be dialled; an empty text may.
    static bool IsDialText(std::string_view text) { return FirstRefused(text) == std::string_view::npos; }
    // Where the first character of `text` that may not be dialled is, or npos.
    static size_t FirstRefused(std::string_view text);
};
