#include "model/FirmwareUpdate.h"

#include "link/RouterLink.h"
#include "model/RegisterTable.h"
#include "model/RouterDevice.h"

#include <string>

namespace {

// Puts the router into its download mode: A, T, ESC, [, ESC, -, CR.
constexpr char kDownloadModeCommand[] = {0x41, 0x54, 0x1B, 0x5B, 0x1B, 0x2D, 0x0D, 0};

} // namespace

bool FirmwareUpdate::CheckImage(std::FILE* /*image*/)
{
    // The image is opaque: no header or checksum of it is defined, so every file passes.
    return true;
}

bool FirmwareUpdate::Download(int& state, std::FILE* image, ProgressSink* progress)
{
    RouterLink* link = device.Link();
    if (!link)
        return false;
    return link->DownloadFirmware(state, kDownloadModeCommand, image, progress);
}

bool FirmwareUpdate::Abort(int& state, ProgressSink* progress)
{
    RouterLink* link = device.Link();
    if (state == 0 || !link)
        return true;
    state = 0;
    return link->RestoreAfterDownload(progress);
}

bool FirmwareUpdate::PollReboot(int& state, unsigned limit)
{
    switch (state) {
    case 0:
        device.ClearAbort();
        tickCount = 0;
        state = 1;
        return true;
    case 1: {
        tickLimit = limit;
        ++tickCount;
        if (tickCount > tickLimit || device.WaitAborted()) {
            state = 0;
            return false;
        }
        // Any answer at all means the router runs its firmware again.
        std::string text;
        if (device.ReadRegister(kLineStatusRow, text) && !text.empty())
            state = 0;
        return true;
    }
    default:
        return false;
    }
}
