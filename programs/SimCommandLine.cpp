#include "programs/SimCommandLine.h"

#include "sim/SimRegisterBank.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

struct OptionRow {
    const char* name;
    const char* argument; // nullptr: a flag
    const char* help;
};

// Every option, in the order --help lists them.
constexpr OptionRow kOptions[] = {
    {"--link", "PATH", "also make PATH a symbolic link to the port"},
    {"--exit-after", "SECONDS", "end after this long (default: run until killed)"},
    {"--log", "FILE", "write every command line and every byte received, with times"},
    {"--serial", "TEXT", "serial number I7, 7 characters (default C7A1234)"},
    {"--line-up-after", "SECONDS", "the ISDN line comes up this long after start (default 2)"},
    {"--line-never-up", nullptr, "fault: the ISDN line never comes up"},
    {"--switch", "TYPE", "the line's switch: ptp, 5ess, ni1 or dms100 (default ni1)"},
    {"--number1", "DIGITS", "the line's first directory number (default 5552345001)"},
    {"--number2", "DIGITS", "the line's second directory number (default 5552345002)"},
    {"--stage2-after", "SECONDS", "point-to-point: configuration to line stage 2 (default 4)"},
    {"--stage3-after", "SECONDS", "configuration to stage 3, switch type known (default 5)"},
    {"--stage4-after", "SECONDS", "stage 3 to stage 4, SPIDs known (default 3)"},
    {"--set", "REG=VALUE", "start with this register value, e.g. S51=5552345001 (repeatable)"},
    {"--data-number", "DIGITS", "the data service that answers calls (default 18005550100)"},
    {"--registration-number", "DIGITS", "the registration service (default 18005550199)"},
    {"--registration-account", "NAME", "login name at the registration service (default registration)"},
    {"--registration-host", "NAME", "host name for telnet (default register.corvane.example)"},
    {"--registration-prompt", "TEXT", "registration host's prompt (default \"(corvreg 1) \")"},
    {"--keep-files", "DIR", "copy the files the registration upload writes into DIR"},
    {"--busy-number", "DIGITS", "this number answers BUSY (repeatable)"},
    {"--connect-after", "SECONDS", "dial to CONNECT (default 2)"},
    {"--fail-after", "SECONDS", "dial to NO CARRIER or BUSY (default 6)"},
    {"--connect-rate", "BPS", "the rate in the CONNECT text (default 64000)"},
    {"--connect-details", nullptr, "CARRIER, PROTOCOL and CHANNEL texts before CONNECT"},
    {"--reply-after", "SECONDS", "command line to its echo and reply (default 0.01)"},
    {"--reboot-time", "SECONDS", "silence after a firmware download (default 60)"},
    {"--image-file", "FILE", "write the firmware image received there"},
    {"--pace", nullptr, "carry bytes no faster than the port's speed allows (10 bits a byte)"},
    {"--silent", nullptr, "fault: no answer at all"},
    {"--garbage", "TEXT", "fault: send TEXT (C escapes allowed) before each echo"},
    {"--garbage-lines", "N", "... only before the echo of the first N command lines"},
    {"--pause-before-result", "SECONDS", "fault: pause between the echo and the result"},
    {"--refuse-write", "REG", "fault: writes of this register answer ERROR (repeatable)"},
    {"--refuse-read", "REG", "fault: queries of this register answer ERROR (repeatable)"},
    {"--reply", "REG=TEXT[@N]", "fault: a query of REG answers TEXT (the first N times) (repeatable)"},
    {"--no-connect", nullptr, "fault: no call connects"},
    {"--ignore-escape", nullptr, "fault: \"+++\" is not answered"},
    {"--output-held", nullptr, "fault: the computer's output is held as by flow control"},
    {"--only-speed", "BPS", "fault: answer only at this line speed"},
    {"--ordinary-modem", nullptr, "fault: an ordinary modem, OK to everything"},
    {"--nak-block", "N", "fault: NAK the N-th block of a download ..."},
    {"--nak-times", "K", "... K times (default 1)"},
    {"--cancel-after-block", "N", "fault: CAN CAN after block N (0: instead of the first request)"},
    {"--no-eot-ack", nullptr, "fault: the end of a download is never acknowledged"},
    {"--help", nullptr, "this text"},
};

bool ParseSeconds(const std::string& text, int64_t& ms)
{
    char* end = nullptr;
    errno = 0;
    double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !(seconds >= 0) || seconds > 1e7)
        return false;
    ms = int64_t(std::llround(seconds * 1000));
    return true;
}

bool ParseCount(const std::string& text, long maximum, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0 && value >= 0 && value <= maximum;
}

bool IsDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// C escapes: \r \n \t \\ and \xHH.
bool Unescape(const std::string& text, std::string& bytes)
{
    bytes.clear();
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            bytes += text[at];
            continue;
        }
        if (++at >= text.size())
            return false;
        switch (text[at]) {
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case '\\': bytes += '\\'; break;
        case 'x': {
            if (at + 2 >= text.size())
                return false;
            std::string hex = text.substr(at + 1, 2);
            char* end = nullptr;
            long value = std::strtol(hex.c_str(), &end, 16);
            if (hex.size() != 2 || *end != '\0')
                return false;
            bytes += char(value);
            at += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace

std::string SimCommandLine::Usage()
{
    std::string text = "Usage: corvane-sim [OPTION]...\n"
                       "A simulated Corvane router on a pseudo-terminal. Prints the port's path as its\n"
                       "first line, then answers on it in real time until killed.\n\n";
    for (const OptionRow& row : kOptions) {
        std::string left = std::string("  ") + row.name + (row.argument ? std::string(" ") + row.argument : "");
        if (left.size() < 34)
            left.resize(34, ' ');
        else
            left += "\n" + std::string(34, ' ');
        text += left + row.help + "\n";
    }
    return text + "\nExit status: 0 when ended by --exit-after or a signal, 1 on a failure, 2 for bad usage.\n";
}

bool SimCommandLine::Parse(int argc, const char* const* argv, std::string& error)
{
    SimRouterOptions& r = router;
    for (int index = 1; index < argc; ++index) {
        const std::string name = argv[index];
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kOptions)
            if (name == candidate.name)
                row = &candidate;
        if (!row) {
            error = "unknown option '" + name + "' (see --help)";
            return false;
        }
        std::string value;
        if (row->argument) {
            if (index + 1 >= argc) {
                error = "option " + name + " needs " + row->argument;
                return false;
            }
            value = argv[++index];
        }
        auto bad = [&](const std::string& why) {
            error = "option " + name + ": '" + value + "' " + why;
            return false;
        };
        int64_t ms = 0;
        long count = 0;
        auto seconds = [&](int64_t& target) {
            if (!ParseSeconds(value, ms))
                return bad("is not a number of seconds");
            target = ms;
            return true;
        };
        auto digits = [&](std::string& target) {
            if (!IsDigits(value))
                return bad("is not a number of digits");
            target = value;
            return true;
        };
        auto registerIndex = [&](const std::string& text, int& target) {
            target = SimRegisterBank::IndexOf(text);
            return target >= 0;
        };

        bool ok = true;
        if (name == "--help")
            help = true;
        else if (name == "--link")
            linkPath = value;
        else if (name == "--exit-after")
            ok = seconds(exitAfterMs);
        else if (name == "--log")
            logPath = value;
        else if (name == "--serial") {
            if (value.size() != 7)
                return bad("is not 7 characters long");
            r.serialNumber = value;
        } else if (name == "--line-up-after")
            ok = seconds(r.lineUpAfterMs);
        else if (name == "--line-never-up")
            r.lineUpAfterMs = SimRouterOptions::kNever;
        else if (name == "--switch") {
            if (value == "ptp")
                r.lineSwitch = SimSwitch::PointToPoint;
            else if (value == "5ess")
                r.lineSwitch = SimSwitch::Ess5;
            else if (value == "ni1")
                r.lineSwitch = SimSwitch::Ni1;
            else if (value == "dms100")
                r.lineSwitch = SimSwitch::Dms100;
            else
                return bad("is not one of ptp, 5ess, ni1, dms100");
        } else if (name == "--number1")
            ok = digits(r.lineNumber1);
        else if (name == "--number2")
            ok = digits(r.lineNumber2);
        else if (name == "--stage2-after")
            ok = seconds(r.stage2AfterMs);
        else if (name == "--stage3-after")
            ok = seconds(r.stage3AfterMs);
        else if (name == "--stage4-after")
            ok = seconds(r.stage4AfterMs);
        else if (name == "--set") {
            size_t equals = value.find('=');
            int reg = -1;
            if (equals == std::string::npos || !registerIndex(value.substr(0, equals), reg))
                return bad("is not REG=VALUE with a register S0 to S110, I0, I3 or I7");
            std::string setting = value.substr(equals + 1);
            if (!SimRegisterBank::Accepts(reg, setting) || reg == 42)
                return bad("is not a value that register takes");
            registerValues.emplace_back(reg, setting);
        } else if (name == "--data-number")
            ok = digits(r.dataNumber);
        else if (name == "--registration-number")
            ok = digits(r.registrationNumber);
        else if (name == "--registration-account")
            r.registration.account = value;
        else if (name == "--registration-host")
            r.registration.host = value;
        else if (name == "--registration-prompt")
            r.registration.hostPrompt = value;
        else if (name == "--keep-files")
            r.registration.keepFilesIn = value;
        else if (name == "--busy-number") {
            std::string number;
            ok = digits(number);
            r.busyNumbers.push_back(number);
        } else if (name == "--connect-after")
            ok = seconds(r.connectAfterMs);
        else if (name == "--fail-after")
            ok = seconds(r.failAfterMs);
        else if (name == "--connect-rate") {
            if (!ParseCount(value, 1000000, count) || count == 0)
                return bad("is not a rate in bit/s");
            r.connectRate = uint32_t(count);
        } else if (name == "--connect-details")
            r.connectDetails = true;
        else if (name == "--reply-after")
            ok = seconds(r.replyAfterMs);
        else if (name == "--reboot-time")
            ok = seconds(r.rebootMs);
        else if (name == "--image-file")
            r.xmodem.imagePath = value;
        else if (name == "--pace")
            r.pace = true;
        else if (name == "--silent")
            r.silent = true;
        else if (name == "--garbage") {
            if (!Unescape(value, r.garbageBeforeEcho))
                return bad("has a bad escape (use \\r \\n \\t \\\\ \\xHH)");
        } else if (name == "--garbage-lines") {
            if (!ParseCount(value, 1000000, count))
                return bad("is not a count");
            r.garbageLines = int(count);
        } else if (name == "--pause-before-result")
            ok = seconds(r.pauseBeforeResultMs);
        else if (name == "--refuse-write" || name == "--refuse-read") {
            int reg = -1;
            if (!registerIndex(value, reg))
                return bad("is not a register S0 to S110, I0, I3 or I7");
            (name == "--refuse-write" ? r.refuseWrite : r.refuseRead).insert(reg);
        } else if (name == "--reply") {
            size_t equals = value.find('=');
            int reg = -1;
            if (equals == std::string::npos || !registerIndex(value.substr(0, equals), reg))
                return bad("is not REG=TEXT[@N]");
            SimReplyOverride reply;
            reply.text = value.substr(equals + 1);
            size_t at = reply.text.rfind('@');
            if (at != std::string::npos) {
                if (!ParseCount(reply.text.substr(at + 1), 1000000, count))
                    return bad("has a bad count after @");
                reply.times = int(count);
                reply.text.resize(at);
            }
            r.replies[reg] = reply;
        } else if (name == "--no-connect")
            r.noConnect = true;
        else if (name == "--ignore-escape")
            r.ignoreEscape = true;
        else if (name == "--output-held")
            r.outputHeld = true;
        else if (name == "--only-speed") {
            if (!ParseCount(value, 10000000, count) || count == 0)
                return bad("is not a line speed");
            r.onlySpeed = uint32_t(count);
        } else if (name == "--ordinary-modem")
            r.ordinaryModem = true;
        else if (name == "--nak-block" || name == "--nak-times" || name == "--cancel-after-block") {
            if (!ParseCount(value, 1000000, count))
                return bad("is not a count");
            if (name == "--nak-block") {
                r.xmodem.nakBlock = int(count);
                if (r.xmodem.nakBlockTimes == 0)
                    r.xmodem.nakBlockTimes = 1;
            } else if (name == "--nak-times")
                r.xmodem.nakBlockTimes = int(count);
            else
                r.xmodem.cancelAfterBlock = int(count);
        } else if (name == "--no-eot-ack")
            r.xmodem.eotAckOn = 0;
        if (!ok)
            return false;
    }
    return true;
}
