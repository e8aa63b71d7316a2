/*
 * Carries a run from parsed options to its exit status. Listing ports is answered straight away;
 * for any other job one command object is made, prepares once, and is then run through RunOnPort,
 * which opens the router and gathers status, time, messages and fields into a result. With a
 * single port that result is printed as text or JSON and its status returned. On a bench the same
 * command object serves each port's job, and BenchRunner turns the results into one table or JSON
 * document and one status. Progress and messages go to the error stream, so the output file holds
 * only the results.
 */
#include "cli/CliProgram.h"

#include "cli/AtCommand.h"
#include "cli/BenchRunner.h"
#include "cli/CallCommand.h"
#include "cli/ConfigureCommand.h"
#include "cli/ErrorStream.h"
#include "cli/FlashCommand.h"
#include "cli/Interrupt.h"
#include "cli/PortJob.h"
#include "cli/PortsCommand.h"
#include "cli/RegisterCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/SaveCommand.h"
#include "cli/ShowCommand.h"
#include "platform/files/Settings.h"
#include "platform/os/Clock.h"

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// Null for Ports, which Run answers before calling this, and for None. Run uses the result without
// a null check, so a new kind of command needs its own case here.
std::unique_ptr<Command> MakeCommand(const CliOptions& options, const Settings& settings)
{
    // Save, restore and flash take the first argument with front(), which is undefined on an empty
    // vector: their file name must be there by now.
    const std::vector<std::string>& arguments = options.arguments;
    switch (options.command) {
    case CliOptions::Command::Show:
        return std::make_unique<ShowCommand>();
    case CliOptions::Command::Save:
        return std::make_unique<SaveCommand>(arguments.front(), options.IsBench());
    case CliOptions::Command::Restore:
        return std::make_unique<RestoreCommand>(arguments.front());
    case CliOptions::Command::Flash:
        return std::make_unique<FlashCommand>(arguments.front());
    case CliOptions::Command::Call:
        // A number on the command line wins over the DefaultTestNumber setting, which is read only
        // when the arguments are empty.
        return std::make_unique<CallCommand>(arguments.empty() ? settings.Get("Test", "DefaultTestNumber") : arguments.front(),
            options.outsideLinePrefix, options.callWaitingPrefix);
    case CliOptions::Command::Register:
        return std::make_unique<RegisterCommand>(options.recordPath, RegistrationSettings::Load(settings));
    case CliOptions::Command::At:
        return std::make_unique<AtCommand>(arguments);
    case CliOptions::Command::Configure:
        return std::make_unique<ConfigureCommand>(options.configure, settings.Get("Test", "DefaultTestNumber"));
    default:
        return nullptr;
    }
}

// corvane is quick unless told otherwise, by its command line or the setting.
bool QuickFor(const CliOptions& options, const Settings& settings)
{
    // The option is tested for presence, not for its value: --no-quick holds false and still
    // overrides the setting.
    if (options.quick)
        return *options.quick;
    return settings.Get("Link", "QuickReplies") != "0";
}

void Print(std::FILE* out, const std::string& text)
{
    std::fputs(text.c_str(), out);
    std::fflush(out);
}

// The job on one port: the router opened, then the command.
BenchRunner::Result RunOnPort(Command& command, ErrorStream& stream, TerminalProgress::Style style,
    const std::string& benchPort, const LinkOptions& link, std::string& summary)
{
    // Taken before the job is made, so the seconds reported include the search for the router as
    // well as the command.
    const int64_t startMs = TheClock().NowMs();
    PortJob job(stream, style, benchPort, link);
    int status = job.Open();
    // A failed opening skips the command and keeps its own status, such as kExitNoRouter.
    if (status == PortJob::kExitOk)
        status = command.Run(job);
    // Open can return on an interrupt with its progress still showing, so the progress is ended
    // here for each way out.
    job.Progress().Finish();
    // An interrupt outranks whatever the command returned: a job that ended with kExitOk just as
    // Ctrl-C came still counts as interrupted.
    if (Interrupt::Raised())
        status = PortJob::kExitInterrupted;
    // The job ends with this function, so what the caller needs is copied out of it.
    summary = job.summary;
    BenchRunner::Result result;
    result.port = job.portName;
    result.serialNumber = job.serialNumber;
    result.exitStatus = status;
    result.seconds = double(TheClock().NowMs() - startMs) / 1000;
    result.message = job.Messages().First();
    result.noRouterReason = job.noRouterReason;
    result.fields = job.fields;
    return result;
}

}

int CliProgram::Run(const CliOptions& options, const Settings& settings, ErrorStream& stream, std::FILE* out)
{
    const PortDirectory::Choice ports {options.ports, options.systemPorts, ""};
    if (options.command == CliOptions::Command::Ports) {
        Print(out, options.json ? PortsCommand::Json(ports).dump(2) + "\n" : PortsCommand::Text(ports));
        return PortJob::kExitOk;
    }
    std::unique_ptr<Command> command = MakeCommand(options, settings);
    // The inputs are checked once for the whole run, so these messages carry no port name even on
    // a bench.
    CommandMessages preparing(stream, "");
    if (int status = command->Prepare(preparing))
        return status;

    // Quiet wins over the rest. The redrawn bar is left for one port on a terminal, since a
    // bench's ports would overwrite each other's bar and a file cannot be redrawn.
    const TerminalProgress::Style style = options.quiet ? TerminalProgress::Style::Quiet
        : options.IsBench() || !stream.IsTerminal()     ? TerminalProgress::Style::Lines
                                                        : TerminalProgress::Style::Bar;
    LinkOptions link;
    link.quickReplies = QuickFor(options, settings);
    link.settings = settings;
    link.speed = options.speed;

    if (!options.IsBench()) {
        link.ports = ports;
        std::string summary;
        BenchRunner::Result result = RunOnPort(*command, stream, style, "", link, summary);
        if (options.json) {
            // On success the object starts with the port, then "result": "ok" except for show and
            // at, then the command's own fields; update() replaces a key already there. A failure
            // is written in the bench's form instead.
            Json object = result.exitStatus == PortJob::kExitOk ? Json {{"port", result.port}} : BenchRunner::Json(result);
            if (result.exitStatus == PortJob::kExitOk && options.command != CliOptions::Command::Show &&
                options.command != CliOptions::Command::At)
                object["result"] = "ok";
            if (result.exitStatus == PortJob::kExitOk)
                object.update(result.fields);
            Print(out, object.dump(2) + "\n");
        } else if (result.exitStatus == PortJob::kExitOk || options.command == CliOptions::Command::At) {
            // The at command's summary is printed even when it failed. A line end is added only
            // where missing: "configured" gains one, text already ending in one is left as it is,
            // and an empty summary prints nothing.
            Print(out, summary.empty() || summary.back() == '\n' ? summary : summary + "\n");
        }
        return result.exitStatus;
    }

    std::vector<BenchRunner::Result> results = BenchRunner::Run(options.ports, options.jobs,
        [&](const std::string& port) {
            // Each port's job gets its own copy, because the lambda holds `link` by reference and
            // the ports may run at the same time. For the same reason a command must keep what
            // belongs to one port in its PortJob.
            LinkOptions own = link;
            // Just this port and no system ports, so the job cannot settle on a router at another
            // port.
            own.ports = {{port}, false, ""};
            std::string summary;
            BenchRunner::Result result = RunOnPort(*command, stream, style, port, own, summary);
            // The router's port is the bench's port; keep the name the user gave.
            result.port = port;
            return result;
        });
    Print(out, options.json ? BenchRunner::Json(results).dump(2) + "\n" : BenchRunner::Table(results));
    return BenchRunner::ExitStatus(results, Interrupt::Raised());
}
