#pragma once

#include "platform/os/ProgramFacts.h"

#include <string>
#include <vector>

// A program's settings: values that depend on the maker's services or on this system. They come
// from INI files the program only reads, later files overriding earlier ones key by key. Files are
// read on every call, so a changed file takes effect at once.
class Settings {
public:
    // No file: every value is "".
    Settings() = default;
    // `files`, lowest priority first. A `named` file was chosen by the user and must be there.
    explicit Settings(std::vector<std::string> files, bool named = false);

    // The files a program reads: `chosenFile` alone when it is not empty, else the installed
    // defaults (settings.ini beside the program when it runs from its build folder, else in the
    // settings folder of `facts`), then the user's FOLDER/settings.ini in $XDG_CONFIG_HOME
    // (default ~/.config).
    static Settings ForProgram(const ProgramFacts& facts, const std::string& chosenFile);

    // The value of `key` in `section`, "" when no file sets it.
    std::string Get(const std::string& section, const std::string& key) const;
    // Where the value Get gives was read ("FILE:LINE"), "" when no file sets it.
    std::string Where(const std::string& section, const std::string& key) const;

    // False, with why in `problem`, when a file is there but cannot be read ("cannot read the
    // settings file PATH: REASON": no regular file, too large), when a named file is missing, or
    // when a line is neither a section, a key, a comment nor blank ("PATH:LINE: ..."). Get
    // passes over a file it cannot read and such lines; a program checks at start-up to tell the
    // user.
    bool Check(std::string& problem) const;

    // The files consulted, lowest priority first.
    const std::vector<std::string>& Files() const { return files; }

private:
    std::vector<std::string> files;
    bool named = false;
};
