#pragma once

#include "cli/Command.h"

#include <string>

// corvane restore FILE: the file checked whole first, then every accepted value written, as the
// tools page restores it.
class RestoreCommand : public Command {
public:
    explicit RestoreCommand(std::string path) : path(std::move(path)) {}

    int Prepare(CommandMessages& messages) override;
    int Run(PortJob& job) override;

private:
    std::string path;
};
