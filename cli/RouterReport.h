#pragma once

#include <nlohmann/json.hpp>

#include <string>

struct RouterSummary;

// What `show` prints of a router: general facts, the ISDN line and its channels, the phone
// ports and the operating mode; as sections of text or as JSON, under names the manual page
// documents as stable.
class RouterReport {
public:
    static std::string Text(const RouterSummary& summary);
    // The show object without its "port".
    static nlohmann::ordered_json Json(const RouterSummary& summary);
};
