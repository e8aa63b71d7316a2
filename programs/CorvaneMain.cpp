#include "cli/CliCommandLine.h"
#include "cli/CliProgram.h"
#include "cli/ErrorStream.h"
#include "cli/Interrupt.h"
#include "link/QuickReplies.h"
#include "platform/files/Settings.h"
#include "platform/os/LastError.h"
#include "platform/os/ProgramFacts.h"
#include "platform/serial/DialogueLogFile.h"
#include "resources/ProductFacts.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kExitUsage = 2;

int UsageError(const std::string& message)
{
    fprintf(stderr, "corvane: %s\nTry 'corvane --help' for more information.\n", message.c_str());
    return kExitUsage;
}

// What the layers below are told of this program: where its settings are.
ProgramFacts CorvaneFacts()
{
    ProgramFacts facts;
    facts.folderName = ProductFacts::kFolderName;
    facts.dataDirectory = CORVANE_DATA_DIR;
    facts.settingsDirectory = CORVANE_SYSCONF_DIR;
    return facts;
}

}

int main(int argc, char** argv)
{
    CliOptions options;
    std::string error;
    if (!CliCommandLine::Parse(argc, argv, std::getenv("CORVANE_PORTS"), options, error))
        return UsageError(error);
    if (options.help) {
        fputs(CliCommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        printf("corvane %s\n", CORVANE_VERSION);
        return 0;
    }

    const char* chosen = std::getenv("CORVANE_SETTINGS");
    const Settings settings = Settings::ForProgram(CorvaneFacts(), chosen ? chosen : "");
    // A settings file that cannot be read would otherwise change the run without a word.
    if (std::string problem; !settings.Check(problem) || !QuickReplies::Check(settings, problem))
        return UsageError(problem);

    // Every port the run opens goes through the dialogue log, named on each line on a bench.
    DialogueLogFile log;
    if (!options.logPath.empty() && !log.Start(options.logPath, options.IsBench()))
        return UsageError("cannot write the log " + options.logPath + ": " + SystemErrorText(GetLastError()));

    Interrupt::Install();
    ErrorStream stream(stderr, isatty(STDERR_FILENO));
    return CliProgram::Run(options, settings, stream, stdout);
}
