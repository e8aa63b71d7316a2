#include "platform/serial/DialogueLog.h"

#include "platform/os/Clock.h"
#include "platform/os/TextFormat.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr uint8_t kSoh = 0x01; // a 128-byte block
constexpr uint8_t kStx = 0x02; // a 1024-byte block

struct ControlName {
    uint8_t byte;
    const char* name;
};
constexpr std::array<ControlName, 4> kControlNames{{
    {0x04, "EOT"},
    {0x06, "ACK"},
    {0x15, "NAK"},
    {0x18, "CAN"},
}};

const char* ControlByteName(uint8_t byte)
{
    for (const ControlName& entry : kControlNames)
        if (entry.byte == byte)
            return entry.name;
    return nullptr;
}

// Enough of the far end's words to see a prompt at their end.
constexpr size_t kPromptTail = 32;
constexpr std::string_view kPasswordPrompt = "password:";
constexpr std::string_view kSecretShown = "********";
// Bytes in one direction after this long without any begin a new line.
constexpr int64_t kPauseMs = 1000;

}

DialogueLog::DialogueLog(std::FILE* out, const Clock& clock, int64_t startMs, std::string prefix)
    : out(out), clock(clock), prefix(std::move(prefix)), startMs(startMs)
{
}

DialogueLog::~DialogueLog()
{
    Flush();
}

void DialogueLog::Flush()
{
    if (direction == Direction::None)
        return;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
    line.clear();
    direction = Direction::None;
}

void DialogueLog::Begin(Direction next)
{
    const int64_t now = clock.NowMs();
    // A pause starts a line of its own, so that each line's time tells when its bytes went.
    const bool paused = now - lastByteMs >= kPauseMs;
    lastByteMs = now;
    if (direction == next && !paused)
        return;
    Flush();
    direction = next;
    int64_t elapsed = now - startMs;
    line = prefix.empty() ? std::string() : prefix + ": ";
    line += FormatText("%lld.%03lld %c ", static_cast<long long>(elapsed / 1000),
        static_cast<long long>(elapsed % 1000), next == Direction::Sent ? '>' : '<');
    headerLength = line.size();
}

void DialogueLog::Append(std::string_view text)
{
    line += text;
}

void DialogueLog::Sent(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (LogBlock(bytes) || LogControlBytes(Direction::Sent, bytes))
        return;
    if (direction != Direction::Sent && PromptsForPassword()) {
        hidingSecret = true;
        secretShown = false;
    }
    farEndTail.clear();
    Begin(Direction::Sent);
    if (!hidingSecret) {
        Append(EncodeCEscapes(bytes));
        return;
    }
    // The secret ends at its carriage return; what follows in the same write is shown again.
    size_t end = bytes.find_first_of("\r\n");
    if (!secretShown) {
        Append(kSecretShown);
        secretShown = true;
    }
    if (end == std::string_view::npos)
        return;
    hidingSecret = false;
    Append(EncodeCEscapes(bytes.substr(end)));
}

void DialogueLog::Received(std::string_view bytes)
{
    if (bytes.empty())
        return;
    farEndTail.append(bytes);
    if (farEndTail.size() > kPromptTail)
        farEndTail.erase(0, farEndTail.size() - kPromptTail);
    if (LogControlBytes(Direction::Received, bytes))
        return;
    Begin(Direction::Received);
    Append(EncodeCEscapes(bytes));
}

bool DialogueLog::PromptsForPassword() const
{
    std::string tail = farEndTail;
    while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back())))
        tail.pop_back();
    if (tail.size() < kPasswordPrompt.size())
        return false;
    std::string_view end = std::string_view(tail).substr(tail.size() - kPasswordPrompt.size());
    return std::equal(end.begin(), end.end(), kPasswordPrompt.begin(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool DialogueLog::LogBlock(std::string_view bytes)
{
    if (bytes.size() < 3)
        return false;
    uint8_t start = static_cast<uint8_t>(bytes[0]);
    size_t data = start == kSoh ? 128 : start == kStx ? 1024 : 0;
    // The data, then a checksum byte or a two-byte CRC.
    if (data == 0 || (bytes.size() != 3 + data + 1 && bytes.size() != 3 + data + 2))
        return false;
    int wire = static_cast<uint8_t>(bytes[1]);
    if (wire + static_cast<uint8_t>(bytes[2]) != 0xFF)
        return false;
    if (lastWireBlock < 0)
        blockCount = static_cast<unsigned>(wire);
    else if (wire == ((lastWireBlock + 1) & 0xFF))
        ++blockCount;
    else if (wire != lastWireBlock)
        blockCount = static_cast<unsigned>(wire);
    lastWireBlock = wire;
    Flush();
    Begin(Direction::Sent);
    Append(FormatText("block %u, %zu bytes", blockCount, data));
    Flush();
    return true;
}

bool DialogueLog::LogControlBytes(Direction side, std::string_view bytes)
{
    if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return ControlByteName(static_cast<uint8_t>(c)); }))
        return false;
    Begin(side);
    for (char c : bytes) {
        if (line.size() > headerLength)
            Append(" ");
        Append(ControlByteName(static_cast<uint8_t>(c)));
    }
    return true;
}
