#pragma once

#include <string>

class Settings;
struct LinkOptions;

// Whether the router link's exchanges end at their final result line (see RouterLink): the
// setting [Link] QuickReplies=1, unless the program's command line decided for this run.
class QuickReplies {
public:
    // Asked when a link is made, so that a changed settings file counts from the next search.
    static bool Enabled(const LinkOptions& options);
    // False, with where and why in `problem`, when the setting holds neither 0 nor 1.
    static bool Check(const Settings& settings, std::string& problem);
};
