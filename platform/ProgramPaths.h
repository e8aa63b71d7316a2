#pragma once

#include <string>

// Where the program and the user's own files are.
class ProgramPaths {
public:
    // The directory of the running program (from /proc/self/exe), without a trailing "/";
    // empty when it cannot be determined.
    static std::string ProgramDirectory();

    // $XDG_CONFIG_HOME/corvane, or ~/.config/corvane; empty when neither variable is set.
    static std::string UserConfigDirectory();

    // Creates `path` and its missing parents with mode 0700. Sets the last error on failure.
    static bool MakeDirectories(const std::string& path);
};
