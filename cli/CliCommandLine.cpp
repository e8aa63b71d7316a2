/*
 * Turns the program's arguments into a CliOptions and builds the help text, both from the tables
 * kCommands and kOptions. Parse reads the words once from left to right: the first plain word
 * chooses the command, later ones are its arguments, and an option's row applies its value at
 * once. What depends on the whole line, such as argument counts and which command an option
 * belongs to, waits for CheckCommand after the loop. The first problem found ends the parse with
 * its text in `error`.
 */
#include "cli/CliCommandLine.h"

#include "link/BaudRateTable.h"
#include "model/OperatingMode.h"
#include "model/RegisterCache.h"
#include "model/SwitchType.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <string_view>

namespace {

using Command = CliOptions::Command;

// `arguments` and `options` are only text for the help and the error messages. What is enforced
// comes from the two counts and from kOptions, so a new option of a command has to be added in
// both tables.
struct CommandRow {
    const char* name;
    Command command;
    const char* arguments; // as --help shows them after the name
    int leastArguments;
    int mostArguments; // -1: no limit
    const char* help;
    const char* options; // the command's own options, as --help shows them; nullptr for none
};

// Usage lists the commands in this order. register shows its option in the arguments column but
// takes no plain argument, hence its counts of 0; CheckCommand asks for the option itself.
constexpr CommandRow kCommands[] = {
    {"ports", Command::Ports, "", 0, 0, "the ports the search would probe, and who holds each", nullptr},
    {"show", Command::Show, "", 0, 0, "find the router and print its configuration", nullptr},
    {"save", Command::Save, "FILE", 1, 1, "save the router's configuration to FILE", nullptr},
    {"restore", Command::Restore, "FILE", 1, 1, "write the configuration in FILE to the router", nullptr},
    {"flash", Command::Flash, "IMAGE", 1, 1, "download a firmware image and wait for the reboot", nullptr},
    {"call", Command::Call, "[NUMBER]", 0, 1, "place a test call (default: the setting Test/DefaultTestNumber)",
        "[--outside-line-prefix TEXT] [--call-waiting-prefix TEXT]"},
    {"configure", Command::Configure, "", 0, 0,
        "set up the ISDN line, phone ports and operating mode, then store them",
        "(--auto | --switch NAME) [--number1 N] [--number2 N] [--spid1 S] [--spid2 S]\n"
        "[--channel1 on|off] [--channel2 on|off] [--phone-port1 on|off] [--phone-port2 on|off]\n"
        "[--mode mp|mp+|ppp|v120] [--test-call [NUMBER]] [--no-save] [--timeout SECONDS]"},
    {"register", Command::Register, "--record FILE", 0, 0, "send the product registration with the rows of FILE",
        "--record FILE"},
    {"at", Command::At, "LINE...", 1, -1, "send AT command lines and print the replies", nullptr},
};

// How an option takes its value.
enum class Takes { Nothing, Value, OptionalValue };

// One option, found by its full name. `apply` is a plain function pointer, so the lambdas capture
// nothing and reach their target through `options`. `why` ends a sentence that Parse begins:
// "option --jobs '0' is not a number of ports (1 or more)".
struct OptionRow {
    const char* name;
    Takes takes;
    const char* shown; // its --help line's left column; nullptr: shown with another row or under its command
    const char* help;
    Command only; // Command::None: an option of every command
    // Applies `value` ("" for a flag); false with `why` saying what is wrong with it.
    bool (*apply)(CliOptions& options, const std::string& value, std::string& why);
};

// The whole text has to be a number: "12x" stops before the end, and "", " 5", "+5" and a value
// too large for int fail as well. `number` may have been overwritten even when the result is
// false, as with "0" and a least value of 1.
bool ToNumber(const std::string& text, int least, int& number)
{
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && number >= least;
}

// An empty value can come from `--log=` or from an empty quoted word.
bool NotEmpty(const std::string& value, std::string& why)
{
    if (!value.empty())
        return true;
    why = "is empty";
    return false;
}

// Takes exactly "on" or "off" in lower case. On any other value the target keeps what it had, and
// an option never given stays unset, which is not the same as off.
bool OnOff(std::optional<bool>& target, const std::string& value, std::string& why)
{
    if (value != "on" && value != "off") {
        why = "is neither on nor off";
        return false;
    }
    target = value == "on";
    return true;
}

// Takes any text, even none: `--spid1=` sets an empty string, while leaving the option out keeps
// the target unset. It never fails, so `why` is not written.
bool Text(std::optional<std::string>& target, const std::string& value, std::string& why)
{
    target = value;
    return true;
}

// A switch type as the wizard's list shows it (any case) or its number in that list.
bool SwitchTypeChoice(CliOptions& options, const std::string& value, std::string& why)
{
    int number = 0;
    int cursor = 0;
    std::string name;
    std::string names;
    while (RegisterCache::NextSwitchTypeName(cursor, name)) {
        // The call leaves the cursor one past the entry it gave, so a cursor of 3 means type 2.
        const int type = cursor - 1;
        // Left out of both the matching and the list in the error text. The other types keep their
        // numbers.
        if (type == SwitchType::Unknown)
            continue;
        // With both ends given, std::equal also compares the lengths, so the beginning of a name
        // is no match. The casts are needed because tolower is undefined for negative char values.
        const bool same = std::equal(name.begin(), name.end(), value.begin(), value.end(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
        if (same || (ToNumber(value, 0, number) && number == type)) {
            options.configure.switchType = type;
            return true;
        }
        // Becomes the full list only when nothing matched, as a match returns at once. Each entry
        // shows the name and the number, since either can be typed.
        names += (names.empty() ? "" : ", ") + name + " (" + std::to_string(type) + ")";
    }
    why = "is not a switch type: " + names;
    return false;
}

// The operating modes the mode page offers; Auto Select is not one of them.
struct ModeChoice {
    const char* name;
    int mode;
};
// The same four names stand in configure's help row and in the error text of ModeChoiceOf, so a
// new mode has to be added in all three places.
constexpr ModeChoice kModeChoices[] = {
    {"mp", OperatingMode::InternetMp},
    {"mp+", OperatingMode::InternetMpPlus},
    {"ppp", OperatingMode::InternetPpp},
    {"v120", OperatingMode::PointToPointV120},
};

bool ModeChoiceOf(CliOptions& options, const std::string& value, std::string& why)
{
    for (const ModeChoice& choice : kModeChoices) {
        // Upper and lower case count here, unlike in the switch names.
        if (value == choice.name) {
            options.configure.mode = choice.mode;
            return true;
        }
    }
    why = "is not one of mp, mp+, ppp, v120";
    return false;
}

// Usage shows the rows that have a left column in this order. A row with a command other than None
// is accepted anywhere on the line, but CheckCommand refuses it if another command was chosen. The
// short flag lambdas return the value of their assignment, which is true and so also reports
// success.
constexpr OptionRow kOptions[] = {
    {"--port", Takes::Value, "--port PATH", "a serial port to use (repeatable; two or more run the job on each at once)",
        Command::None,
        [](CliOptions& options, const std::string& value, std::string& why) {
            if (!NotEmpty(value, why))
                return false;
            options.ports.push_back(value);
            // Counts only the ports typed as options, because AddPorts later puts those of the
            // variable into the same list.
            ++options.portOptions;
            return true;
        }},
    {"--no-system-ports", Takes::Nothing, "--no-system-ports", "use only the ports given with --port (and CORVANE_PORTS)",
        Command::None,
        [](CliOptions& options, const std::string&, std::string&) {
            options.systemPorts = false;
            return true;
        }},
    {"--speed", Takes::Value, "--speed BAUD", "probe at this speed only", Command::None,
        [](CliOptions& options, const std::string& value, std::string& why) {
            int rate = 0;
            // ToNumber comes first with a least value of 1, so the cast to unsigned never sees a
            // negative number.
            if (!ToNumber(value, 1, rate) || !BaudRateTable::FindRate(uint32_t(rate))) {
                why = "is not a speed the search knows:";
                // Taken from the table FindRate belongs to, so the message needs no change when a
                // speed is added.
                for (const BaudRateEntry& entry : BaudRateTable::entries)
                    why += " " + std::to_string(entry.rate);
                return false;
            }
            options.speed = rate;
            return true;
        }},
    {"--jobs", Takes::Value, "--jobs N", "at most N ports at once (default: all of them)", Command::None,
        [](CliOptions& options, const std::string& value, std::string& why) {
            // 0 is refused although BenchRunner::Run reads it as no limit; leaving the option out
            // is the way to ask for all ports.
            if (!ToNumber(value, 1, options.jobs)) {
                why = "is not a number of ports (1 or more)";
                return false;
            }
            return true;
        }},
    {"--json", Takes::Nothing, "--json", "print one JSON document on standard output", Command::None,
        [](CliOptions& options, const std::string&, std::string&) { return options.json = true; }},
    {"--log", Takes::Value, "--log FILE", "write the serial dialogue to FILE", Command::None,
        [](CliOptions& options, const std::string& value, std::string& why) {
            // Stored before the check, but an empty path makes the whole parse fail.
            options.logPath = value;
            return NotEmpty(value, why);
        }},
    {"--quick", Takes::Nothing, "--quick, --no-quick",
        "end each exchange at its final result line (default), or at the silence", Command::None,
        [](CliOptions& options, const std::string&, std::string&) {
            // Shares one field with --no-quick, so the last of the two on the line wins.
            options.quick = true;
            return true;
        }},
    {"--no-quick", Takes::Nothing, nullptr, nullptr, Command::None,
        [](CliOptions& options, const std::string&, std::string&) {
            options.quick = false;
            return true;
        }},
    {"--quiet", Takes::Nothing, "--quiet", "no progress", Command::None,
        [](CliOptions& options, const std::string&, std::string&) { return options.quiet = true; }},
    {"--help", Takes::Nothing, "--help", "print this help and exit", Command::None,
        [](CliOptions& options, const std::string&, std::string&) { return options.help = true; }},
    {"--version", Takes::Nothing, "--version", "print the version and exit", Command::None,
        [](CliOptions& options, const std::string&, std::string&) { return options.version = true; }},
    {"--outside-line-prefix", Takes::Value, nullptr, nullptr, Command::Call,
        [](CliOptions& options, const std::string& value, std::string&) {
            // Not checked here. CallCommand::Prepare judges the prefixes together with the number.
            options.outsideLinePrefix = value;
            return true;
        }},
    {"--call-waiting-prefix", Takes::Value, nullptr, nullptr, Command::Call,
        [](CliOptions& options, const std::string& value, std::string&) {
            options.callWaitingPrefix = value;
            return true;
        }},
    {"--record", Takes::Value, nullptr, nullptr, Command::Register,
        [](CliOptions& options, const std::string& value, std::string& why) {
            options.recordPath = value;
            return NotEmpty(value, why);
        }},
    {"--auto", Takes::Nothing, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string&, std::string&) { return options.configure.automatic = true; }},
    {"--switch", Takes::Value, nullptr, nullptr, Command::Configure, SwitchTypeChoice},
    {"--number1", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return Text(options.configure.number1, value, why); }},
    {"--number2", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return Text(options.configure.number2, value, why); }},
    {"--spid1", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return Text(options.configure.spid1, value, why); }},
    {"--spid2", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return Text(options.configure.spid2, value, why); }},
    {"--channel1", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return OnOff(options.configure.channel1, value, why); }},
    {"--channel2", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return OnOff(options.configure.channel2, value, why); }},
    {"--phone-port1", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return OnOff(options.configure.phonePort1, value, why); }},
    {"--phone-port2", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) { return OnOff(options.configure.phonePort2, value, why); }},
    {"--mode", Takes::Value, nullptr, nullptr, Command::Configure, ModeChoiceOf},
    {"--test-call", Takes::OptionalValue, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string&) {
            options.configure.testCall = true;
            // A bare --test-call asks for the call but leaves testNumber as it was.
            if (!value.empty())
                options.configure.testNumber = value;
            return true;
        }},
    {"--no-save", Takes::Nothing, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string&, std::string&) { return options.configure.noSave = true; }},
    {"--timeout", Takes::Value, nullptr, nullptr, Command::Configure,
        [](CliOptions& options, const std::string& value, std::string& why) {
            // Read into a local first, so a wrong value does not touch timeoutSeconds.
            int seconds = 0;
            if (!ToNumber(value, 1, seconds)) {
                why = "is not a number of seconds (1 or more)";
                return false;
            }
            options.configure.timeoutSeconds = seconds;
            return true;
        }},
};

// Names match exactly, with case and without abbreviations; null means there is no such command.
const CommandRow* FindCommand(std::string_view name)
{
    for (const CommandRow& row : kCommands)
        if (name == row.name)
            return &row;
    return nullptr;
}

// `command` must have a row in kCommands, as the search result is dereferenced without a check.
// None has no row, so CheckCommand turns it away before calling this.
const CommandRow& RowOf(Command command)
{
    return *std::find_if(std::begin(kCommands), std::end(kCommands),
        [command](const CommandRow& row) { return row.command == command; });
}

const OptionRow* FindOption(std::string_view name)
{
    for (const OptionRow& row : kOptions)
        if (name == row.name)
            return &row;
    return nullptr;
}

// A command's own option used with another command, or before any.
struct Misplaced {
    // Points at the name in kOptions, which lives as long as the program, so it can be kept
    // without a copy.
    const char* option;
    Command owner;
};

std::string Column(const std::string& left, const char* right)
{
    // The help text starts after two spaces and 25 characters: "--no-system-ports" has 17, so 8
    // spaces follow. A left side of 25 or more gets a single space and pushes its help to the
    // right.
    constexpr size_t kWidth = 25;
    std::string line = "  " + left;
    line += left.size() < kWidth ? std::string(kWidth - left.size(), ' ') : std::string(" ");
    return line + right + "\n";
}

// Splits the variable at its colons and drops empty parts: "/dev/ttyS0::/dev/ttyS1:" gives two
// ports.
void AddPorts(const char* variable, CliOptions& options)
{
    std::vector<std::string> fromVariable;
    std::string current;
    for (const char* p = variable;; ++p) {
        // The closing zero counts as a separator too; otherwise the last port would be lost.
        if (*p == ':' || *p == '\0') {
            if (!current.empty())
                fromVariable.push_back(current);
            current.clear();
            if (*p == '\0')
                break;
        } else {
            current += *p;
        }
    }
    // Put in front as a block, so the variable's ports keep their order and come before those
    // given with --port.
    options.ports.insert(options.ports.begin(), fromVariable.begin(), fromVariable.end());
}

// What the chosen command needs of its arguments and options, once all are read.
bool CheckCommand(const CliOptions& options, const std::vector<Misplaced>& misplaced, std::string& error)
{
    // Has to come first, since RowOf below needs a real command.
    if (options.command == Command::None) {
        error = "no command given";
        return false;
    }
    const CommandRow& row = RowOf(options.command);
    // The list holds the commands' own options that were used, rightly placed ones included; only
    // one with a different owner is an error.
    for (const Misplaced& option : misplaced) {
        if (option.owner != options.command) {
            error = std::string(option.option) + " is an option of " + RowOf(option.owner).name + ", not of " + row.name;
            return false;
        }
    }
    const int count = int(options.arguments.size());
    if (count < row.leastArguments) {
        error = std::string(row.name) + " needs " + row.arguments;
        return false;
    }
    // The test for 0 or more keeps the -1 of "at" from being taken as a limit.
    if (row.mostArguments >= 0 && count > row.mostArguments) {
        // The first argument too many has the index mostArguments: in `call 123 456` the limit is
        // 1, so arguments[1], '456', is named.
        error = std::string(row.name) + (row.mostArguments == 0 ? " takes no arguments" : " takes " + std::string(row.arguments)) +
                ": '" + options.arguments[size_t(row.mostArguments)] + "' is one too many";
        return false;
    }
    // The table's counts cover plain arguments only, so a required option is checked by hand.
    if (options.command == Command::Register && options.recordPath.empty()) {
        error = "register needs --record FILE";
        return false;
    }
    if (options.command == Command::Configure) {
        const CliOptions::Configure& configure = options.configure;
        // Equal means both were given or neither was; exactly one of them passes.
        if (configure.automatic == configure.switchType.has_value()) {
            error = "configure needs either --auto or --switch NAME";
            return false;
        }
        if (configure.timeoutSeconds && !configure.automatic) {
            error = "--timeout goes with --auto only";
            return false;
        }
    }
    return true;
}

} // namespace

// Fields that no option touches keep the values the caller put there. When the result is false,
// `options` may be partly filled and should not be used.
bool CliCommandLine::Parse(int argc, const char* const* argv, const char* portsVariable, CliOptions& options,
    std::string& error)
{
    std::vector<Misplaced> misplaced;
    bool optionsEnded = false;
    // argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Only the first "--" ends the options; a second one is a plain word. This lets a file
        // name begin with a dash, as in `save -- -old`.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is a plain word too, so it can be a command's argument.
        if (optionsEnded || !word.starts_with("-") || word == "-") {
            if (options.command == Command::None) {
                const CommandRow* row = FindCommand(word);
                if (!row) {
                    error = "unknown command '" + word + "'";
                    return false;
                }
                options.command = row->command;
            } else {
                options.arguments.push_back(word);
            }
            continue;
        }
        // Splits at the first equals sign, so a value may hold more of them: `--log=a=b` gives
        // "a=b". Without one, find returns npos and substr yields the whole word.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const OptionRow* row = FindOption(name);
        if (!row) {
            error = "unknown option " + name;
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            // Even `--json=` with nothing after the sign is refused.
            if (row->takes == Takes::Nothing) {
                error = "option " + name + " takes no value";
                return false;
            }
            value = word.substr(equals + 1);
        } else if (row->takes == Takes::Value) {
            if (i + 1 >= argc) {
                error = "option " + name + " needs a value";
                return false;
            }
            // The next word is taken whatever it looks like, so `--log --json` names a file
            // "--json". The increment keeps the loop from reading it again.
            value = argv[++i];
        } else if (row->takes == Takes::OptionalValue && i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("-")) {
            // Reached only when the next word has no leading dash: in `--test-call --no-save` the
            // call gets no number and --no-save is read as the next option.
            value = argv[++i];
        }
        std::string why;
        if (!row->apply(options, value, why)) {
            error = "option " + name + (row->takes == Takes::Nothing ? " " : " '" + value + "' ") + why;
            return false;
        }
        // Only noted here, because the command may still follow: `--auto configure` is as good as
        // `configure --auto`.
        if (row->only != Command::None)
            misplaced.push_back({row->name, row->only});
    }
    // Leaves before the checks, so `--help` works without a command. A wrong word anywhere on the
    // line has already failed by now.
    if (options.help || options.version)
        return true;
    // Null means there is no variable to read.
    if (portsVariable)
        AddPorts(portsVariable, options);
    return CheckCommand(options, misplaced, error);
}

std::string CliCommandLine::Usage()
{
    std::string text = "corvane [OPTIONS] COMMAND [ARGS]\n\nCommands:\n";
    for (const CommandRow& row : kCommands)
        text += Column(std::string(row.name) + (*row.arguments ? " " : "") + row.arguments, row.help);
    text += "\nOptions:\n";
    // Rows without a left column are skipped: --no-quick is shown with --quick, and the commands'
    // own options follow below.
    for (const OptionRow& row : kOptions)
        if (row.shown)
            text += Column(row.shown, row.help);
    text += "\n";
    constexpr size_t kLabelWidth = 12;
    for (const CommandRow& row : kCommands) {
        if (!row.options)
            continue;
        std::string label = std::string(row.name) + ":";
        std::string_view rest = row.options;
        // Prints one line for each piece between newlines, with the command's name only before the
        // first.
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            // Pads the label to 12 characters: "configure:" has 10 and gets two spaces, and the
            // cleared label of later lines becomes 12 spaces. A longer label would be cut off
            // here.
            label.resize(kLabelWidth, ' ');
            text += label + std::string(rest.substr(0, end)) + "\n";
            label.clear();
            // After the last piece no newline is found; the rest becomes empty and ends the loop.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    return text;
}
