#pragma once

#include "cli/Command.h"

#include <string>
#include <vector>

// corvane at LINE...: each line checked as every command line is, sent, and its reply printed
// without its echo.
class AtCommand : public Command {
public:
    explicit AtCommand(std::vector<std::string> lines) : lines(std::move(lines)) {}

    // A line that could not be sent is bad usage, told before any port opens.
    int Prepare(CommandMessages& messages) override;
    int Run(PortJob& job) override;

private:
    std::vector<std::string> lines;
};
