// The firmware download's XMODEM sender against a receiver whose every answer is fuzzed and
// comes over a noisy line: each block goes out well formed, numbered in sequence and with the
// image's own bytes; no block goes out more often than the sender allows; the download always
// ends; the sender never sends a block the receiver is not waiting for; a download reported
// complete delivered every block, each kept once and in order, the whole image, and ended on an
// EOT the receiver acknowledged.
#include "fuzz/FuzzSupport.h"
#include "tests/support/AnsweringDesktop.h"

#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "platform/os/Clock.h"
#include "tests/support/ScriptedReceiver.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>

namespace {

using Frame = ScriptedReceiver::Frame;
using Kind = ScriptedReceiver::Kind;

void CheckBlock(const Frame& frame, bool crc)
{
    FUZZ_CHECK(frame.header == (frame.data.size() == 1024 ? 0x02 : 0x01) &&
                   (frame.data.size() == 1024 || frame.data.size() == 128),
               "a block's header does not match its size");
    // ~ works on an int, so the cast brings it back to one byte: block 1 must carry 0xFE.
    FUZZ_CHECK(frame.complement == uint8_t(~frame.number), "a block number without its complement");
    std::string check;
    if (crc) {
        uint16_t value = Crc16(frame.data);
        // The CRC travels high byte first: 0x1234 is sent as 0x12, 0x34.
        check = {char(value >> 8), char(value & 0xFF)};
    } else {
        // The sum wraps at 256: 128 bytes of 'i' (105) add up to 13440, which leaves 0x80.
        uint8_t sum = 0;
        for (char c : frame.data)
            sum = uint8_t(sum + uint8_t(c));
        check = std::string(1, char(sum));
    }
    FUZZ_CHECK(frame.check == check, "a block's check bytes are wrong");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool crc = input.ConsumeBool();
    std::string image = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, 3000));
    if (image.size() < 40) // short images still span several blocks
        image += std::string(size_t(input.ConsumeIntegralInRange(0, 2)) * 700, 'i');

    // The receiver keeps a block it acknowledges only when the block carries the number it waits
    // for; the block before it may come again and is answered, not kept. Around its answer the
    // line adds a repeat of it, stray bytes after it and bytes that came in while the packet was
    // still on its way (on this clock they arrive with the answer). None of these is an ACK: the
    // receiver's ACKs are its answers, and a stray one would fool any sender.
    std::string kept;
    uint8_t awaited = 1;
    bool endAcknowledged = false;
    auto noise = [&] {
        std::string bytes = input.ConsumeRandomLengthString(3);
        std::erase(bytes, '\x06');
        return bytes;
    };
    ScriptedReceiver receiver(crc, [&](const Frame& frame, int) -> std::string {
        FUZZ_CHECK(frame.kind != Kind::Block || frame.number == awaited || frame.number == uint8_t(awaited - 1),
                   "a block the receiver is not waiting for: the sender ran ahead or back");
        std::string answer;
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: case 1: case 2: answer = "\x06"; break; // ACK
        case 3: answer = "\x15"; break;                 // NAK
        case 4: answer = "\x18\x18"; break;             // CAN CAN
        default: break;                                 // silence
        }
        if (answer == "\x06" && frame.kind == Kind::Block && frame.number == awaited) {
            kept += frame.data;
            ++awaited;
        }
        if (answer == "\x06" && frame.kind == Kind::Eot)
            endAcknowledged = true;
        if (input.ConsumeBool())
            answer += answer;
        std::string early = noise();
        std::string late = noise();
        return early + answer + late;
    });
    // The start request, maybe after noise and maybe never: the receiver reads the packets the
    // way it asked for them.
    std::string start = input.ConsumeRandomLengthString(3);
    std::erase_if(start, [](char c) { return c == 'C' || c == '\x15'; });
    if (input.ConsumeIntegralInRange(0, 7) != 0)
        start += crc ? "C" : "\x15";
    receiver.AfterCommand(input.ConsumeIntegralInRange(0, 70000), start);

    std::FILE* file = std::tmpfile();
    FUZZ_CHECK(file, "no temporary file");
    std::fwrite(image.data(), 1, image.size(), file);
    std::rewind(file);

    bool completed = false;
    RunAnsweringMessages([&] {
        ScriptedReceiverProvider provider;
        provider.device = &receiver;
        SerialDeviceProvider* previous = SetTheSerialDevices(&provider);
        const LinkOptions linkOptions{{{"fuzz"}, false}};
        {
            RouterLink link(nullptr, linkOptions);
            link.SetPortName("fuzz");
            link.SetLineSpeed(115200);
            FUZZ_CHECK(link.ConfigurePort(), "the port could not be configured");
            int state = 0;
            int calls = 0;
            for (; calls < 100000; ++calls) {
                if (!link.DownloadFirmware(state, ScriptedReceiver::kCommand, file, nullptr))
                    break;
                if (state == 0) {
                    completed = true;
                    break;
                }
            }
            FUZZ_CHECK(calls < 100000, "the download never ends");
        }
        SetTheSerialDevices(previous);
    },
        [](const std::string& problem) { FuzzFailure(__FILE__, __LINE__, problem); });
    std::fclose(file);

    int sameInARow = 0;
    int lastNumber = -1;
    for (const Frame& frame : receiver.Frames()) {
        if (frame.kind != Kind::Block)
            continue;
        CheckBlock(frame, crc);
        if (lastNumber < 0) {
            FUZZ_CHECK(frame.number == 1, "the first block is not block 1");
        } else {
            FUZZ_CHECK(frame.number == lastNumber || frame.number == uint8_t(lastNumber + 1), "blocks out of sequence");
        }
        sameInARow = frame.number == lastNumber ? sameInARow + 1 : 1;
        FUZZ_CHECK(sameInARow <= 15, "a block went out more than 15 times");
        lastNumber = frame.number;
    }
    std::string received = receiver.ReceivedData();
    std::string padded = image + std::string(received.size() > image.size() ? received.size() - image.size() : 0, '\x1A');
    FUZZ_CHECK(received == padded.substr(0, received.size()), "a block carried bytes that are not the image's");
    if (completed) {
        FUZZ_CHECK(received.size() >= image.size(), "a download reported complete sent only part of the image");
        FUZZ_CHECK(!receiver.Frames().empty() && receiver.Frames().back().kind == Kind::Eot,
                   "a download reported complete without EOT last");
        FUZZ_CHECK(kept == received, "a download reported complete although the receiver did not keep every block");
        FUZZ_CHECK(endAcknowledged, "a download reported complete on an EOT the receiver did not acknowledge");
    }
    return 0;
}
