/*
 * Turns corvane-sim's argument list into a filled SimCommandLine and builds its help text. The
 * table kOptions ties option names to handlers, and ProgramOptions::AddTable wraps those handlers
 * in CLI11 callbacks that run as the options are met, so a later option can overwrite what an
 * earlier one stored. A handler checks its text with the small parsers at the top, writes into the
 * SimCommandLine it is given, and on a bad value returns false with `why` completing a sentence
 * that begins with the quoted value. Usage and Parse build the same app, so help and parsing
 * cannot list different options.
 */
#include "programs/SimCommandLine.h"

#include "platform/os/TextFormat.h"
#include "programs/ProgramOptions.h"
#include "sim/SimRegisterBank.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// A number of digits: not empty, digits only.
bool IsNumber(const std::string& text)
{
    // The empty test matters for pieces cut out of a longer value, such as the count after the '@'
    // in "S51=7@", which is "".
    return !text.empty() && AllDigits(text);
}

// A plain decimal ("1", "0.5", ".25"): no sign, exponent, hex form or spaces, which strtod
// would take.
bool IsPlainDecimal(std::string_view text)
{
    // Without a point, find gives npos and substr takes the whole text. "1.2.3" splits into "1"
    // and "2.3", and the second point fails the digit test.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    // One side of the point may be empty but not both, so "" and "." are refused.
    return !(whole.empty() && fraction.empty()) && AllDigits(whole) && AllDigits(fraction);
}

// Reads seconds into whole milliseconds, rounded to the nearest: "0.01" gives 10 and "0.0004"
// gives 0. `ms` is written only on success, so a refused value leaves the default standing.
bool ParseSeconds(const std::string& text, int64_t& ms)
{
    if (!IsPlainDecimal(text))
        return false;
    // strtod sets errno on a range error but never clears it, so an error left from earlier would
    // otherwise refuse a good value.
    errno = 0;
    const double seconds = std::strtod(text.c_str(), nullptr);
    // The limit of 1e7 seconds, about 115 days, keeps the product below at 1e10 ms or less, far
    // inside the range of int64_t.
    if (errno != 0 || seconds > 1e7)
        return false;
    ms = int64_t(std::llround(seconds * 1000));
    return true;
}

// Reads a count from 0 to `maximum`; only digits pass, so no sign gets through. `value` is written
// even when the count is too large, so callers pass a local and copy it after success.
bool ParseCount(const std::string& text, long maximum, long& value)
{
    if (!IsNumber(text))
        return false;
    errno = 0;
    value = std::strtol(text.c_str(), nullptr, 10);
    // For digits beyond the range of long, strtol returns LONG_MAX and sets errno, so the result
    // is refused whatever `maximum` is.
    return errno == 0 && value <= maximum;
}

// A chance from 0 to 1: a plain decimal ("0.001"), or one with a decimal exponent ("1e-3").
bool ParseRate(const std::string& text, double& rate)
{
    // Without an exponent `e` is npos, and substr(0, e) further down then covers the whole text.
    const size_t e = text.find_first_of("eE");
    if (e != std::string::npos) {
        std::string_view exponent = std::string_view(text).substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+'))
            exponent.remove_prefix(1);
        // For "1e-3" the exponent "-3" has lost its sign by now and "3" passes. "1e", "1e-" and
        // "1e+-3" fail here.
        if (exponent.empty() || exponent.size() > 3 || !AllDigits(exponent))
            return false;
    }
    if (!IsPlainDecimal(std::string_view(text).substr(0, e)))
        return false;
    rate = std::strtod(text.c_str(), nullptr);
    // The range test settles overflow too: "1e999" becomes infinity and is refused, while "1e-999"
    // underflows to about zero and is accepted.
    return rate >= 0 && rate <= 1;
}

struct NoiseKindName {
    const char* text;
    SimNoiseKind kind;
};
// --noise matches these names exactly, case included. Its help text spells them out separately, so
// a new kind has to be added there as well.
constexpr NoiseKindName kNoiseKinds[] = {
    {"flip", SimNoiseKind::Flip}, {"drop", SimNoiseKind::Drop}, {"dup", SimNoiseKind::Dup},
    {"insert", SimNoiseKind::Insert}, {"pause", SimNoiseKind::Pause},
};

struct NoiseDirectionName {
    const char* text;
    SimNoiseDirection direction;
};
constexpr NoiseDirectionName kNoiseDirections[] = {
    {"in", SimNoiseDirection::In}, {"out", SimNoiseDirection::Out}, {"both", SimNoiseDirection::Both},
};

// Finds `text` among the names of `table`; else `why` lists them.
template <class Name, size_t n>
const Name* FindName(const Name (&table)[n], const std::string& text, const char* what, std::string& why)
{
    for (const Name& name : table)
        if (text == name.text)
            return &name;
    // For the kind "hum" this builds: the kind 'hum' is not one of flip, drop, dup, insert, pause.
    // `why` is left alone when a name matches.
    why = "the " + std::string(what) + " '" + text + "' is not one of";
    const char* separator = " ";
    for (const Name& name : table) {
        why += separator;
        why += name.text;
        separator = ", ";
    }
    return nullptr;
}

// One term of --noise: KIND:RATE or KIND:RATE:DIR.
bool ParseNoiseTerm(const std::string& text, SimNoiseTerm& term, std::string& why)
{
    // Starting with one empty field and adding one per colon keeps empty parts visible: "drop"
    // gives one field, and "drop::in" gives three with an empty rate, which ParseRate refuses.
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ':')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() < 2 || fields.size() > 3) {
        why = "it is not KIND:RATE or KIND:RATE:DIR, such as drop:0.001:in";
        return false;
    }
    const NoiseKindName* kind = FindName(kNoiseKinds, fields[0], "kind", why);
    if (!kind)
        return false;
    // From here on a false return leaves `term` partly filled; the --noise handler drops it in
    // that case.
    term.kind = kind->kind;
    if (!ParseRate(fields[1], term.rate)) {
        why = "the rate '" + fields[1] + "' is not a chance from 0 to 1, such as 0.001";
        return false;
    }
    // The default applies only to the two-field form. A trailing colon, as in "drop:0.1:", makes
    // an empty third field, which FindName refuses.
    term.direction = SimNoiseDirection::Both;
    if (fields.size() == 3) {
        const NoiseDirectionName* direction = FindName(kNoiseDirections, fields[2], "direction", why);
        if (!direction)
            return false;
        term.direction = direction->direction;
    }
    return true;
}

using Row = OptionRow<SimCommandLine>;
using Options = SimCommandLine;

// Handlers shared by the rows: each reads one kind of value into the member it is given.
template <int64_t SimRouterOptions::*member>
bool Seconds(Options& c, const std::string& value, std::string& why)
{
    // Set before the outcome is known, which does no harm: AddTable reads `why` only after a false
    // return.
    why = "is not a number of seconds";
    return ParseSeconds(value, c.router.*member);
}

// The member is a template argument, so each instance is a plain function that fits
// OptionRow::apply, a bare function pointer with no room for captured state. The number stays a
// string, which keeps leading zeros and allows more digits than an integer holds.
template <std::string SimRouterOptions::*member>
bool Digits(Options& c, const std::string& value, std::string& why)
{
    why = "is not a number of digits";
    if (!IsNumber(value))
        return false;
    c.router.*member = value;
    return true;
}

// Takes whatever text is given, an empty one included, and so never fails. A registration option
// that needs a check needs a handler of its own.
template <std::string RegistrationFarEndOptions::*member>
bool RegistrationText(Options& c, const std::string& value, std::string&)
{
    c.router.registration.*member = value;
    return true;
}

// Only switches the member on, so repeating the flag changes nothing. Rows that are not faults use
// it too, such as --pace and --connect-details.
template <bool SimRouterOptions::*member>
bool Fault(Options& c, const std::string&, std::string&)
{
    c.router.*member = true;
    return true;
}

// Stores a count from 0 to `maximum` in `target`, which stays untouched on failure. `maximum` must
// fit an int for the cast below; the callers here pass 1000000.
bool Count(const std::string& value, long maximum, int& target, std::string& why)
{
    long count = 0;
    why = "is not a count";
    if (!ParseCount(value, maximum, count))
        return false;
    target = int(count);
    return true;
}

// The register named before the '=' of "REG=..." at `equals`; -1 when there is none.
int RegisterBefore(const std::string& value, size_t equals)
{
    // Testing for npos first means that a result of 0 or more proves there is an '=', so callers
    // may then use equals + 1. "S51=7" has it at 3 and looks up "S51".
    return equals == std::string::npos ? -1 : SimRegisterBank::IndexOf(value.substr(0, equals));
}

// The set to fill is an ordinary argument here, so the rows wrap this function in a lambda. Naming
// a register twice has no further effect, since the set holds it once.
bool RegisterSet(std::set<int> SimRouterOptions::*member, Options& c, const std::string& value,
                 std::string& why)
{
    const int reg = SimRegisterBank::IndexOf(value);
    why = "is not a register S0 to S110, I0, I3 or I7";
    if (reg < 0)
        return false;
    (c.router.*member).insert(reg);
    return true;
}

// Every option, in the order --help lists them.
constexpr Row kOptions[] = {
    {"--link", "PATH", "also make PATH a symbolic link to the port",
     [](Options& c, const std::string& value, std::string&) {
         c.linkPath = value;
         return true;
     }},
    {"--exit-after", "SECONDS", "end after this long (default: run until killed)",
     [](Options& c, const std::string& value, std::string& why) {
         why = "is not a number of seconds";
         return ParseSeconds(value, c.exitAfterMs);
     }},
    {"--end-with-input", nullptr, "end when standard input closes (as the program that started it ends)",
     [](Options& c, const std::string&, std::string&) { return c.endWithInput = true; }},
    {"--log", "FILE", "write every command line and every byte received, with times",
     [](Options& c, const std::string& value, std::string&) {
         c.logPath = value;
         return true;
     }},
    {"--registers-at-exit", "FILE", "at the end, write every register there as it then is, one NAME=VALUE line each",
     [](Options& c, const std::string& value, std::string&) {
         c.registersPath = value;
         return true;
     }},
    {"--serial", "TEXT", "serial number I7, 7 characters (default C7A1234)",
     [](Options& c, const std::string& value, std::string& why) {
         why = "is not 7 characters long";
         // Only the length is tested, counted in bytes; the characters themselves may be anything.
         if (value.size() != 7)
             return false;
         c.router.serialNumber = value;
         return true;
     }},
    {"--line-up-after", "SECONDS", "the ISDN line comes up this long after start (default 2)",
     Seconds<&SimRouterOptions::lineUpAfterMs>},
    {"--line-never-up", nullptr, "fault: the ISDN line never comes up",
     [](Options& c, const std::string&, std::string&) {
         // Writes the same member as --line-up-after, so when both are given the later one on the
         // command line decides.
         c.router.lineUpAfterMs = SimRouterOptions::kNever;
         return true;
     }},
    {"--switch", "TYPE", "the line's switch: ptp, 5ess, ni1 or dms100 (default ni1)",
     [](Options& c, const std::string& value, std::string& why) {
         struct Name {
             const char* text;
             SimSwitch type;
         };
         static constexpr Name kNames[] = {{"ptp", SimSwitch::PointToPoint},
             {"5ess", SimSwitch::Ess5}, {"ni1", SimSwitch::Ni1}, {"dms100", SimSwitch::Dms100}};
         for (const Name& name : kNames)
             if (value == name.text) {
                 c.router.lineSwitch = name.type;
                 return true;
             }
         // Reached only when no name matched. The names stand in kNames, in this message and in
         // the row's help text, so a new switch type has to go into all three.
         why = "is not one of ptp, 5ess, ni1, dms100";
         return false;
     }},
    {"--number1", "DIGITS", "the line's first directory number (default 5552345001)",
     Digits<&SimRouterOptions::lineNumber1>},
    {"--number2", "DIGITS", "the line's second directory number (default 5552345002)",
     Digits<&SimRouterOptions::lineNumber2>},
    {"--stage2-after", "SECONDS", "point-to-point: configuration to line stage 2 (default 4)",
     Seconds<&SimRouterOptions::stage2AfterMs>},
    {"--stage3-after", "SECONDS", "configuration to stage 3, switch type known (default 5)",
     Seconds<&SimRouterOptions::stage3AfterMs>},
    {"--stage4-after", "SECONDS", "stage 3 to stage 4, SPIDs known (default 3)",
     Seconds<&SimRouterOptions::stage4AfterMs>},
    {"--set", "REG=VALUE", "start with this register value, e.g. S51=5552345001 (repeatable)",
     [](Options& c, const std::string& value, std::string& why) {
         // The first '=' splits the value, so the setting may contain more of them.
         // "S51=5552345001" gives the register S51 and the setting "5552345001".
         const size_t equals = value.find('=');
         const int reg = RegisterBefore(value, equals);
         if (reg < 0) {
             why = "is not REG=VALUE with a register S0 to S110, I0, I3 or I7";
             return false;
         }
         std::string setting = value.substr(equals + 1);
         // S42 is the line's own state: the line sets it, never a start value.
         if (!SimRegisterBank::Accepts(reg, setting) || reg == 42) {
             why = "is not a value that register takes";
             return false;
         }
         // The pairs stay in command-line order, and a register that is set twice is listed twice.
         c.registerValues.emplace_back(reg, setting);
         return true;
     }},
    {"--data-number", "DIGITS", "the data service that answers calls (default 18005550100)",
     Digits<&SimRouterOptions::dataNumber>},
    {"--registration-number", "DIGITS", "the registration service (default 18005550199)",
     Digits<&SimRouterOptions::registrationNumber>},
    {"--registration-account", "NAME", "login name at the registration service (default registration)",
     RegistrationText<&RegistrationFarEndOptions::account>},
    {"--registration-host", "NAME", "host name for telnet (default register.corvane.example)",
     RegistrationText<&RegistrationFarEndOptions::host>},
    {"--registration-prompt", "TEXT", "registration host's prompt (default \"(corvreg 1) \")",
     RegistrationText<&RegistrationFarEndOptions::hostPrompt>},
    {"--keep-files", "DIR", "copy the files the registration upload writes into DIR",
     RegistrationText<&RegistrationFarEndOptions::keepFilesIn>},
    {"--busy-number", "DIGITS", "this number answers BUSY (repeatable)",
     [](Options& c, const std::string& value, std::string& why) {
         why = "is not a number of digits";
         if (!IsNumber(value))
             return false;
         c.router.busyNumbers.push_back(value);
         return true;
     }},
    {"--connect-after", "SECONDS", "dial to CONNECT (default 2)", Seconds<&SimRouterOptions::connectAfterMs>},
    {"--fail-after", "SECONDS", "dial to NO CARRIER or BUSY (default 6)", Seconds<&SimRouterOptions::failAfterMs>},
    {"--connect-rate", "BPS", "the rate in the CONNECT text (default 64000)",
     [](Options& c, const std::string& value, std::string& why) {
         long count = 0;
         why = "is not a rate in bit/s";
         // ParseCount accepts 0, which is no rate, so it is refused here. What remains, 1 to
         // 1000000, fits the uint32_t below.
         if (!ParseCount(value, 1000000, count) || count == 0)
             return false;
         c.router.connectRate = uint32_t(count);
         return true;
     }},
    {"--connect-details", nullptr, "CARRIER, PROTOCOL and CHANNEL texts before CONNECT",
     Fault<&SimRouterOptions::connectDetails>},
    {"--reply-after", "SECONDS", "command line to its echo and reply (default 0.01)",
     Seconds<&SimRouterOptions::replyAfterMs>},
    {"--reboot-time", "SECONDS", "silence after a firmware download (default 60)", Seconds<&SimRouterOptions::rebootMs>},
    {"--image-file", "FILE", "write the firmware image received there",
     [](Options& c, const std::string& value, std::string&) {
         c.router.xmodem.imagePath = value;
         return true;
     }},
    {"--receiver", "COMMAND", "download mode hands the line to COMMAND (sh -c) until it ends, e.g. \"rx -c FILE\"",
     [](Options& c, const std::string& value, std::string&) {
         c.router.receiverCommand = value;
         return true;
     }},
    {"--pace", nullptr, "carry bytes no faster than the port's speed allows (10 bits a byte)",
     Fault<&SimRouterOptions::pace>},
    {"--faults-from", "TEXT", "the faults --silent, --garbage, --refuse-write, --refuse-read,\n"
     "--output-held and --noise strike from the first command line that begins with TEXT (C escapes allowed) on",
     [](Options& c, const std::string& value, std::string& why) {
         std::string error;
         // A text that decodes to nothing is refused too. `error` stays empty in that case, which
         // is how the message below tells it from a bad escape.
         if (DecodeCEscapes(value, c.router.faultsFrom, error) && !c.router.faultsFrom.empty())
             return true;
         why = error.empty() ? "is empty" : "has a bad escape: " + error;
         return false;
     }},
    {"--silent", nullptr, "fault: no answer at all", Fault<&SimRouterOptions::silent>},
    {"--garbage", "TEXT", "fault: send TEXT (C escapes allowed) before each echo",
     [](Options& c, const std::string& value, std::string& why) {
         std::string error;
         // An empty text is accepted here, unlike in --faults-from.
         if (DecodeCEscapes(value, c.router.garbageBeforeEcho, error))
             return true;
         why = "has a bad escape: " + error;
         return false;
     }},
    {"--garbage-lines", "N", "... only before the echo of the first N command lines",
     [](Options& c, const std::string& value, std::string& why) {
         return Count(value, 1000000, c.router.garbageLines, why);
     }},
    {"--pause-before-result", "SECONDS", "fault: pause between the echo and the result",
     Seconds<&SimRouterOptions::pauseBeforeResultMs>},
    {"--refuse-write", "REG", "fault: writes of this register answer ERROR (repeatable)",
     [](Options& c, const std::string& value, std::string& why) {
         return RegisterSet(&SimRouterOptions::refuseWrite, c, value, why);
     }},
    {"--refuse-read", "REG", "fault: queries of this register answer ERROR (repeatable)",
     [](Options& c, const std::string& value, std::string& why) {
         return RegisterSet(&SimRouterOptions::refuseRead, c, value, why);
     }},
    {"--reply", "REG=TEXT[@N]", "fault: a query of REG answers TEXT (the first N times) (repeatable)",
     [](Options& c, const std::string& value, std::string& why) {
         const size_t equals = value.find('=');
         const int reg = RegisterBefore(value, equals);
         why = "is not REG=TEXT[@N]";
         if (reg < 0)
             return false;
         SimReplyOverride reply;
         reply.text = value.substr(equals + 1);
         // The last '@' starts the count, so a text that itself holds an '@' must be followed by
         // one: "S51=a@b@3" gives the text "a@b" and 3 times, while "S51=a@b" is refused because
         // "b" is no count.
         const size_t at = reply.text.rfind('@');
         if (at != std::string::npos) {
             why = "has a bad count after @";
             if (!Count(reply.text.substr(at + 1), 1000000, reply.times, why))
                 return false;
             reply.text.resize(at);
         }
         // A second --reply for the same register replaces the first.
         c.router.replies[reg] = reply;
         return true;
     }},
    {"--drop-call-after", "SECONDS", "fault: a call that came up ends this long after CONNECT (NO CARRIER)",
     Seconds<&SimRouterOptions::dropCallAfterMs>},
    {"--no-connect", nullptr, "fault: no call connects", Fault<&SimRouterOptions::noConnect>},
    {"--ignore-escape", nullptr, "fault: \"+++\" is not answered", Fault<&SimRouterOptions::ignoreEscape>},
    {"--refuse-hangup", nullptr, "fault: \"ATH\" answers ERROR and the call stays up", Fault<&SimRouterOptions::refuseHangup>},
    {"--refuse-save", nullptr, "fault: \"AT&W\" answers ERROR", Fault<&SimRouterOptions::refuseSave>},
    {"--output-held", nullptr, "fault: the computer's output is held as by flow control",
     Fault<&SimRouterOptions::outputHeld>},
    {"--noise", "KIND:RATE[:DIR][,...]", "fault: noise on the line; each byte meets each term with chance RATE\n"
     "(e.g. 0.001): KIND flip (a bit), drop, dup (twice), insert (1 to 16 random bytes before it)\n"
     "or pause (the line holds 1 s); DIR in (to the router), out (from it) or both (default) (repeatable)",
     [](Options& c, const std::string& value, std::string& why) {
         size_t start = 0;
         for (;;) {
             // In "drop:0.1,dup:0.2" the comma is at 8, so the first term is characters 0 to 7 and
             // the next search starts at 9. There no comma is found, and the rest of the value is
             // the last term.
             const size_t comma = value.find(',', start);
             const std::string text = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
             SimNoiseTerm term {};
             // Catches an empty value, a doubled comma and a trailing one. After a trailing comma
             // `start` equals the length, for which substr gives "" rather than throwing.
             if (text.empty()) {
                 why = "has an empty term";
                 return false;
             }
             if (!ParseNoiseTerm(text, term, why)) {
                 why = "has a bad term '" + text + "': " + why;
                 return false;
             }
             // Terms from repeated --noise options add up in one list. The terms before a bad one
             // are already in it when the handler fails.
             c.router.noise.terms.push_back(term);
             if (comma == std::string::npos)
                 return true;
             start = comma + 1;
         }
     }},
    {"--noise-seed", "N", "seed of the noise, to repeat a run (default: one of its own, printed on standard error)",
     [](Options& c, const std::string& value, std::string& why) {
         why = "is not a number from 0 to 18446744073709551615";
         // strtoull would accept "-1" and wrap it round to the largest value, so anything but
         // digits is stopped first.
         if (!IsNumber(value))
             return false;
         errno = 0;
         // The seed may use all 64 bits, more than the long of ParseCount can hold.
         // 18446744073709551616, one past the top, sets errno and is refused.
         const unsigned long long seed = std::strtoull(value.c_str(), nullptr, 10);
         if (errno != 0)
             return false;
         c.noiseSeed = seed;
         return true;
     }},
    {"--only-speed", "BPS", "fault: answer only at this line speed",
     [](Options& c, const std::string& value, std::string& why) {
         long count = 0;
         why = "is not a line speed";
         // As with --connect-rate, 0 is refused separately; the limit of 10000000 still fits
         // uint32_t.
         if (!ParseCount(value, 10000000, count) || count == 0)
             return false;
         c.router.onlySpeed = uint32_t(count);
         return true;
     }},
    {"--ordinary-modem", nullptr, "fault: an ordinary modem, OK to everything", Fault<&SimRouterOptions::ordinaryModem>},
    {"--nak-block", "N", "fault: NAK the N-th block of a download ...",
     [](Options& c, const std::string& value, std::string& why) {
         if (!Count(value, 1000000, c.router.xmodem.nakBlock, why))
             return false;
         // Lets --nak-block work alone and in either order with --nak-times: a count given earlier
         // is not 0 and is kept, and one given later overwrites the 1.
         if (c.router.xmodem.nakBlockTimes == 0)
             c.router.xmodem.nakBlockTimes = 1;
         return true;
     }},
    {"--nak-times", "K", "... K times (default 1)",
     [](Options& c, const std::string& value, std::string& why) {
         return Count(value, 1000000, c.router.xmodem.nakBlockTimes, why);
     }},
    {"--cancel-after-block", "N", "fault: CAN CAN after block N (0: instead of the first request)",
     [](Options& c, const std::string& value, std::string& why) {
         return Count(value, 1000000, c.router.xmodem.cancelAfterBlock, why);
     }},
    {"--reboot-after-block", "N", "fault: the router reboots during a download, after acknowledging block N",
     [](Options& c, const std::string& value, std::string& why) {
         if (!Count(value, 1000000, c.router.rebootAfterBlock, why))
             return false;
         // Count lets 0 through, so it is turned away here; --cancel-after-block, by contrast,
         // takes 0 as a case of its own.
         return c.router.rebootAfterBlock > 0;
     }},
    {"--no-eot-ack", nullptr, "fault: the end of a download is never acknowledged",
     [](Options& c, const std::string&, std::string&) {
         c.router.xmodem.eotAckOn = 0;
         return true;
     }},
};

constexpr char kDescription[] =
    "A simulated Corvane router on a pseudo-terminal. Prints the port's path as its\n"
    "first line, then answers on it in real time until killed.";
constexpr char kFooter[] =
    "Exit status: 0 when ended by --exit-after or a signal, 1 on a failure, 2 for bad usage.";

// The callbacks keep references to the table rows and to `commandLine`, so both must outlive their
// use by `app`. kOptions is static, and the two callers pass an object that lives longer than
// their app.
void AddOptions(CLI::App& app, SimCommandLine& commandLine)
{
    ProgramOptions::Prepare(app, kFooter);
    // The template argument has to be written out: it cannot be deduced from a plain array where a
    // span is expected.
    ProgramOptions::AddTable<SimCommandLine>(app, kOptions, commandLine);
}

} // namespace

// Builds the app only for its help text. `unused` gives the handlers a target to refer to, but
// none of them runs, because nothing is parsed.
std::string SimCommandLine::Usage()
{
    SimCommandLine unused;
    CLI::App app(kDescription, "corvane-sim");
    AddOptions(app, unused);
    return app.help();
}

// Handlers write straight into this object during the parse, and nothing is reset first, so call
// it on a fresh object: lists such as registerValues would otherwise grow. After a failure,
// options before the bad one may already be stored.
bool SimCommandLine::Parse(int argc, const char* const* argv, std::string& error)
{
    CLI::App app(kDescription, "corvane-sim");
    AddOptions(app, *this);
    return ProgramOptions::Run(app, argc, argv, help, error);
}
