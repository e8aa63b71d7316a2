#pragma once

#include <string>

// Whether what a call dials can be dialled: the two prefixes and the number, each checked as
// the router's dial command takes it, so that a refused text is told with its field and never
// reaches the router.
class DialCheck {
public:
    static constexpr const char* kOutsideLineField = "outside-line prefix";
    static constexpr const char* kCallWaitingField = "call-waiting prefix";

    // "" when the prefixes and `number` can be dialled; else what to tell: the first field that
    // cannot, and what a dial string may hold.
    static std::string Refusal(
        const std::string& outsideLinePrefix, const std::string& callWaitingPrefix, const std::string& number);
    // "" when `text` can be dialled; else what to tell of the field named `fieldName`.
    static std::string FieldRefusal(const char* fieldName, const std::string& text);
};
