#pragma once

#include "platform/os/ProgramFacts.h"

#include <string>
#include <vector>

// Where the program, its data and the user's own files are.
class ProgramPaths {
public:
    // The running program's full path (from /proc/self/exe); empty when it cannot be determined.
    static std::string ExecutablePath();
    // The directory of the running program, without a trailing "/"; empty when it cannot be
    // determined.
    static std::string ProgramDirectory();
    // The working directory; empty when it cannot be read.
    static std::string CurrentDirectory();

    // Where the program's data (clips, demo settings) is looked for, in order: beside the program
    // (a build folder), then share/FOLDER beside the program's bin/ folder, then the installed
    // data folder of `facts`.
    static std::vector<std::string> DataDirectories(const ProgramFacts& facts);
    // The same for a program in `programDirectory` ("" when it is not known).
    static std::vector<std::string> DataDirectoriesFor(const std::string& programDirectory, const ProgramFacts& facts);
    // The first of `directories` that holds a regular file `name` this user may read
    // ("/dir/name"), or "": what is there but could not be read as a file counts as missing.
    static std::string FindFile(const std::string& name, const std::vector<std::string>& directories);
    static std::string FindDataFile(const std::string& name, const ProgramFacts& facts)
    {
        return FindFile(name, DataDirectories(facts));
    }

    // $XDG_CONFIG_HOME/FOLDER, or ~/.config/FOLDER; empty when neither variable is set.
    static std::string UserConfigDirectory(const std::string& folderName);

    // Creates `path` and its missing parents with mode 0700. Sets the last error on failure.
    static bool MakeDirectories(const std::string& path);
};
