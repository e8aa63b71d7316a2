#pragma once

#include "cli/Command.h"
#include "model/RegistrationRecord.h"
#include "model/RegistrationSettings.h"

#include <string>

// corvane register --record FILE: the registration call of the send page with the rows of FILE
// (the profile's format), the router's serial number in the first row as the options page puts
// it there. The password goes to the router's line and nowhere else.
class RegisterCommand : public Command {
public:
    RegisterCommand(std::string recordPath, RegistrationSettings settings)
        : recordPath(std::move(recordPath)), settings(std::move(settings))
    {
    }

    int Prepare(CommandMessages& messages) override;
    int Run(PortJob& job) override;

private:
    std::string recordPath;
    RegistrationSettings settings;
    RegistrationRecord record;
};
