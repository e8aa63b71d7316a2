#pragma once

#include <string>
#include <vector>

// Where the program and the user's own files are.
class ProgramPaths {
public:
    // The directory of the running program (from /proc/self/exe), without a trailing "/";
    // empty when it cannot be determined.
    static std::string ProgramDirectory();

    // Where the program's data (clips, demo settings) is looked for, in order: beside the program
    // (a build folder), then ../share/corvane beside the program's bin/ folder, then the
    // configured data folder.
    static std::vector<std::string> DataDirectories();
    // The same for a program in `programDirectory` ("" when it is not known).
    static std::vector<std::string> DataDirectoriesFor(const std::string& programDirectory);
    // The first of `directories` that holds a readable file `name` ("/dir/name"), or "".
    static std::string FindFile(const std::string& name, const std::vector<std::string>& directories);
    static std::string FindDataFile(const std::string& name) { return FindFile(name, DataDirectories()); }

    // $XDG_CONFIG_HOME/corvane, or ~/.config/corvane; empty when neither variable is set.
    static std::string UserConfigDirectory();

    // Creates `path` and its missing parents with mode 0700. Sets the last error on failure.
    static bool MakeDirectories(const std::string& path);
};
