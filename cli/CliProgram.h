#pragma once

#include "cli/CliOptions.h"

#include <cstdio>

class ErrorStream;
class Settings;

// The job `corvane` was asked for, on one port or a bench of them: the command made, its
// inputs checked, the job run on each port, and its output written.
class CliProgram {
public:
    // Output goes to `out`, messages and progress to `stream` (neither owned). The exit status.
    static int Run(const CliOptions& options, const Settings& settings, ErrorStream& stream, std::FILE* out);
};
