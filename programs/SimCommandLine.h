#pragma once

#include "sim/SimRouterOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// corvane-sim's command line: the router's options and those of its pseudo-terminal run.
struct SimCommandLine {
    SimRouterOptions router;
    std::vector<std::pair<int, std::string>> registerValues; // --set: the router starts with them
    std::string linkPath;
    std::string logPath;
    std::string registersPath; // --registers-at-exit
    std::optional<uint64_t> noiseSeed; // without it the run picks one and says which
    int64_t exitAfterMs = -1; // -1: run until killed
    bool endWithInput = false; // end once standard input reaches its end
    bool help = false;

    // Parses argv[1..]; false with `error` set to a message for the user.
    bool Parse(int argc, const char* const* argv, std::string& error);
    static std::string Usage();
};
