// The router device's firmware operations: the image check, the download and the wait for the
// router to come back after it.
#include <string>

#include "link/RouterLink.h"
#include "model/RegisterTable.h"
#include "model/RouterDevice.h"

namespace {

// Puts the router into its download mode: A, T, ESC, [, ESC, -, CR.
constexpr char kDownloadModeCommand[] = {0x41, 0x54, 0x1B, 0x5B, 0x1B, 0x2D, 0x0D, 0};

} // namespace

bool RouterDevice::CheckFirmwareImage(std::FILE* /*image*/)
{
    // The image is opaque: no header or checksum of it is defined, so every file passes.
    return true;
}

bool RouterDevice::DownloadFirmware(int& state, std::FILE* image, ProgressControl* progress)
{
    if (!link)
        return false;
    return link->DownloadFirmware(state, kDownloadModeCommand, image, progress);
}

bool RouterDevice::AbortDownload(int& state, ProgressControl* progress)
{
    if (state == 0 || !link)
        return true;
    state = 0;
    return link->RestoreAfterDownload(progress);
}

bool RouterDevice::PollReboot(int& state, unsigned limit)
{
    switch (state) {
    case 0:
        abortFlag = 0;
        tickCount = 0;
        state = 1;
        return true;
    case 1: {
        tickLimit = limit;
        ++tickCount;
        if (tickCount > tickLimit || abortFlag) {
            state = 0;
            return false;
        }
        // Any answer at all means the router runs its firmware again.
        std::string text;
        if (ReadRegister(kLineStatusRow, text) && !text.empty())
            state = 0;
        return true;
    }
    default:
        return false;
    }
}
