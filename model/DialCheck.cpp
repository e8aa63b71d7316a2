/*
 * Checks the texts of a call in dialling order and words the first one refused. Refusal asks
 * FieldRefusal for each and stops at the first answer that is not empty. DialString alone decides
 * which characters pass; the code here only describes the one it stopped at.
 */
#include "model/DialCheck.h"

#include "platform/os/TextFormat.h"
#include "platform/serial/DialString.h"

#include <algorithm>
#include <utility>

namespace {
// What DialString admits, in words.
constexpr const char* kDialableText = "A dial string holds only digits, the letters A to D, W, P and T, the "
                                      "characters * # , ! @ - ( ) . and spaces.";
}

std::string DialCheck::Refusal(
    const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number)
{
    for (const auto& [fieldName, text] :
        {std::pair {kOutsideLineField, &outsideLinePrefix}, std::pair {kCallWaitingField, &callWaitingPrefix}}) {
        std::string refusal = FieldRefusal(fieldName, *text);
        if (!refusal.empty())
            return refusal;
    }
    // Tested after the prefixes, so a refused prefix is told first even when the number is empty
    // too.
    if (number.empty())
        return "There is no phone number to dial.";
    return FieldRefusal("phone number", number);
}

std::string DialCheck::FieldRefusal(const char* fieldName, const std::string& text)
{
    size_t refused = DialString::FirstRefused(text);
    if (refused == std::string::npos)
        return {};
    // The parameter is unsigned because a byte such as 0xE9 in a signed char would be negative and
    // pass for a control character.
    auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    const unsigned char c = static_cast<unsigned char>(text[refused]);
    // A tab is told as code 9 and a byte such as 0xC3 as outside ASCII, since one byte of a longer
    // character cannot be shown alone.
    std::string what = isControl(c) ? FormatText("a control character (code %u)", c)
        : c >= 0x80                 ? std::string("a character outside ASCII")
                                    : FormatText("\"%c\"", c);
    // A line end shown as it stands would break the message: such a text is not quoted.
    bool printable = std::none_of(text.begin(), text.end(), [&](char b) { return isControl(static_cast<unsigned char>(b)); });
    std::string shown = printable ? " \"" + text + "\"" : std::string();
    return "The " + std::string(fieldName) + shown + " holds " + what + ", which cannot be dialled.\n\n" + kDialableText;
}
