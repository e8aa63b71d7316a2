#pragma once

#include "cli/CallCommand.h"
#include "cli/Command.h"
#include "cli/CliOptions.h"

#include <optional>

struct ConfigurationChoices;
struct FlowStart;

// corvane configure: the configuration flows in one command. By hand (--switch): the writes of
// the manual flow's pages for the same choices (ManualConfiguration). Automatically (--auto):
// the review page's detection of switch type and SPIDs (AutoConfiguration), ended by Ctrl-C as
// by the popup's Cancel or by --timeout, then the phone ports and mode as chosen. Either way an
// optional test call follows the mode, as in the flows, and the store command ends it unless
// --no-save.
class ConfigureCommand : public Command {
public:
    // `testNumber` is dialled when the options ask for a test call without a number.
    ConfigureCommand(const CliOptions::Configure& options, const std::string& testNumber);

    int Prepare(CommandMessages& messages) override;
    int Run(PortJob& job) override;

    // What a failed step of the manual job is called in a message.
    static const char* StepName(int step);

private:
    ConfigurationChoices Choices() const;
    // The detection; kExitOk when it found the line's settings.
    int Detect(PortJob& job, const FlowStart& start);
    // The writes of the pages after the review (or all of them by hand), the test call and the
    // store command.
    int Write(PortJob& job, ConfigurationChoices choices);

    CliOptions::Configure options;
    std::optional<CallCommand> testCall;
};
