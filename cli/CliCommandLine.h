#pragma once

#include "cli/CliOptions.h"

#include <string>

// corvane's command line: options before or after the command, `--name VALUE` or `--name=VALUE`,
// `--` ending the options. Every option and command is one row of a table that --help prints.
class CliCommandLine {
public:
    // Reads argv (without touching the program's name) and the CORVANE_PORTS value
    // (colon-separated; may be null) into `options`. False with `error` saying what is wrong.
    static bool Parse(int argc, const char* const* argv, const char* portsVariable, CliOptions& options,
        std::string& error);
    static std::string Usage();
};
