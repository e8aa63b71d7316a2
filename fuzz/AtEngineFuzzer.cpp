// The AT command engine through the serial-device seam, against a router whose every reply is
// fuzzed: the result codes are codes of the table, the yes/no answers agree with them, and no
// line sent holds a control byte or exceeds the longest line the router takes, whatever text the
// callers hand in.
#include "fuzz/FuzzSupport.h"

#include "link/LinkOptions.h"
#include "link/ResultCodeTable.h"
#include "link/RouterLink.h"
#include "platform/os/Clock.h"
#include "sim/SimRouterProvider.h"
#include "tests/support/ScriptedSerialDevice.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

constexpr int kOkCode = 1;

// Keeps a failure message readable: bytes outside printable ASCII appear as hex, a CR as \x0D.
std::string Escaped(const std::string& text)
{
    std::string shown;
    for (char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative, and the comparisons and the
        // hex output would go wrong.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Every line the engine wrote: split at each CR; the "+++" of an escape is no line.
void CheckLinesSent(const std::string& written)
{
    size_t start = 0;
    while (start < written.size()) {
        size_t cr = written.find('\r', start);
        // The CR stays part of the line, so it counts towards the length. Text left over without a
        // CR becomes a last line and fails the CR check below.
        size_t end = cr == std::string::npos ? written.size() : cr + 1;
        std::string line = written.substr(start, end - start);
        start = end;
        // An escape has no CR of its own and so stands in front of the next line. The loop takes
        // off several in a row, and an escape with nothing behind it leaves an empty line to skip.
        while (line.rfind("+++", 0) == 0)
            line.erase(0, 3);
        if (line.empty())
            continue;
        FUZZ_CHECK(int(line.size()) <= RouterLink::kMaxLineLength, "a line of " + std::to_string(line.size()) + " bytes went out: " + Escaped(line));
        FUZZ_CHECK(line.back() == '\r', "a line went out without its CR");
        // The last byte is left out because it is the CR, itself a control byte. Bytes from 0x80
        // up are allowed.
        FUZZ_CHECK(std::none_of(line.begin(), line.end() - 1,
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
                   "a line with a control byte went out: " + Escaped(line));
    }
}

void CheckCodes(const RouterLink& link)
{
    std::span<const int> codes = link.Codes();
    FUZZ_CHECK(codes.size() <= size_t(RouterLink::kMaxCodes), "more result codes than the engine keeps");
    for (int code : codes)
        FUZZ_CHECK(code >= 0 && code <= ResultCodeTable::kUnknownText, "result code " + std::to_string(code));
    // Goes through the whole range of codes rather than the list, so it finds both a code that is
    // claimed but not listed and one that is listed but denied.
    for (int code = 0; code <= ResultCodeTable::kUnknownText; ++code)
        FUZZ_CHECK(bool(link.HasResultCode(code)) == (std::find(codes.begin(), codes.end(), code) != codes.end()),
                   "HasResultCode disagrees with the codes for " + std::to_string(code));
}

} // namespace

// The input first supplies up to 48 replies of at most 160 bytes, then picks up to 12 calls on the
// link and their arguments. Each call has its own check where its result can be judged, and the
// lines sent are checked after every call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    VirtualClock clock;
    // The clock and the devices are put in place before the link is made. Locals are destroyed in
    // reverse order, so the link is gone before either is taken away.
    ScopedClock useClock(clock);
    ScriptedDevices devices;
    ScopedSerialDevices useDevices(devices);
    Script& router = devices.Add("fuzz");
    for (int reply = input.ConsumeIntegralInRange(0, 48); reply > 0; --reply)
        router.replies.push_back(input.ConsumeRandomLengthString(160));
    const LinkOptions linkOptions{}; // no port to search: the test names its own

    RouterLink link(nullptr, linkOptions);
    link.SetPortName("fuzz");
    link.SetLineSpeed(115200);
    FUZZ_CHECK(link.ConfigurePort(), "the port could not be configured");
    // Stops when the input is used up, since every further draw would give its lowest value and
    // repeat case 0 with an empty name.
    for (int step = 0; step < 12 && input.remaining_bytes() > 0; ++step) {
        size_t writtenBefore = router.written.size();
        switch (input.ConsumeIntegralInRange(0, 6)) {
        case 0: {
            // A known text, so that a failed query which still wrote to the value is noticed.
            std::string value = "unchanged";
            int got = link.QueryValue(input.ConsumeRandomLengthString(24), value);
            FUZZ_CHECK(got || value == "unchanged", "a failed query changed the value");
            break;
        }
        case 1: {
            std::string name = input.ConsumeRandomLengthString(24);
            std::string value = input.ConsumeRandomLengthString(80);
            // Copied before the call, because the replies the call uses up are gone from the
            // script afterwards.
            const std::deque<std::string> replies = router.replies;
            if (link.SetValue(name, value)) {
                FUZZ_CHECK(router.written.size() > writtenBefore, "a write answered OK without a line sent");
                // Only a reply that echoed the line proves the router ran it.
                const std::string line = "AT" + name + "=" + value + "\r";
                // With 10 replies before and 7 after, the call used 3, and the search covers the
                // first 3 of the copy.
                const size_t used = replies.size() - router.replies.size();
                FUZZ_CHECK(std::any_of(replies.begin(), replies.begin() + long(used), [&](const std::string& reply) {
                    size_t echo = reply.find(line);
                    // The OK is searched for only behind the echoed line and in the same reply;
                    // one that stands before the echo proves nothing about this write.
                    return echo != std::string::npos && reply.find("\r\nOK\r\n", echo + line.size()) != std::string::npos;
                }), "a write counted done without its echo before the OK");
            }
            break;
        }
        case 2:
            if (link.Dial(input.ConsumeRandomLengthString(40)))
                FUZZ_CHECK(std::any_of(std::begin(DialSuccessCodes::codes), std::end(DialSuccessCodes::codes),
                                       [&](int code) { return link.HasResultCode(code); }),
                           "a dial succeeded without CONNECT");
            CheckCodes(link);
            break;
        case 3:
            link.Hangup();
            break;
        case 4:
            // The profile may be any long, negative ones included. Declared in the condition, it
            // is still in scope for the check of the line sent.
            if (long profile = input.ConsumeIntegral<long>(); link.SaveToNvram(profile)) {
                FUZZ_CHECK(link.Codes().size() == 1 && link.Codes()[0] == kOkCode, "a save answered other than OK alone");
                // The written text grows over all steps, so the store line is looked for at its
                // end: it has to be the last thing sent.
                FUZZ_CHECK(router.written.ends_with("AT&W" + std::to_string(profile) + "\r"), "a save sent no store line");
            }
            CheckCodes(link);
            break;
        case 5:
            link.SendCommand("ATI7\r");
            CheckCodes(link);
            break;
        case 6: {
            char buffer[64];
            // Neither outcome below accepts -1, so the read has to set the count itself, to 0 when
            // it gives nothing.
            int got = -1;
            int read = link.ReadRaw(buffer, int(sizeof buffer), got, input.ConsumeIntegralInRange(0, 3));
            FUZZ_CHECK(read ? got > 0 && got <= int(sizeof buffer) : got == 0, "a raw read's count is wrong");
            break;
        }
        }
        // Checks everything written since the port was opened, not just this step's part, so the
        // lines of calls without a check of their own, such as the hang-up, are covered too.
        CheckLinesSent(router.written);
    }
    link.ClosePort();
    return 0;
}
