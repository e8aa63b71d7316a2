#pragma once

#include <string>
#include <string_view>
#include <vector>

// A router's reply as a terminal shows it: its lines, whether they end in CR, LF or both, blank
// lines left out.
struct ReplyText {
    static std::vector<std::string> Lines(std::string_view reply);
};
