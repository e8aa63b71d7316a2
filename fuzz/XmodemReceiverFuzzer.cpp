// The simulated router's download receiver, fed by a sender that follows the protocol with
// fuzzed blocks, fuzzed timing and (in some runs) fuzzed bytes between them: the image is exactly
// the blocks it acknowledged, in order; a transfer ends once and stays ended.
#include "fuzz/FuzzSupport.h"

#include "sim/XmodemReceiver.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

constexpr char kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06;

std::string Packet(uint8_t number, const std::string& payload, bool crc)
{
    std::string packet;
    packet += payload.size() == 1024 ? kStx : kSoh;
    packet += char(number);
    packet += char(~number);
    packet += payload;
    if (crc) {
        uint16_t check = Crc16(payload);
        packet += char(check >> 8);
        packet += char(check & 0xFF);
    } else {
        uint8_t sum = 0;
        for (char c : payload)
            sum = uint8_t(sum + uint8_t(c));
        packet += char(sum);
    }
    return packet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    XmodemReceiverOptions options;
    options.crc = input.ConsumeBool();
    options.nakBlock = input.ConsumeIntegralInRange(0, 3);
    options.nakBlockTimes = input.ConsumeIntegralInRange(0, 3);
    options.cancelAfterBlock = input.ConsumeIntegralInRange(-1, 4);
    options.eotAckOn = input.ConsumeIntegralInRange(0, 2);
    options.eotSilent = input.ConsumeBool();
    const bool raw = input.ConsumeBool(); // bytes of no packet may come between the packets

    XmodemReceiver receiver(options);
    int64_t now = 0;
    receiver.Start(now);
    std::string acknowledged; // the data of every new block the receiver said ACK to
    uint8_t next = 1;
    std::string last;
    XmodemOutcome ended = XmodemOutcome::Running;
    bool garbage = false;
    while (input.remaining_bytes() > 0) {
        receiver.TakeOutput(now); // what came before is no answer to what follows
        bool newBlock = false;
        std::string payload;
        switch (input.ConsumeIntegralInRange(0, raw ? 5 : 4)) {
        case 0:
            now += input.ConsumeIntegralInRange(0, 15000);
            break;
        case 1:
            receiver.Feed(std::string(1, kEot), now);
            break;
        case 2: // the last block again, as after a lost ACK
            if (!last.empty())
                receiver.Feed(Packet(uint8_t(next - 1), last, options.crc), now);
            break;
        case 5:
            receiver.Feed(input.ConsumeRandomLengthString(40), now);
            garbage = true;
            break;
        default:
            payload = input.ConsumeBytesAsString(input.ConsumeBool() ? 128 : 1024);
            payload.resize(payload.size() > 128 ? 1024 : 128, 0x1A);
            receiver.Feed(Packet(next, payload, options.crc), now);
            newBlock = true;
            break;
        }
        now += options.replyDelayMs;
        std::string answer = receiver.TakeOutput(now);
        if (newBlock && !answer.empty() && answer.front() == kAck) { // a CAN CAN may follow
            acknowledged += payload;
            last = payload;
            ++next;
        }
        if (ended != XmodemOutcome::Running)
            FUZZ_CHECK(receiver.Outcome() == ended, "a transfer that had ended changed its outcome");
        ended = receiver.Outcome();
        if (ended == XmodemOutcome::Complete)
            FUZZ_CHECK(receiver.EotsSeen() >= 1, "complete without an EOT");
    }
    size_t total = 0;
    uint8_t number = 1;
    for (const XmodemBlock& block : receiver.Blocks()) {
        FUZZ_CHECK(block.size == 128 || block.size == 1024, "a block of " + std::to_string(block.size) + " bytes");
        FUZZ_CHECK(block.number == number++, "blocks out of sequence");
        total += size_t(block.size);
    }
    FUZZ_CHECK(receiver.Image().size() == total, "the image is not the blocks' data");
    if (!garbage) {
        FUZZ_CHECK(std::string(receiver.Image().begin(), receiver.Image().end()) == acknowledged,
                   "the image is not the data of the blocks acknowledged");
    }
    return 0;
}
