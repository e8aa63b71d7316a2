#include "programs/CommandLine.h"

#include <cstring>

namespace {

// Splits "a:b::c" into its non-empty parts.
void AppendPortList(const char* list, std::vector<std::string>& ports)
{
    std::string current;
    for (const char* p = list;; ++p) {
        if (*p == ':' || *p == '\0') {
            if (!current.empty())
                ports.push_back(current);
            current.clear();
            if (*p == '\0')
                break;
        } else {
            current += *p;
        }
    }
}

}

const char* CommandLine::Usage()
{
    return "Usage: corvane-wizard [OPTION]...\n"
           "Sets up a Corvane ISDN router on a serial port.\n"
           "\n"
           "  --demo               start corvane-sim on a pseudo-terminal and use that port only\n"
           "  --port NAME          also try serial port NAME (repeatable); CORVANE_PORTS adds a\n"
           "                       colon-separated list\n"
           "  --no-system-ports    use only the ports named with --port or CORVANE_PORTS\n"
           "  --headless           run without a window (needs --script)\n"
           "  --script FILE        let the user script FILE drive the wizard\n"
           "  --transcript FILE    write one line per page, message, file dialog and script\n"
           "                       action to FILE (- for standard output)\n"
           "  --screenshots DIR    save a PNG of the frame into DIR each time a page is shown\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Exit status: 0 when the wizard ended and every expectation of the script held,\n"
           "1 when an expectation failed or timed out, 2 for bad usage or a script that does\n"
           "not parse.\n";
}

int CommandLine::Parse(int argc, const char* const* argv, const char* portsVariable,
                       std::string& error)
{
    struct Valued {
        const char* name;
        std::string* target;
    };
    const Valued valued[] = {
        {"--script", &scriptPath},
        {"--transcript", &transcriptPath},
        {"--screenshots", &screenshotsDir},
    };
    struct Flag {
        const char* name;
        bool* target;
        bool value;
    };
    const Flag flags[] = {
        {"--demo", &demo, true},
        {"--no-system-ports", &systemPorts, false},
        {"--headless", &headless, true},
        {"--help", &help, true},
        {"--version", &version, true},
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInlineValue = false;
        if (size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
            hasInlineValue = true;
        }
        auto takeValue = [&](std::string& target) {
            if (hasInlineValue) {
                target = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        const Flag* flag = nullptr;
        for (const Flag& candidate : flags)
            if (arg == candidate.name)
                flag = &candidate;

        if (flag) {
            if (hasInlineValue) {
                error = arg + " takes no value";
                return 0;
            }
            *flag->target = flag->value;
        } else if (arg == "--port") {
            std::string port;
            if (!takeValue(port))
                return 0;
            if (port.empty()) {
                error = "--port needs a port name";
                return 0;
            }
            ports.push_back(port);
        } else {
            const Valued* option = nullptr;
            for (const Valued& candidate : valued)
                if (arg == candidate.name)
                    option = &candidate;
            if (!option) {
                error = "unknown option " + std::string(argv[i]);
                return 0;
            }
            if (!takeValue(*option->target))
                return 0;
            if (option->target->empty()) {
                error = arg + " needs a value";
                return 0;
            }
        }
    }
    if (help || version)
        return 1;
    if (portsVariable) {
        std::vector<std::string> fromVariable;
        AppendPortList(portsVariable, fromVariable);
        ports.insert(ports.begin(), fromVariable.begin(), fromVariable.end());
    }
    if (headless && scriptPath.empty()) {
        error = "--headless needs --script FILE: without a window only a user script can drive "
                "the wizard";
        return 0;
    }
    if (headless && !screenshotsDir.empty()) {
        error = "--screenshots needs the window: leave out --headless";
        return 0;
    }
    return 1;
}
