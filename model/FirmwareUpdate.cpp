#include "model/FirmwareUpdate.h"

#include "link/RouterLink.h"
#include "model/RegisterCache.h"
#include "model/RegisterTable.h"
#include "platform/os/LastError.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace {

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

void FirmwareUpdate::BeginDownload(std::FILE* downloadImage, ProgressSink* downloadProgress)
{
    image = downloadImage;
    progress = downloadProgress;
    downloadState = 0;
}

JobOutcome FirmwareUpdate::TickDownload()
{
    RouterLink* link = registers.Link();
    if (!link || !link->DownloadFirmware(downloadState, kDownloadModeCommand, image, progress))
        return JobOutcome::Failed(JobOutcome::Reason::RouterFailed);
    return downloadState == 0 ? JobOutcome::Done() : JobOutcome::Running();
}

bool FirmwareUpdate::AbortDownload(ProgressSink* abortProgress)
{
    RouterLink* link = registers.Link();
    if (!link) {
        downloadState = 0;
        return true;
    }
    return link->AbortDownload(downloadState, abortProgress);
}

JobOutcome FirmwareUpdate::PollReboot(unsigned limit)
{
    return rebootPoll.Tick(limit, [this] {
        // Any answer at all means the router runs its firmware again.
        std::string text;
        return registers.ReadRegister(kLineStatusRow, text) && !text.empty() ? BoundedPoll::Check::Answered
                                                                              : BoundedPoll::Check::NotYet;
    });
}
