#pragma once

#include <string>
#include <vector>

// The program's settings: values that depend on the maker's services or on this system.
// They come from an INI file the program only reads: the installed defaults
// (CORVANE_SYSCONF_DIR/settings.ini, or settings.ini beside the program when it runs from its
// build folder), overridden key by key by the user's $XDG_CONFIG_HOME/corvane/settings.ini
// (default ~/.config/corvane/settings.ini). CORVANE_SETTINGS names one file to use instead.
//
// Keys: Test/DefaultTestNumber; Registration/DialNumber, Account, Password, Host, HostPrompt;
// System/ModemSetup.
class Settings {
public:
    // The value of `key` in `section`, "" when no file sets it. Files are read on every call,
    // so a changed file or environment takes effect at once.
    static std::string Get(const std::string& section, const std::string& key);

    // False, with why in `problem` ("cannot read the settings file PATH: REASON"), when a
    // settings file is there but cannot be read: no regular file, too large, a line too long.
    // Get passes over such a file; a program checks at start-up to tell the user.
    static bool Check(std::string& problem);

    // The files consulted, lowest priority first.
    static std::vector<std::string> Files();
};
