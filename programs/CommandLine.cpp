/*
 * Turns the command line and a colon-separated port variable into the fields of a CommandLine. One
 * option table serves both parsing and the help text; each row's function checks its value and
 * stores it. Parse settles the start directory first, runs the table, merges the ports from the
 * variable, and last refuses options that don't go together. Paths and port names are resolved
 * against the start directory as they are read.
 */
#include "programs/CommandLine.h"

#include "platform/os/ProgramPaths.h"
#include "programs/ProgramOptions.h"

#include <sys/stat.h>

namespace {

using Row = OptionRow<CommandLine>;

// Stores a path option in the given member. An empty value is refused with the reason in `why` and
// the member left alone. "-" is kept as it is, so that later code can still tell a standard stream
// from a file.
bool SetPath(std::string CommandLine::*member, CommandLine& line, const std::string& value,
             std::string& why)
{
    if (value.empty()) {
        why = "is not a path";
        return false;
    }
    line.*member = value == "-" ? value : ProgramOptions::Absolute(value, line.startDirectory);
    return true;
}

// Every option, in the order --help lists them.
constexpr Row kOptions[] = {
    {"--demo", nullptr, "start corvane-sim on a pseudo-terminal and use that port only",
     [](CommandLine& line, const std::string&, std::string&) { return line.demo = true; }},
    {"--quick", nullptr,
     "end each exchange with the router at its final OK or ERROR line (the default with --demo; "
     "else the setting [Link] QuickReplies)",
     [](CommandLine& line, const std::string&, std::string&) { return line.quick = true; }},
    {"--no-quick", nullptr, "wait for the line's silence after every reply, whatever --demo or the setting say",
     [](CommandLine& line, const std::string&, std::string&) { return line.noQuick = true; }},
    {"--port", "NAME",
     "also try serial port NAME (repeatable): a device under /dev (ttyUSB0) or a path; "
     "CORVANE_PORTS adds a colon-separated list",
     [](CommandLine& line, const std::string& value, std::string& why) {
         // An empty value is refused here because PortPath does not check for one.
         if (value.empty()) {
             why = "is not a port name";
             return false;
         }
         // Appending keeps repeated --port options in the order given.
         line.ports.push_back(line.PortPath(value));
         return true;
     }},
    {"--no-system-ports", nullptr, "use only the ports named with --port or CORVANE_PORTS",
     [](CommandLine& line, const std::string&, std::string&) {
         // The other flags return their assignment, which is true and so means accepted. This one
         // assigns false, so it needs a separate return true or the option would count as refused.
         line.systemPorts = false;
         return true;
     }},
    {"--headless", nullptr, "run without a window (needs --script)",
     [](CommandLine& line, const std::string&, std::string&) { return line.headless = true; }},
    {"--script", "FILE", "let the user script FILE drive the wizard (- for standard input)",
     [](CommandLine& line, const std::string& value, std::string& why) {
         return SetPath(&CommandLine::scriptPath, line, value, why);
     }},
    {"--transcript", "FILE",
     "write the record of the run to FILE (- for standard output): one line per page, window "
     "opened and closed, message, file dialog, program started and script action, and last how "
     "the wizard ended",
     [](CommandLine& line, const std::string& value, std::string& why) {
         return SetPath(&CommandLine::transcriptPath, line, value, why);
     }},
    {"--log", "FILE",
     "write the serial dialogue to FILE: one line a change of direction, with the seconds since "
     "the start, > for what was sent and < for what came back; what is typed after a password "
     "prompt shows as ********, a firmware block as one line",
     [](CommandLine& line, const std::string& value, std::string& why) {
         return SetPath(&CommandLine::logPath, line, value, why);
     }},
    {"--screenshots", "DIR", "save a PNG of the frame into DIR each time a page is shown",
     [](CommandLine& line, const std::string& value, std::string& why) {
         return SetPath(&CommandLine::screenshotsDir, line, value, why);
     }},
    {"--list-ports", nullptr,
     "print the ports the search would probe, in its order, with what the system knows of each, "
     "then the ports left out and why, and exit",
     [](CommandLine& line, const std::string&, std::string&) { return line.listPorts = true; }},
    {"--version", nullptr, "show the version and exit",
     [](CommandLine& line, const std::string&, std::string&) { return line.version = true; }},
};

constexpr char kDescription[] = "Sets up a Corvane ISDN router on a serial port.";
constexpr char kFooter[] =
    "Exit status: 0 when the wizard ended and every expectation of the script held,\n"
    "1 when an expectation failed or timed out, 2 for bad usage or a script that does\n"
    "not parse.";

// Shared by Parse and Usage, so the help lists just the options that parsing accepts.
void AddOptions(CLI::App& app, CommandLine& line)
{
    ProgramOptions::Prepare(app, kFooter);
    ProgramOptions::AddTable<CommandLine>(app, kOptions, line);
}

}

// A name with a slash is a path and is made absolute. A bare name such as ttyUSB0 comes back
// unchanged unless the start directory holds an entry of that name, which then wins. lstat does
// not follow links, so a symbolic link counts even when its target is gone.
std::string CommandLine::PortPath(const std::string& name) const
{
    if (name.find('/') != std::string::npos)
        return ProgramOptions::Absolute(name, startDirectory);
    const std::string here = ProgramOptions::Absolute(name, startDirectory);
    struct stat info {};
    return lstat(here.c_str(), &info) == 0 ? here : name;
}

// --no-quick beats both other flags: --demo alone gives true, --demo with --no-quick gives false.
// With none of the three the result is empty, which leaves the choice to the setting.
std::optional<bool> CommandLine::QuickReplies() const
{
    if (quick || noQuick || demo)
        return !noQuick;
    return std::nullopt;
}

std::string CommandLine::Usage()
{
    // Only gives the table an object to bind to; nothing is parsed into it.
    CommandLine unused;
    CLI::App app(kDescription, "corvane-wizard");
    AddOptions(app, unused);
    return app.help();
}

// Returns 0 with `error` set when the options can't be used, else 1. Help and version requests
// also return 1, so the caller must look at those fields before starting the wizard.
int CommandLine::Parse(int argc, const char* const* argv, const char* portsVariable,
                       std::string& error)
{
    // Must come before Run, because the option functions resolve paths against it. A directory set
    // beforehand is kept.
    if (startDirectory.empty())
        startDirectory = ProgramPaths::CurrentDirectory();
    CLI::App app(kDescription, "corvane-wizard");
    AddOptions(app, *this);
    if (!ProgramOptions::Run(app, argc, argv, help, error))
        return 0;
    // Leaves before the checks below, so --version --headless is accepted without a script.
    if (help || version)
        return 1;
    if (portsVariable) {
        std::vector<std::string> fromVariable;
        std::string current;
        // The terminating null is handled like a colon, so the last name is stored too before the
        // loop ends. Empty pieces are skipped: "a::b:" yields a and b.
        for (const char* p = portsVariable;; ++p) {
            if (*p == ':' || *p == '\0') {
                if (!current.empty())
                    fromVariable.push_back(PortPath(current));
                current.clear();
                if (*p == '\0')
                    break;
            } else {
                current += *p;
            }
        }
        // Ports from the variable go ahead of those from --port, each group in its own order:
        // "ttyS0:ttyS1" with --port ttyUSB0 gives ttyS0, ttyS1, ttyUSB0.
        ports.insert(ports.begin(), fromVariable.begin(), fromVariable.end());
    }
    // Combinations are checked only after Run, since either option may come first on the line. A
    // script of "-" is not empty, so standard input satisfies this.
    if (headless && scriptPath.empty()) {
        error = "--headless needs --script FILE: without a window only a user script can drive "
                "the wizard";
        return 0;
    }
    // Writing the transcript would destroy the script before it is played.
    if (!scriptPath.empty() && scriptPath != "-" && !transcriptPath.empty() && transcriptPath != "-" &&
        ProgramOptions::SameFile(scriptPath, transcriptPath)) {
        // Reached only when both name files: "-" stands for two different streams, input for the
        // script and output for the transcript, and can't clash.
        error = "--transcript " + transcriptPath + " is the script file itself; it would be overwritten";
        return 0;
    }
    if (headless && !screenshotsDir.empty()) {
        error = "--screenshots needs the window: leave out --headless";
        return 0;
    }
    return 1;
}
