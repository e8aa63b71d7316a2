// The simulated router's command interpreter, fed fuzzed bytes at fuzzed times: time only moves
// forward in what it promises, its output stays in proportion to what it was sent and to the time
// that passed, and the same bytes at the same times always give the same answer (runs of the
// simulator are meant to be reproducible).
#include "fuzz/FuzzSupport.h"

#include "sim/SimRouter.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

struct Run {
    std::string output;
    int64_t endMs = 0;
};

Run Play(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    SimRouterOptions options;
    options.replyAfterMs = input.ConsumeIntegralInRange(0, 50);
    options.pace = input.ConsumeBool();
    options.connectDetails = input.ConsumeBool();
    options.ordinaryModem = input.ConsumeBool() && input.ConsumeBool();
    options.rebootMs = input.ConsumeIntegralInRange(0, 5000);
    SimRouter router(options, 0);
    router.SetLineSpeed(input.PickValueInArray({2400u, 9600u, 115200u}));
    Run run;
    size_t sent = 0;
    int64_t now = 0;
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 9)) {
        case 0:
            now += input.ConsumeIntegralInRange(0, 70000);
            break;
        case 1:
            router.SetDtr(input.ConsumeBool(), now);
            break;
        case 2:
            router.DiscardOutput(now);
            break;
        default: {
            std::string bytes = input.ConsumeRandomLengthString(120);
            sent += bytes.size();
            router.Receive(bytes, now);
            now += input.ConsumeIntegralInRange(0, 1500);
            break;
        }
        }
        int64_t next = router.NextOutputMs(now);
        FUZZ_CHECK(next == SimRouter::kNever || next > now, "output promised for the past");
        run.output += router.TakeOutput(now);
        router.CurrentMode(now);
        FUZZ_CHECK(run.output.size() <= 64 * (sent + 1) + size_t(now / 1000) * 64,
                   std::to_string(run.output.size()) + " bytes out for " + std::to_string(sent) + " in");
    }
    // Let everything due come out.
    for (int drain = 0; drain < 64; ++drain) {
        int64_t next = router.NextOutputMs(now);
        if (next == SimRouter::kNever)
            break;
        now = next;
        run.output += router.TakeOutput(now);
    }
    run.endMs = now;
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Run first = Play(data, size);
    Run second = Play(data, size);
    FUZZ_CHECK(first.output == second.output, "the same input gave two different answers");
    return 0;
}
