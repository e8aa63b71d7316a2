#pragma once

#include <optional>
#include <string>
#include <vector>

// The options of corvane-wizard. Paths are absolute (taken against the start directory) once
// Parse has read them, so the frame may change the working directory.
struct CommandLine {
    bool demo = false;
    bool quick = false;   // --quick: quick replies for this run (also with --demo)
    bool noQuick = false; // --no-quick: never, whatever the setting or --demo say
    std::vector<std::string> ports; // CORVANE_PORTS, then --port, in the order given
    bool systemPorts = true;
    bool headless = false;
    std::string scriptPath;     // "-" for standard input
    std::string transcriptPath; // "-" for standard output
    std::string screenshotsDir;
    std::string logPath; // the serial dialogue
    bool listPorts = false;
    bool help = false;
    bool version = false;
    std::string startDirectory; // relative paths are taken against it; Parse reads it when empty

    // Reads argv and the CORVANE_PORTS value (colon-separated; may be null). Returns nonzero on
    // success; otherwise `error` says what is wrong.
    int Parse(int argc, const char* const* argv, const char* portsVariable, std::string& error);
    // A port as the user named it, made absolute when it is a path: a name with a slash, or a
    // file of that name in the start directory. Other bare names are devices under /dev.
    std::string PortPath(const std::string& name) const;
    // Quick replies as this run's options decide them: --no-quick wins, --quick or --demo turn
    // them on; none when the setting is to decide.
    std::optional<bool> QuickReplies() const;

    static std::string Usage();
};
