/*
 * Plays a router on a serial line against a clock the caller supplies. Bytes from the computer
 * enter through Receive, cross the line's noise and are handled according to the mode: parsed as
 * command lines, passed to a call's far end, fed to a firmware receiver, or dropped. Answers are
 * queued with due times and leave through TakeOutput, so nothing here waits. Timed changes such as
 * a finished dial, an escape or a reboot happen only when a call brings the clock forward through
 * Advance and RunEvents. Callers should therefore pass times that do not go backwards.
 */
#include "sim/SimRouter.h"

#include "sim/EchoFarEnd.h"
#include "sim/ProcessReceiver.h"
#include "platform/serial/DialString.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The command that turns the router into a firmware receiver, without its CR.
const std::string kDownloadCommand = "AT\x1B[\x1B-";
constexpr const char* kIdentification = "\r\nCV7-1UBRI\r";
constexpr const char* kOrdinaryIdentification = "\r\n56000 Data/Fax Modem V2.1\r\n";
// Counts the "AT" too. Bytes beyond it are dropped, but the shortened line still runs when its end
// character comes.
constexpr size_t kLongestLine = 255;
// Limits only the piece that is logged at once; the far end gets each byte regardless.
constexpr size_t kLongestDataLine = 256;

// Numeric forms of the result texts (V0).
struct ResultName {
    const char* text;
    const char* number;
};
// Result looks texts up here by exact match, and one that is missing yields nothing under V0. That
// is why Dial asks for the bare "CONNECT", without the rate.
constexpr ResultName kResultNumbers[] = {
    {"OK", "0"}, {"CONNECT", "1"}, {"RING", "2"}, {"NO CARRIER", "3"}, {"ERROR", "4"},
    {"NO DIALTONE", "6"}, {"BUSY", "7"}, {"NO ANSWER", "8"},
};

// Lets numbers written with punctuation be compared: "555-01 23" becomes "5550123".
std::string DigitsOf(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

// Dialled numbers are matched by their ending, so a prefix does no harm: "95550123" ends with
// "5550123". An empty `end` matches nothing, else an option left empty would match every number.
bool EndsWith(const std::string& text, const std::string& end)
{
    return !end.empty() && text.size() >= end.size()
        && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads the decimal number at `at` (none: `fallback`), moving past it.
long ReadNumber(const std::string& text, size_t& at, long fallback)
{
    size_t start = at;
    // Stops after nine digits so that the value fits a 32-bit long; a tenth digit stays in the
    // text for the caller to trip over.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
        ++at;
    return at == start ? fallback : std::atol(text.substr(start, at - start).c_str());
}

} // namespace

// `options` is declared first in the class, so the line setup and the noise are built from the
// filled member, not from the moved-out parameter. Dating the last byte an hour back lets an
// escape soon after the start count as preceded by silence.
SimRouter::SimRouter(SimRouterOptions routerOptions, int64_t nowMs)
    : options(std::move(routerOptions)), lineSetup(options), noise(options.noise), lastReceivedMs(nowMs - 3600 * 1000)
{
    registers.Put(SimRegisterBank::kI0, options.productText);
    registers.Put(SimRegisterBank::kI3, options.firmwareText);
    registers.Put(SimRegisterBank::kI7, options.serialNumber);
    // Done before anything can be received, so the log knows both passwords from its first entry.
    log.AddSecret(options.registration.systemPassword);
    log.AddSecret(options.registration.password);
    lineSetup.PowerOn(nowMs);
}

SimRouter::~SimRouter() = default;

void SimRouter::Send(const std::string& bytes, int64_t atMs)
{
    // Keeps quiet results, which are empty strings, from waking a caller of NextOutputMs for
    // nothing.
    if (bytes.empty())
        return;
    // Output leaves in the order it was produced, however its delays differ.
    if (!output.empty())
        atMs = std::max(atMs, output.back().dueMs);
    // The queue is thus sorted by due time, and readers need only look at its front. A text asked
    // for at 300 behind one due at 500 is itself due at 500.
    output.push_back({atMs, bytes});
}

std::string SimRouter::TakeOutput(int64_t nowMs)
{
    Advance(nowMs);
    std::string arrived;
    std::string held;
    int64_t heldMs = 0;
    // Bytes the line held back left the router earlier, so they go ahead of what is taken from the
    // queue now.
    while (noise.TakeHeld(SimLineNoise::Out, nowMs, held, heldMs))
        arrived += held;
    std::string sent;
    while (!output.empty() && output.front().dueMs <= nowMs) {
        sent += output.front().bytes;
        output.pop_front();
    }
    return arrived + noise.Pass(SimLineNoise::Out, sent, nowMs, FaultsActive());
}

void SimRouter::DiscardOutput(int64_t nowMs)
{
    // What the line still holds back reaches the computer after the purge.
    TakeOutput(nowMs);
}

// Takes the earliest of all moments that can produce output. The end of a reboot is not among them
// because it sends nothing.
int64_t SimRouter::NextOutputMs(int64_t nowMs)
{
    Advance(nowMs);
    int64_t next = kNever;
    if (!output.empty())
        next = output.front().dueMs;
    if (mode == Mode::Dialing)
        next = std::min(next, dial.dueMs);
    if (mode == Mode::Online && plusesSeen == 3)
        next = std::min(next, lastPlusMs + EscapeGuardMs());
    if (mode == Mode::Online && farEnd)
        next = std::min(next, farEnd->NextEventMs());
    if (mode == Mode::Download && download)
        next = std::min(next, download->NextEventMs());
    if (callUp)
        next = std::min(next, callDropMs);
    next = std::min({next, noise.NextHeldMs(SimLineNoise::In), noise.NextHeldMs(SimLineNoise::Out)});
    // At least one millisecond ahead, so a caller that sleeps until this moment cannot spin on one
    // already past; kNever passes through unchanged.
    return next == kNever ? kNever : std::max(next, nowMs + 1);
}

SimRouter::Mode SimRouter::CurrentMode(int64_t nowMs)
{
    Advance(nowMs);
    return mode;
}

std::string SimRouter::Register(int index, int64_t nowMs)
{
    Advance(nowMs);
    lineSetup.Update(nowMs, registers);
    return registers.Value(index);
}

void SimRouter::SetRegister(int index, const std::string& value, int64_t nowMs)
{
    registers.Preset(index, value);
    if (index >= 50 && index <= 54)
        lineSetup.Reconfigure(nowMs);
}

// Events are run up to each held piece's arrival before it is heard, so it meets the mode of that
// moment. With a dial due at 1000 and a piece arriving at 1200, the call is already up and the
// piece is call data instead of being dropped as input during dialling.
void SimRouter::Advance(int64_t nowMs)
{
    std::string held;
    int64_t arrivesMs = 0;
    while (noise.TakeHeld(SimLineNoise::In, nowMs, held, arrivesMs)) {
        RunEvents(arrivesMs);
        Hear(held, arrivesMs);
    }
    RunEvents(nowMs);
}

// Each step sees the mode the one before it left, so a single late call can carry several events.
// With a connect due at 1000 and a drop 200 ms after it, RunEvents(5000) completes the dial, then
// drops the call with NO CARRIER due at 1200.
void SimRouter::RunEvents(int64_t nowMs)
{
    if (mode == Mode::Dialing && dial.dueMs <= nowMs)
        CompleteDial();
    if (callUp && callDropMs <= nowMs)
        DropCall(callDropMs);
    if (mode == Mode::Online && plusesSeen == 3) {
        // The OK is dated from the last escape character, not from this call: with S12 at 50 and
        // the last one at 3000 it is due at 4000. The far end never gets the three characters, and
        // the call itself stays up.
        int64_t escapeMs = lastPlusMs + EscapeGuardMs();
        if (escapeMs <= nowMs) {
            plusesSeen = 0;
            heldPluses.clear();
            FlushDataLine();
            mode = Mode::Command;
            Send(Result("OK"), escapeMs);
        }
    }
    if (mode == Mode::Online && farEnd) {
        // Taken before the check for the end, so the far end's last words come ahead of NO
        // CARRIER.
        Send(farEnd->TakeOutput(nowMs), nowMs);
        if (farEnd->IsFinished()) {
            FlushDataLine();
            farEnd.reset();
            callUp = false;
            mode = Mode::Command;
            Send(Result("NO CARRIER"), nowMs);
        }
    }
    if (mode == Mode::Download && download) {
        Send(download->TakeOutput(nowMs), nowMs);
        // The fault counts the blocks of our own receiver; an outside one keeps its own count.
        const XmodemReceiver* receiver = LastDownload();
        // Zero turns the fault off. The test is "at least" because one feed may complete several
        // blocks.
        const bool rebootsNow = options.rebootAfterBlock > 0 && receiver
            && int(receiver->Blocks().size()) >= options.rebootAfterBlock;
        if (download->IsFinished() || rebootsNow)
            Reboot(nowMs);
    }
    // Comes last so that a reboot of 0 ms ends in the pass that began it. The line starts from
    // rebootEndMs, so its timing does not depend on when the caller looks.
    if (mode == Mode::Rebooting && rebootEndMs <= nowMs) {
        mode = Mode::Command;
        commandLine.clear();
        lineSetup.PowerOn(rebootEndMs);
    }
}

void SimRouter::Reboot(int64_t nowMs)
{
    // What the receiver still had to say is lost with it; the last download stays for a look.
    mode = Mode::Rebooting;
    rebootEndMs = nowMs + options.rebootMs;
}

void SimRouter::Receive(const std::string& bytes, int64_t nowMs)
{
    Advance(nowMs);
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.size();
        // The noise strikes with the faults, from a command line on: until then the bytes are
        // heard a line at a time, so that the first byte after that line meets it.
        if (!FaultsActive() && mode == Mode::Command && noise.HasTerms(SimLineNoise::In)) {
            // Cuts just after the S3 character. Of "AT\rATI\r" the first pass hears "AT\r"; if
            // that line sets off the faults, "ATI\r" already goes through the noise with them
            // active.
            end = bytes.find(char(std::atoi(registers.Value(3).c_str())), at);
            end = end == std::string::npos ? bytes.size() : end + 1;
        }
        Hear(noise.Pass(SimLineNoise::In, bytes.substr(at, end - at), nowMs, FaultsActive()), nowMs);
        at = end;
    }
}

void SimRouter::Hear(const std::string& bytes, int64_t nowMs)
{
    if (bytes.empty())
        return;
    if (options.onlySpeed != 0 && lineSpeed != options.onlySpeed) {
        // At the wrong speed the router sees noise, not bytes.
        log.AddReceived(bytes, nowMs);
        // Noise still breaks the silence that an escape needs before it.
        lastReceivedMs = nowMs;
        return;
    }
    // Call data is logged by FlushDataLine instead, which can mask a secret.
    if (mode != Mode::Online)
        log.AddReceived(bytes, nowMs);
    size_t at = 0;
    // The mode is looked up again for each byte because a byte can change it: in "ATD5\rabc" an
    // accepted dial starts at the CR and "abc" is dropped.
    while (at < bytes.size()) {
        switch (mode) {
        case Mode::Command:
            TakeCommandByte(bytes[at++], nowMs);
            break;
        case Mode::Online:
            TakeOnlineByte(bytes[at++], nowMs);
            break;
        case Mode::Download:
            download->Feed(bytes.substr(at), nowMs);
            at = bytes.size();
            RunEvents(nowMs); // a block that ends in a reboot ends the download at once
            break;
        case Mode::Dialing:
        case Mode::Rebooting:
            at = bytes.size();
            break;
        }
    }
    lastReceivedMs = nowMs;
}

void SimRouter::TakeCommandByte(char byte, int64_t nowMs)
{
    const char upper = char(std::toupper(static_cast<unsigned char>(byte)));
    // Nothing counts until "AT": left-over escape characters and noise are dropped.
    if (commandLine.empty()) {
        if (upper == 'A')
            commandLine = byte;
        return;
    }
    // A second "A" starts the match afresh, so "AAT" is still recognised.
    if (commandLine.size() == 1) {
        if (upper == 'T')
            commandLine += byte;
        else
            commandLine = upper == 'A' ? std::string(1, byte) : std::string();
        return;
    }
    if (static_cast<unsigned char>(byte) == std::atoi(registers.Value(3).c_str())) {
        std::string complete;
        complete.swap(commandLine);
        ExecuteLine(complete, nowMs);
    } else if (static_cast<unsigned char>(byte) == std::atoi(registers.Value(5).c_str())) {
        // Backspacing stops at the "AT", which ExecuteLine relies on when it cuts off the first
        // two characters.
        if (commandLine.size() > 2)
            commandLine.pop_back();
    } else if (commandLine.size() < kLongestLine) {
        commandLine += byte;
    }
}

// Read anew at each use, so a write to S12 counts at once. A value of 50 gives 1000 ms.
int64_t SimRouter::EscapeGuardMs() const
{
    // S12 counts fiftieths of a second.
    return int64_t(std::atoi(registers.Value(12).c_str())) * 20;
}

void SimRouter::TakeOnlineByte(char byte, int64_t nowMs)
{
    const int64_t guardMs = EscapeGuardMs();
    const int escape = std::atoi(registers.Value(2).c_str());
    const bool isEscape = !options.ignoreEscape && escape <= 127 && byte == char(escape);
    // The first escape character needs a full guard time of silence before it; the next two must
    // each follow within the guard time. A fourth fails the count and so releases the three held
    // ones as data. An S2 above 127 turns the escape off.
    if (isEscape && plusesSeen < 3
        && (plusesSeen == 0 ? nowMs - lastReceivedMs >= guardMs : nowMs - lastPlusMs <= guardMs)) {
        if (dataLine.empty())
            dataLineMs = nowMs;
        // Logged in its place straight away, although the far end must wait until the escape is
        // decided.
        dataLine += byte;
        heldPluses += byte;
        ++plusesSeen;
        lastPlusMs = nowMs;
        lastReceivedMs = nowMs;
        return;
    }
    if (plusesSeen > 0) {
        // Not an escape after all: the held characters belong to the call.
        plusesSeen = 0;
        std::string held;
        held.swap(heldPluses);
        // Fed before the current byte, so the far end sees the characters in the order they were
        // typed.
        if (farEnd)
            farEnd->Feed(held, nowMs);
    }
    if (dataLine.empty())
        dataLineMs = nowMs;
    dataLine += byte;
    // The flush must precede feeding the CR: the far end may stop asking for a secret once it has
    // the CR, and the line would then be logged unmasked.
    if (byte == '\r' || dataLine.size() >= kLongestDataLine)
        FlushDataLine();
    FeedFarEnd(std::string(1, byte), nowMs);
    lastReceivedMs = nowMs;
}

void SimRouter::FeedFarEnd(const std::string& bytes, int64_t nowMs)
{
    if (farEnd)
        farEnd->Feed(bytes, nowMs);
}

// Asks the far end whether a secret is being typed, so callers must flush before they reset
// farEnd.
void SimRouter::FlushDataLine()
{
    // The call's bytes are logged a line at a time so that a secret sent as one line is masked:
    // a known password wherever it stands, and any line typed while the far end asks for one.
    if (farEnd && farEnd->IsReadingSecret() && !dataLine.empty())
        log.AddReceived(std::string(SimLog::kMask) + (dataLine.back() == '\r' ? "\r" : ""), dataLineMs);
    else
        log.AddReceived(dataLine, dataLineMs);
    dataLine.clear();
}

// "OK" becomes "\r\nOK\r\n" under V1 and "0\r" under V0; under Q1 it is empty, and Send ignores
// it.
std::string SimRouter::Result(const char* text) const
{
    if (settings.quiet)
        return {};
    if (settings.verbose)
        return std::string("\r\n") + text + "\r\n";
    for (const ResultName& name : kResultNumbers)
        if (std::string(name.text) == text)
            return std::string(name.number) + "\r";
    return {};
}

std::string SimRouter::ProgressText(const std::string& text) const
{
    // The call's progress texts carry one more CR than the other result texts.
    if (settings.quiet || !settings.verbose)
        return {};
    return "\r\n" + text + "\r\n\r";
}

void SimRouter::ExecuteLine(const std::string& lineText, int64_t nowMs)
{
    log.AddCommand(lineText, nowMs);
    // Once a line begins with faultsFrom, it and every later one counts. With "ATS50" set, "ATZ"
    // leaves 0, "ATS50=1" makes 1 and a following "ATI" makes 2. Counting comes first so that the
    // triggering line meets the faults itself.
    if (faultLines > 0 || options.faultsFrom.empty() || lineText.rfind(options.faultsFrom, 0) == 0)
        ++faultLines;
    if (options.silent && FaultsActive())
        return;
    lineSetup.Update(nowMs, registers);
    const int64_t replyMs = nowMs + options.replyAfterMs;
    // A garbageLines of 2 spoils the first two counted lines; a negative one spoils them all.
    if (FaultsActive() && (options.garbageLines < 0 || faultLines <= options.garbageLines))
        Send(options.garbageBeforeEcho, replyMs);
    if (settings.echo)
        Send(lineText + "\r", replyMs);
    const int64_t resultMs = replyMs + options.pauseBeforeResultMs;

    // Compared whole and with its case, and answered without a result text: from here on the
    // receiver does the talking.
    if (lineText == kDownloadCommand && !options.ordinaryModem) {
        EnterDownload(nowMs);
        return;
    }
    if (options.ordinaryModem) {
        std::string rest = lineText.substr(2);
        bool identify = rest.size() == 1 && std::toupper(static_cast<unsigned char>(rest[0])) == 'I';
        Send((identify ? std::string(kOrdinaryIdentification) : std::string()) + Result("OK"), resultMs);
        return;
    }
    std::string reply;
    const Mode before = mode;
    // Commands run from left to right and earlier ones keep their effect when a later one fails,
    // so replies gathered so far are sent ahead of ERROR.
    bool ok = ExecuteCommands(lineText.substr(2), reply, nowMs);
    if (mode == Mode::Dialing && before != Mode::Dialing) {
        Send(reply, resultMs);
        // Keeps the dial from ending before the line's own reply time. With a reply after 100, a
        // pause of 400 and a connect after 200, the dial is due 500 ms from now, not 200.
        dial.dueMs = std::max(dial.dueMs, resultMs);
        return;
    }
    Send(reply + Result(ok ? "OK" : "ERROR"), resultMs);
}

bool SimRouter::ExecuteCommands(const std::string& commands, std::string& reply, int64_t nowMs)
{
    size_t at = 0;
    while (at < commands.size()) {
        const char command = char(std::toupper(static_cast<unsigned char>(commands[at++])));
        if (command == ' ')
            continue;
        switch (command) {
        case 'E':
        case 'Q':
        case 'V':
        case 'W':
        case 'X':
        case 'L':
        case 'M':
        case 'H':
        case 'Z': {
            // A missing number counts as 0, so "ATE" means "ATE0". W, L and M are only checked
            // against their limits and change nothing.
            long value = ReadNumber(commands, at, 0);
            long limit = command == 'X' ? 4 : command == 'W' ? 2 : (command == 'L' || command == 'M') ? 3 : 1;
            if (value > limit || (command == 'H' && options.refuseHangup))
                return false;
            if (command == 'E')
                settings.echo = int(value);
            else if (command == 'Q')
                settings.quiet = int(value);
            else if (command == 'V')
                settings.verbose = int(value);
            else if (command == 'X')
                settings.extended = int(value);
            else if (command == 'H')
                Hangup(nowMs);
            else if (command == 'Z') {
                Hangup(nowMs);
                registers.Restore();
                settings = storedSettings;
                // The restored registers may include those the line is set up from, so it is set
                // up again.
                lineSetup.Reconfigure(nowMs);
            }
            break;
        }
        case 'I': {
            long item = ReadNumber(commands, at, -1);
            if (item < 0) {
                reply += kIdentification;
                break;
            }
            int index = SimRegisterBank::IndexOf("I" + std::to_string(item));
            if (index < 0 || !Query(index, reply, nowMs))
                return false;
            break;
        }
        case 'S': {
            long number = ReadNumber(commands, at, -1);
            if (number < 0 || number > 110 || at >= commands.size())
                return false;
            char how = commands[at++];
            if (how == '?') {
                if (!Query(int(number), reply, nowMs))
                    return false;
            } else if (how == '=') {
                size_t start = at;
                while (at < commands.size() && std::isdigit(static_cast<unsigned char>(commands[at])))
                    ++at;
                if (!Write(int(number), commands.substr(start, at - start), nowMs))
                    return false;
            } else {
                return false;
            }
            break;
        }
        case '&': {
            if (at >= commands.size())
                return false;
            const char which = char(std::toupper(static_cast<unsigned char>(commands[at++])));
            long value = ReadNumber(commands, at, 0);
            // A letter with a value beyond its limit falls through to the final else and fails, as
            // does &W when saving is refused.
            if (which == 'D' && value <= 3)
                settings.dtrMode = int(value);
            else if (which == 'K' && value <= 6)
                break;
            else if (which == 'W' && value <= 1 && !options.refuseSave) {
                registers.Store();
                storedSettings = settings;
            } else if (which == 'F' && value == 0) {
                registers.FactoryDefaults();
                // Leaves storedSettings alone, so a later ATZ brings back the settings last saved
                // with &W.
                settings = Settings {};
                lineSetup.Reconfigure(nowMs);
            } else
                return false;
            break;
        }
        case 'D':
            // Takes the rest of the line as the dial string, so no command can follow D.
            return Dial(commands.substr(at), nowMs);
        default:
            return false;
        }
    }
    return true;
}

bool SimRouter::Query(int index, std::string& reply, int64_t nowMs)
{
    if (options.refuseRead.count(index) && FaultsActive())
        return false;
    std::string value = registers.Value(index);
    auto replaced = options.replies.find(index);
    // A positive count is used up by one with each read, zero means spent, and a negative one
    // lasts. The register itself keeps its value.
    if (replaced != options.replies.end() && replaced->second.times != 0) {
        value = replaced->second.text;
        if (replaced->second.times > 0)
            --replaced->second.times;
    }
    reply += "\r\n" + value + "\r\n";
    return true;
}

bool SimRouter::Write(int index, const std::string& value, int64_t nowMs)
{
    if ((options.refuseWrite.count(index) && FaultsActive()) || SimRegisterBank::IsReadOnly(index)
        || !SimRegisterBank::Accepts(index, value))
        return false;
    // Numbers are stored without leading zeros, so "007" reads back as "7"; the other forms keep
    // theirs.
    if (SimRegisterBank::FormOf(index) == SimRegisterBank::Form::Number)
        registers.Put(index, std::to_string(std::strtoul(value.c_str(), nullptr, 10)));
    else
        registers.Put(index, value);
    if (index >= 50 && index <= 54)
        lineSetup.Reconfigure(nowMs);
    return true;
}

bool SimRouter::Dial(const std::string& dialString, int64_t nowMs)
{
    if (callUp)
        return false;
    std::string number;
    bool semicolon = false;
    for (char c : dialString) {
        if (c == ';') {
            semicolon = true;
            break;
        }
        // Dial characters other than digits are accepted but take no part in matching the number.
        if (!DialString::IsDialCharacter(c))
            return false;
        if (c >= '0' && c <= '9')
            number += c;
    }
    if (number.empty())
        return false;
    const bool lineUp = lineSetup.Update(nowMs, registers) > 0;
    const bool registration = EndsWith(number, DigitsOf(options.registrationNumber));
    const bool service = registration || EndsWith(number, DigitsOf(options.dataNumber));
    bool busy = false;
    for (const std::string& busyNumber : options.busyNumbers)
        busy = busy || EndsWith(number, DigitsOf(busyNumber));

    dial = DialAttempt {};
    dial.stayInCommandMode = semicolon;
    dial.registration = registration;
    // A number that matches a service connects even when it is also listed as busy.
    dial.connects = lineUp && service && !options.noConnect;
    if (dial.connects) {
        dial.dueMs = nowMs + options.connectAfterMs;
        const std::string rate = " " + std::to_string(options.connectRate);
        if (options.connectDetails)
            dial.result = ProgressText("CARRIER" + rate) + ProgressText("PROTOCOL:ISDN")
                + ProgressText("CHANNEL B1");
        dial.result += ProgressText(settings.extended == 0 ? "CONNECT" : "CONNECT" + rate);
        // Progress texts are empty under V0, so the numeric result is put in their place.
        if (!settings.verbose && !settings.quiet)
            dial.result = Result("CONNECT");
    } else {
        dial.dueMs = nowMs + options.failAfterMs;
        // BUSY needs X3 or higher and a line that is up; otherwise the failure reads NO CARRIER.
        dial.result = Result(busy && lineUp && settings.extended >= 3 ? "BUSY" : "NO CARRIER");
    }
    mode = Mode::Dialing;
    return true;
}

// Everything is dated from dueMs, so a late caller shifts neither the texts nor the drop. After a
// dial with ';' the call is up without a far end, and the mode stays Command.
void SimRouter::CompleteDial()
{
    Send(dial.result, dial.dueMs);
    mode = Mode::Command;
    if (!dial.connects)
        return;
    callUp = true;
    callDropMs = options.dropCallAfterMs == SimRouterOptions::kNever ? kNever : dial.dueMs + options.dropCallAfterMs;
    if (dial.stayInCommandMode)
        return;
    mode = Mode::Online;
    plusesSeen = 0;
    heldPluses.clear();
    farEnd = MakeFarEnd(dial.registration);
    farEnd->Start(dial.dueMs);
}

// Tells the computer nothing; callers send NO CARRIER where it is due. A download or reboot under
// way keeps its mode.
void SimRouter::Hangup(int64_t nowMs)
{
    FlushDataLine();
    farEnd.reset();
    callUp = false;
    plusesSeen = 0;
    heldPluses.clear();
    if (mode == Mode::Online || mode == Mode::Dialing)
        mode = Mode::Command;
}

void SimRouter::DropCall(int64_t atMs)
{
    const bool online = mode == Mode::Online;
    Hangup(atMs);
    mode = online ? Mode::Command : mode;
    Send(Result("NO CARRIER"), atMs);
}

void SimRouter::SetDtr(bool on, int64_t nowMs)
{
    Advance(nowMs);
    // Only the change from on to off counts; repeating "off" does nothing.
    const bool dropped = dtrOn && !on;
    dtrOn = on;
    if (!dropped || settings.dtrMode == 0)
        return;
    if (mode == Mode::Online || mode == Mode::Dialing || callUp) {
        // Noted before Hangup clears it. A dial cut short was not yet a call, so it ends without
        // NO CARRIER.
        const bool wasUp = callUp || mode == Mode::Online;
        if (settings.dtrMode >= 2)
            Hangup(nowMs);
        else if (mode == Mode::Online) {
            FlushDataLine();
            mode = Mode::Command; // &D1: back to command mode, the call stays
            return;
        }
        if (wasUp)
            Send(Result("NO CARRIER"), nowMs + options.replyAfterMs);
    }
    // &D3 also resets the router as ATZ does, with or without a call.
    if (settings.dtrMode == 3) {
        registers.Restore();
        settings = storedSettings;
        lineSetup.Reconfigure(nowMs);
    }
}

// Replaces the receiver of an earlier download, so LastDownload then speaks of the new one.
void SimRouter::EnterDownload(int64_t nowMs)
{
    if (options.receiverCommand.empty())
        download = std::make_unique<XmodemReceiver>(options.xmodem);
    else
        download = std::make_unique<ProcessReceiver>(options.receiverCommand);
    mode = Mode::Download;
    download->Start(nowMs + options.replyAfterMs);
}

std::unique_ptr<SimFarEnd> SimRouter::MakeFarEnd(bool registration) const
{
    if (registration)
        return std::make_unique<RegistrationFarEnd>(options.registration);
    return std::make_unique<EchoFarEnd>();
}
