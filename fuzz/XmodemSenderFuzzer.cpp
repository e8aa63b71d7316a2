// The firmware download's XMODEM sender against a receiver whose every answer is fuzzed: each
// block goes out well formed, numbered in sequence and with the image's own bytes; no block goes
// out more often than the sender allows; the download always ends; a download reported complete
// delivered the whole image.
#include "fuzz/FuzzSupport.h"
#include "tests/support/AnsweringDesktop.h"

#include "link/PortDirectory.h"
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
    // A 10-byte image may grow by 1400 to 1410 bytes, two blocks of 1024 or twelve of 128. A draw
    // of 0 leaves it as it is, even empty.
    if (image.size() < 40) // short images still span several blocks
        image += std::string(size_t(input.ConsumeIntegralInRange(0, 2)) * 700, 'i');

    // The answers are drawn from the same input while the download runs, so input must outlive the
    // receiver. Once it is used up each draw gives 0, an ACK, which lets the rest of the transfer
    // go through.
    ScriptedReceiver receiver(crc, [&](const Frame& frame, int) -> std::string {
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0: case 1: case 2: return "\x06";     // ACK
        case 3: return "\x15";                      // NAK
        case 4: return "\x18\x18";                  // CAN CAN
        case 5: return "";                          // silence
        default: return input.ConsumeRandomLengthString(4);
        }
    });
    // The start request, maybe after noise and maybe never: the receiver reads the packets the
    // way it asked for them.
    std::string start = input.ConsumeRandomLengthString(3);
    // Both request bytes are taken out of the noise, so that it cannot ask for a start by itself
    // or for the other kind of check.
    std::erase_if(start, [](char c) { return c == 'C' || c == '\x15'; });
    if (input.ConsumeIntegralInRange(0, 7) != 0)
        start += crc ? "C" : "\x15";
    receiver.AfterCommand(input.ConsumeIntegralInRange(0, 70000), start);

    std::FILE* file = std::tmpfile();
    FUZZ_CHECK(file, "no temporary file");
    std::fwrite(image.data(), 1, image.size(), file);
    // The sender must read from the first byte, not from where the writing stopped.
    std::rewind(file);

    bool completed = false;
    RunAnsweringMessages([&] {
        ScriptedReceiverProvider provider;
        provider.device = &receiver;
        SerialDeviceProvider* previous = SetTheSerialDevices(&provider);
        PortDirectory::Configure({"fuzz"}, false);
        {
            // The inner block ends the link before the previous devices are put back and the
            // provider it was using goes away.
            RouterLink link(nullptr);
            link.SetPortName("fuzz");
            link.SetLineSpeed(115200);
            FUZZ_CHECK(link.ConfigurePort(), "the port could not be configured");
            int state = 0;
            int calls = 0;
            // Each call carries the download on from the state the last one left. False ends it
            // without completion; true with state 0 means complete, which is why state is looked
            // at only after a call, as it also starts at 0.
            for (; calls < 100000; ++calls) {
                if (!link.DownloadFirmware(state, ScriptedReceiver::kCommand, file, nullptr))
                    break;
                if (state == 0) {
                    completed = true;
                    break;
                }
            }
            // Both breaks leave calls below the limit, so only a loop that ran out of turns fails
            // here.
            FUZZ_CHECK(calls < 100000, "the download never ends");
        }
        SetTheSerialDevices(previous);
    },
        [](const std::string& problem) { FuzzFailure(__FILE__, __LINE__, problem); });
    std::fclose(file);

    int sameInARow = 0;
    int lastNumber = -1;
    for (const Frame& frame : receiver.Frames()) {
        // Frames of other kinds are skipped without touching the counters, so they do not break a
        // row of repeats.
        if (frame.kind != Kind::Block)
            continue;
        CheckBlock(frame, crc);
        if (lastNumber < 0) {
            FUZZ_CHECK(frame.number == 1, "the first block is not block 1");
        } else {
            // A repeat or the next number is allowed; the cast makes 0 follow 255.
            FUZZ_CHECK(frame.number == lastNumber || frame.number == uint8_t(lastNumber + 1), "blocks out of sequence");
        }
        // lastNumber starts at -1, which no block number equals, so the first block counts as 1.
        // Fifteen sendings in a row pass and the sixteenth fails.
        sameInARow = frame.number == lastNumber ? sameInARow + 1 : 1;
        FUZZ_CHECK(sameInARow <= 15, "a block went out more than 15 times");
        lastNumber = frame.number;
    }
    std::string received = receiver.ReceivedData();
    // The last block is filled up with 0x1A: a 100-byte image received as 128 bytes is compared
    // with 28 of them added. If less than the image arrived, nothing is added and only its
    // beginning is compared.
    std::string padded = image + std::string(received.size() > image.size() ? received.size() - image.size() : 0, '\x1A');
    FUZZ_CHECK(received == padded.substr(0, received.size()), "a block carried bytes that are not the image's");
    if (completed) {
        // More than the image is allowed because of the padding. A download that did not complete
        // may stop anywhere, so it is held only to the checks above.
        FUZZ_CHECK(received.size() >= image.size(), "a download reported complete sent only part of the image");
        FUZZ_CHECK(!receiver.Frames().empty() && receiver.Frames().back().kind == Kind::Eot,
                   "a download reported complete without EOT last");
    }
    return 0;
}
