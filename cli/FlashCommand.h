#pragma once

#include "cli/Command.h"

#include <string>

// corvane flash IMAGE: the image checked, downloaded with its progress, and the wait for the
// router's restart, as the firmware page runs them. Ctrl-C cancels the transfer as the page's
// Cancel does: the receiver hears CAN and the port is put back.
class FlashCommand : public Command {
public:
    // The firmware page's limit of the reboot wait when it has no popup to cancel it.
    static constexpr unsigned kRebootPollLimit = 100;

    explicit FlashCommand(std::string path) : path(std::move(path)) {}

    int Prepare(CommandMessages& messages) override;
    int Run(PortJob& job) override;

private:
    std::string path;
};
