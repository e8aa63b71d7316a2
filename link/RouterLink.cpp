#include "link/RouterLink.h"

#include "link/FirmwareDownloader.h"
#include "link/LinkOptions.h"
#include "link/MessageBoxes.h"
#include "link/PortSearch.h"
#include "link/QuickReplies.h"
#include "link/ResultCodeTable.h"
#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "platform/os/TextFormat.h"
#include "platform/serial/DialString.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

constexpr uint32_t kNormalReadMs = 500;
constexpr uint32_t kHangupReadMs = 3000;
constexpr uint32_t kDialReadMs = 30000;
constexpr uint32_t kLinkInputQueue = 4096;
constexpr uint32_t kLinkOutputQueue = 6144;
constexpr int kQueryAttempts = 4;
// A write or a store whose reply lost its echo or its result is sent once more: the router
// takes the same line twice to the same effect.
constexpr int kWriteAttempts = 2;
constexpr int kOkCode = 1;
constexpr std::string_view kOkText = "\r\nOK\r\n";
constexpr std::string_view kErrorText = "\r\nERROR\r\n";
// The router ends every reply to a command line with one of these.
constexpr std::string_view kFinalLines[] = {kOkText, kErrorText};
// A dial's reply ends with one of these on a line of its own, CONNECT with or without its rate;
// an OK and the call's progress texts may come before it. Only CONNECT makes the call connected
// (DialSuccessCodes); the others only end the read.
constexpr std::string_view kCallResults[] = {"CONNECT", "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE", "ERROR"};
// Quick replies: how long the line must stay quiet after a final line, in character times,
// and never shorter than a scheduler's tick.
constexpr uint32_t kSettleCharacters = 4;
constexpr uint32_t kMinimumSettleMs = 10;
constexpr uint32_t kBitsPerCharacter = 10;

// Only an OK after a second in which we sent nothing makes a modem take "+++" as the escape.
constexpr int64_t kEscapeGuardMs = 1000;

// Text handed in by callers ends up inside one command line: a CR or LF in it would start a
// second command of the caller's choosing.
bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Whether `text` ends with a line of kCallResults; a call's texts end with one CR more than
// the others.
bool EndsWithCallResult(std::string_view text)
{
    if (text.ends_with("\r\n\r"))
        text.remove_suffix(1);
    if (!text.ends_with("\r\n"))
        return false;
    text.remove_suffix(2);
    size_t start = text.rfind("\r\n");
    if (start == std::string_view::npos)
        return false;
    std::string_view last = text.substr(start + 2);
    return std::any_of(std::begin(kCallResults), std::end(kCallResults), [last](std::string_view result) {
        return last == result || (last.starts_with(result) && last[result.size()] == ' ');
    });
}

bool HasFinalLine(std::string_view text)
{
    return std::any_of(std::begin(kFinalLines), std::end(kFinalLines),
        [text](std::string_view final) { return text.find(final) != std::string_view::npos; });
}

// "AT" in either case: the router runs a line only when it begins so.
bool IsCommandStart(std::string_view text)
{
    return text.size() >= 2 && (text[0] == 'A' || text[0] == 'a') && (text[1] == 'T' || text[1] == 't');
}

// A register query ("ATS7?") or an information item ("ATI3"): a line that changes nothing.
bool IsQueryLine(std::string_view line)
{
    if (!IsCommandStart(line) || line.size() < 4)
        return false;
    line.remove_prefix(2);
    const bool isRegister = line.front() == 'S' || line.front() == 's';
    if (!isRegister && line.front() != 'I' && line.front() != 'i')
        return false;
    line.remove_prefix(1);
    if (isRegister) {
        if (!line.ends_with('?'))
            return false;
        line.remove_suffix(1);
    }
    return !line.empty() && line.size() <= 3
        && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The command the router echoed for what it answered last with OK: the last line beginning with
// "AT" before the reply's last OK. Empty when there is none.
std::string_view EchoedCommandBeforeOk(std::string_view reply)
{
    size_t ok = reply.rfind(kOkText);
    if (ok == std::string_view::npos)
        return {};
    std::string_view before = reply.substr(0, ok);
    std::string_view found;
    for (size_t start = 0; start <= before.size();) {
        size_t end = std::min(before.find_first_of("\r\n", start), before.size());
        std::string_view piece = before.substr(start, end - start);
        if (IsCommandStart(piece))
            found = piece;
        start = end + 1;
    }
    return found;
}

std::string_view TrimLineEnds(std::string_view text)
{
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}

RouterLink::RouterLink(Window* owner, const LinkOptions& options)
    : quickReplies(QuickReplies::Enabled(options)), port(std::make_unique<SerialPort>()),
      searchBoxes(std::make_unique<MessageBoxes>(owner)), transferBoxes(std::make_unique<MessageBoxes>()),
      searchMessages(searchBoxes.get()), messages(transferBoxes.get()),
      download(std::make_unique<FirmwareDownloader>(*this)),
      search(std::make_unique<PortSearch>(*this, *searchMessages,
          PortSearch::Asking {.asksUser = true, .dialogOwner = owner, .speed = options.speed}, options.ports))
{
}

RouterLink::RouterLink(RouterMessages& messages, const LinkOptions& options)
    : quickReplies(QuickReplies::Enabled(options)), port(std::make_unique<SerialPort>()),
      searchMessages(&messages), messages(&messages),
      download(std::make_unique<FirmwareDownloader>(*this)),
      search(std::make_unique<PortSearch>(*this, messages,
          PortSearch::Asking {.asksUser = false, .dialogOwner = nullptr, .speed = options.speed}, options.ports))
{
}

RouterLink::~RouterLink()
{
    ClosePort();
}

int RouterLink::NextRegistryPort()
{
    return search->NextRegistryPort();
}

int RouterLink::FindRouter()
{
    return search->FindRouter();
}

int RouterLink::ScanPorts()
{
    return search->ScanPorts();
}

int RouterLink::ProbePort()
{
    return search->ProbePort();
}

int RouterLink::ScanRates() const
{
    return search->ScanRates();
}

void RouterLink::SetScanRates(int on)
{
    search->SetScanRates(on);
}

const std::vector<std::string>& RouterLink::PortList() const
{
    return search->PortList();
}

bool RouterLink::DownloadFirmware(int& state, const char* command, std::FILE* image, ProgressSink* progress)
{
    return download->Step(state, command, image, progress);
}

bool RouterLink::AbortDownload(int& state, ProgressSink* progress)
{
    return download->Abort(state, progress);
}

bool RouterLink::RestoreAfterDownload(ProgressSink* progress)
{
    return download->Restore(progress);
}

std::string_view RouterLink::Reply() const
{
    return {reply.data(), static_cast<size_t>(replyLength)};
}

int RouterLink::ConfigurePort()
{
    if (!port->Open(portName, kLinkInputQueue, kLinkOutputQueue))
        return 0;
    LineSettings settings;
    if (!port->SetTimeouts(kMaxDword, kNormalReadMs) || !port->Purge() || !port->GetState(settings)) {
        ClosePort();
        return 0;
    }
    settings.baudRate = static_cast<uint32_t>(lineSpeed);
    settings.byteSize = 8;
    settings.parity = 0;
    settings.stopBits = 0;
    settings.xonLim = 1;
    settings.xoffLim = 1;
    settings.binary = true;
    settings.parityCheck = false;
    settings.outxDsrFlow = false;
    settings.dsrSensitivity = false;
    settings.dtrControl = DtrControl::Enable;
    settings.txContinueOnXoff = false;
    settings.abortOnError = false;
    settings.outxCtsFlow = hardwareFlowControl != 0;
    settings.outX = hardwareFlowControl == 0;
    settings.inX = hardwareFlowControl == 0;
    settings.rtsControl = hardwareFlowControl ? RtsControl::Handshake : RtsControl::Disable;
    if (!port->SetState(settings)) {
        ClosePort();
        return 0;
    }
    portSettings = settings;
    return 1;
}

int RouterLink::ClosePort()
{
    return port->Close();
}

int RouterLink::WriteBytes(const void* buffer, int count)
{
    int written = port->Write(buffer, count);
    lastSentMs = TheClock().NowMs();
    return written;
}

int RouterLink::RestoreNormalTimeouts()
{
    return port->SetTimeouts(kMaxDword, kNormalReadMs);
}

bool RouterLink::EndsWithFinalLine(std::string_view line, FinalLines finalLines) const
{
    std::string_view text = Reply();
    size_t echo = text.rfind(line);
    if (echo != std::string_view::npos)
        text.remove_prefix(echo + line.size());
    if (finalLines == FinalLines::kCall)
        return EndsWithCallResult(text);
    return std::any_of(std::begin(kFinalLines), std::end(kFinalLines),
        [text](std::string_view final) { return text.ends_with(final); });
}

uint32_t RouterLink::CharactersMs(uint32_t count) const
{
    uint32_t speed = portSettings.baudRate;
    if (speed == 0)
        return 0;
    return (count * kBitsPerCharacter * 1000 + speed - 1) / speed;
}

uint32_t RouterLink::SettleMs() const
{
    return std::max(CharactersMs(kSettleCharacters), kMinimumSettleMs);
}

bool RouterLink::CollectReply(const std::string& line, FinalLines finalLines)
{
    if (WriteBytes(line.data(), static_cast<int>(line.size())) != static_cast<int>(line.size())) {
        port->Purge();
        return false;
    }
    // The router frames no reply as a whole: it is complete when one read time-out passes in
    // silence. Quick replies shorten that time-out to the settle time while the reply ends with
    // a final line, and go back to the exchange's own one when another byte comes after it.
    // What does not fit stays in the driver.
    const uint32_t silenceMs = port->ReadTotal();
    bool settling = false;
    for (;;) {
        int room = kReplySize - 1 - replyLength;
        if (room <= 0)
            break;
        int got = port->Read(reply.data() + replyLength, room);
        replyLength += got < 0 ? -got : got;
        if (got <= 0)
            break;
        if (quickReplies && EndsWithFinalLine(line, finalLines) != settling) {
            settling = !settling;
            port->SetTimeouts(kMaxDword, settling ? SettleMs() : silenceMs);
        }
    }
    if (settling)
        port->SetTimeouts(kMaxDword, silenceMs);
    reply[replyLength] = '\0';
    return true;
}

void RouterLink::ParseResultCodes(std::string_view line)
{
    std::string_view text = Reply();
    size_t position = 0;
    if (text.substr(0, line.size()) == line)
        position = line.size();
    while (position < text.size()) {
        std::string_view rest = text.substr(position);
        const ResultCode* match = nullptr;
        for (const ResultCode& row : ResultCodeTable::rows) {
            if (rest.substr(0, row.text.size()) == row.text) {
                match = &row;
                break;
            }
        }
        if (match) {
            AddCode(match->code);
            position += match->text.size();
        } else {
            if (codeCount == 0 || codes[codeCount - 1] != ResultCodeTable::kUnknownText)
                AddCode(ResultCodeTable::kUnknownText);
            ++position;
        }
    }
}

void RouterLink::AddCode(int code)
{
    if (codeCount < kMaxCodes)
        codes[codeCount++] = code;
}

int RouterLink::SendCommand(const std::string& line)
{
    return Exchange(line, FinalLines::kCommand);
}

bool RouterLink::IsSendableLine(std::string_view text)
{
    bool commandLine = text.size() >= 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'A'
        && std::toupper(static_cast<unsigned char>(text[1])) == 'T';
    return commandLine && !HasControlCharacter(text) && text.size() + 1 <= kMaxLineLength;
}

int RouterLink::SendCheckedLine(std::string_view text)
{
    if (!IsSendableLine(text)) {
        SetLastError(EINVAL);
        return 0;
    }
    return SendCommand(std::string(text) + '\r');
}

int RouterLink::Exchange(const std::string& line, FinalLines finalLines)
{
    codeCount = 0;
    replyLength = 0;
    if (!CollectReply(line, finalLines))
        return 0;
    ParseResultCodes(line);
    return 1;
}

int RouterLink::HasResultCode(int code) const
{
    return std::find(codes.begin(), codes.begin() + codeCount, code) != codes.begin() + codeCount;
}

bool RouterLink::BuildValueLine(std::string& line, std::string_view name, std::string_view rest)
{
    if (HasControlCharacter(name) || HasControlCharacter(rest)) {
        SetLastError(EINVAL);
        return false;
    }
    line = "AT";
    line += name;
    line += rest;
    line += '\r';
    if (line.size() > kMaxLineLength) {
        SetLastError(EINVAL);
        return false;
    }
    return true;
}

bool RouterLink::NoteForeignEcho(const std::string& line)
{
    std::string_view sent(line.data(), line.size() - 1); // without its CR
    std::string_view echoed = EchoedCommandBeforeOk(Reply());
    // A query in place of ours changed nothing; a line garbled before its "AT" ran nothing.
    if (echoed.empty() || echoed == sent || IsQueryLine(echoed))
        return false;
    foreignEcho = echoed;
    foreignEchoFor = sent;
    return true;
}

bool RouterLink::EchoedAnotherCommand(std::string& echoed, std::string& sent) const
{
    if (foreignEcho.empty())
        return false;
    echoed = foreignEcho;
    sent = foreignEchoFor;
    return true;
}

int RouterLink::QueryValue(const std::string& name, std::string& value)
{
    codeCount = 0;
    foreignEcho.clear();
    bool isRegister = !name.empty() && (name[0] == 'S' || name[0] == 's');
    std::string line;
    if (!BuildValueLine(line, name, isRegister ? "?" : ""))
        return 0;
    for (int attempt = 0; attempt < kQueryAttempts; ++attempt) {
        // Each attempt stands on its own reply: the echo in it is the proof that the router
        // ran this query, and an earlier attempt's echo proves nothing of this one's answer.
        replyLength = 0;
        if (!CollectReply(line))
            continue;
        std::string_view text = Reply();
        size_t echo = text.rfind(line);
        if (echo == std::string_view::npos) {
            port->Purge();
            // The router ran something else, a write perhaps: asking again would hide that.
            if (NoteForeignEcho(line))
                return 0;
            continue;
        }
        size_t start = echo + line.size();
        // Bytes before the echo mean the router sent something after an earlier silence;
        // whatever else it still sends must not start the next reply.
        if (echo != 0)
            port->Purge();
        size_t ok = text.find(kOkText, start);
        if (ok == std::string_view::npos) {
            port->Purge();
            continue;
        }
        value = std::string(TrimLineEnds(text.substr(start, ok - start)));
        return 1;
    }
    return 0;
}

int RouterLink::SetValue(const std::string& name, const std::string& value)
{
    codeCount = 0;
    foreignEcho.clear();
    std::string line;
    if (!BuildValueLine(line, name, "=" + value))
        return 0;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        replyLength = 0;
        if (!CollectReply(line))
            return 0;
        std::string_view text = Reply();
        size_t echo = text.size() >= line.size() ? text.find(line) : std::string_view::npos;
        if (echo == std::string_view::npos) {
            port->Purge();
            if (NoteForeignEcho(line))
                return 0;
            continue;
        }
        if (echo != 0)
            port->Purge();
        std::string_view rest = text.substr(echo + line.size());
        if (rest.find(kOkText) != std::string_view::npos)
            return 1;
        port->Purge();
        // ERROR to the line it echoed is the router's answer; only a lost result is asked again.
        if (rest.find(kErrorText) != std::string_view::npos)
            return 0;
    }
    return 0;
}

void RouterLink::WaitForEscapeGuard()
{
    int64_t quiet = TheClock().NowMs() - lastSentMs;
    if (quiet < kEscapeGuardMs)
        TheClock().SleepMs(kEscapeGuardMs - quiet);
}

int RouterLink::Hangup()
{
    constexpr int kAttempts = 3;
    constexpr int64_t kDtrDropMs = 1000;
    const std::string escape = "+++";
    // A router in a call answers the escape with OK one guard time after its last character;
    // one in command mode (after "ATD...;") never does. With quick replies the escape waits
    // only that long, counted from when its characters have left the port.
    const uint32_t escapeReadMs = quickReplies
        ? uint32_t(kEscapeGuardMs) + CharactersMs(uint32_t(escape.size())) + SettleMs()
        : kHangupReadMs;
    int confirmed = 0;
    for (int attempt = 0; attempt < kAttempts && !confirmed; ++attempt) {
        WaitForEscapeGuard();
        port->SetTimeouts(kMaxDword, escapeReadMs);
        bool escaped = SendCommand(escape);
        port->SetTimeouts(kMaxDword, kHangupReadMs);
        if (escaped) {
            if (HasResultCode(kOkCode))
                confirmed = SendCommand("ATH\r") && HasResultCode(kOkCode);
            else
                confirmed = SendCommand("AT\r") && HasResultCode(kOkCode) && SendCommand("ATH\r")
                    && HasResultCode(kOkCode);
        }
        // With &D2 set by the probe, a drop of DTR ends the call as well.
        if (!confirmed && port->SetDtr(false)) {
            TheClock().SleepMs(kDtrDropMs);
            port->SetDtr(true);
        }
    }
    RestoreNormalTimeouts();
    return confirmed;
}

int RouterLink::Dial(const std::string& number)
{
    // An empty number would send a bare "ATD;" and hold the line for the whole dial wait.
    if (number.empty() || !DialString::IsDialText(number)) {
        codeCount = 0;
        SetLastError(EINVAL);
        return 0;
    }
    if (!port->SetTimeouts(kMaxDword, kDialReadMs))
        return 0;
    int connected = Exchange("ATD" + number + ";\r", FinalLines::kCall)
        && std::any_of(std::begin(DialSuccessCodes::codes), std::end(DialSuccessCodes::codes),
            [this](int code) { return HasResultCode(code); });
    RestoreNormalTimeouts();
    return connected;
}

int RouterLink::SaveToNvram(long profile)
{
    foreignEcho.clear();
    const std::string line = FormatText("AT&W%ld\r", profile);
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        if (!SendCommand(line))
            return 0;
        // The codes skip the echo only where it starts the reply; without it there, an OK
        // may answer some other line.
        if (Reply().starts_with(line)) {
            if (codeCount == 1 && codes[0] == kOkCode)
                return 1;
            if (HasFinalLine(Reply()))
                return 0;
        } else if (NoteForeignEcho(line)) {
            port->Purge();
            return 0;
        }
        port->Purge();
    }
    return 0;
}

int RouterLink::ReadRaw(void* buffer, int n, int& got, int seconds)
{
    got = 0;
    if (!port->SetTimeouts(kMaxDword, static_cast<uint32_t>(seconds) * 1000))
        return 0;
    int result = port->Read(buffer, n);
    if (result > 0)
        got = result;
    RestoreNormalTimeouts();
    return result > 0;
}

int RouterLink::WriteRaw(const void* buffer, int n, bool purgeFirst, int& written)
{
    written = 0;
    if (purgeFirst && !port->Purge())
        return 0;
    written = WriteBytes(buffer, n);
    return 1;
}
