// Sends a firmware image over a named port with the program's own download sequence and prints
// how long it took, for measurements by hand (tests/bench/firmware-throughput.sh).
//
//   firmware-send-bench [--raw] [--speed BPS] PORT IMAGE
//
// Without --raw the router is first found on PORT by the program's search and put into its
// download mode; with --raw the image goes straight to an XMODEM receiver at BPS (115200).
// Prints one line: "speed BPS bytes N total SECONDS start SECONDS blocks SECONDS", where start
// runs until the receiver's first request has been taken and blocks from the first block to the
// last one acknowledged; exit status 0 on success.

#include "link/LinkOptions.h"
#include "link/RouterLink.h"
#include "model/FirmwareUpdate.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// The steps of RouterLink::DownloadFirmware that bracket the blocks.
constexpr int kFirstBlockStep = 3;
constexpr int kEndStep = 4;

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

int Usage()
{
    std::fputs("usage: firmware-send-bench [--raw] [--speed BPS] PORT IMAGE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool raw = false;
    int speed = 115200;
    int at = 1;
    for (; at < argc && argv[at][0] == '-'; ++at) {
        if (std::strcmp(argv[at], "--raw") == 0)
            raw = true;
        else if (std::strcmp(argv[at], "--speed") == 0 && at + 1 < argc)
            speed = std::atoi(argv[++at]);
        else
            return Usage();
    }
    if (argc - at != 2 || speed <= 0)
        return Usage();
    const std::string portName = argv[at];
    std::FILE* image = std::fopen(argv[at + 1], "rb");
    if (image == nullptr) {
        std::fprintf(stderr, "firmware-send-bench: cannot open %s\n", argv[at + 1]);
        return 1;
    }
    struct stat info {};
    fstat(fileno(image), &info);

    const LinkOptions linkOptions{{{portName}, false}};
    RouterDevice device(nullptr);
    RouterLink rawLink(nullptr, linkOptions);
    RouterLink* link = &rawLink;
    if (raw) {
        rawLink.SetPortName(portName);
        rawLink.SetLineSpeed(speed);
        if (!rawLink.ConfigurePort()) {
            std::fprintf(stderr, "firmware-send-bench: cannot open %s: %s\n", portName.c_str(),
                         SystemErrorText(GetLastError()).c_str());
            return 1;
        }
    } else {
        if (!device.ConnectRouter(linkOptions)) {
            std::fprintf(stderr, "firmware-send-bench: no router found on %s\n", portName.c_str());
            return 1;
        }
        link = device.Link();
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point blocksStart = start;
    Clock::time_point blocksEnd = start;
    int state = 0;
    bool ok = true;
    do {
        const int before = state;
        ok = link->DownloadFirmware(state, raw ? "" : FirmwareUpdate::kDownloadModeCommand, image, nullptr);
        if (before != kFirstBlockStep && state == kFirstBlockStep)
            blocksStart = Clock::now();
        if (before == kFirstBlockStep && state == kEndStep)
            blocksEnd = Clock::now();
    } while (ok && state != 0);
    const Clock::time_point end = Clock::now();
    std::fclose(image);
    if (!ok) {
        std::fprintf(stderr, "firmware-send-bench: the download failed\n");
        return 1;
    }
    std::printf("speed %d bytes %lld total %.3f start %.3f blocks %.3f\n", link->LineSpeed(),
                static_cast<long long>(info.st_size), Seconds(start, end), Seconds(start, blocksStart),
                Seconds(blocksStart, blocksEnd));
    return 0;
}
