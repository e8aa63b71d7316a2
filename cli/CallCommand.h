#pragma once

#include "cli/Command.h"

#include <string>

// corvane call [NUMBER]: the test call of the test call page, dialled after the two prefixes.
class CallCommand : public Command {
public:
    CallCommand(std::string number, std::string outsideLinePrefix, std::string callWaitingPrefix)
        : number(std::move(number)), outsideLinePrefix(std::move(outsideLinePrefix)),
          callWaitingPrefix(std::move(callWaitingPrefix))
    {
    }

    // What cannot be dialled is told with its field and never reaches a router.
    int Prepare(CommandMessages& messages) override;
    int Run(PortJob& job) override;

private:
    std::string number;
    std::string outsideLinePrefix;
    std::string callWaitingPrefix;
};
