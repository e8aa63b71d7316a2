#pragma once

#include <string>
#include <vector>

// The options of corvane-wizard.
struct CommandLine {
    bool demo = false;
    std::vector<std::string> ports; // CORVANE_PORTS, then --port, in the order given
    bool systemPorts = true;
    bool headless = false;
    std::string scriptPath;
    std::string transcriptPath; // "-" for standard output
    std::string screenshotsDir;
    bool help = false;
    bool version = false;

    // Reads argv and the CORVANE_PORTS value (colon-separated; may be null). Returns nonzero on
    // success; otherwise `error` says what is wrong.
    int Parse(int argc, const char* const* argv, const char* portsVariable, std::string& error);

    static const char* Usage();
};
