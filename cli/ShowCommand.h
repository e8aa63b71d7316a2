#pragma once

#include "cli/Command.h"

// corvane show: the router's configuration by sections, as the view page shows it.
class ShowCommand : public Command {
public:
    int Run(PortJob& job) override;
};
