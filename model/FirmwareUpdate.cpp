#include "model/FirmwareUpdate.h"

#include "link/RouterLink.h"
#include "model/RegisterTable.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace {

// Puts the router into its download mode: A, T, ESC, [, ESC, -, CR.
constexpr char kDownloadModeCommand[] = {0x41, 0x54, 0x1B, 0x5B, 0x1B, 0x2D, 0x0D, 0};

// The download's progress runs over the image's 128-byte units plus the command, the start and
// the end, up to the bar's 16-bit bound.
constexpr uint64_t kFirmwareProgressSteps = 3;
constexpr uint64_t kFirmwareProgressLimit = 0xFFFF;

} // namespace

bool FirmwareUpdate::CheckImage(std::FILE* image)
{
    // The image is opaque: no header or checksum of it is defined, and the router checks what
    // it receives. Refused are only an empty file and one whose transfer the progress bar cannot
    // count (its range, units plus three steps, is a 16-bit value).
    struct stat status {};
    if (image == nullptr || fstat(fileno(image), &status) != 0) {
        SetLastError(image == nullptr ? EBADF : errno);
        return false;
    }
    const uint64_t size = uint64_t(status.st_size);
    if (size == 0) {
        SetLastError(ENODATA);
        return false;
    }
    if ((size + 127) / 128 + kFirmwareProgressSteps > kFirmwareProgressLimit) {
        SetLastError(EFBIG);
        return false;
    }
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
    if (!link) {
        state = 0;
        return true;
    }
    return link->AbortDownload(state, progress);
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
