#pragma once

#include "cli/Command.h"

#include <string>

// corvane save FILE: the configuration file the tools page saves, byte for byte. On a bench
// each port writes its own file, the router's serial number before the extension.
class SaveCommand : public Command {
public:
    SaveCommand(std::string path, bool bench) : path(std::move(path)), bench(bench) {}

    int Run(PortJob& job) override;
    // The file a router with `serialNumber` is saved to.
    std::string PathFor(const std::string& serialNumber) const;

private:
    std::string path;
    bool bench;
};
