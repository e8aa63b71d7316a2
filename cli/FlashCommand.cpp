/*
 * Sends a firmware image to the router and waits for it to restart. Prepare checks the file before
 * any port is opened; Run opens and checks it again for its own port, sends it piece by piece,
 * then polls until the router answers or the limit is reached. An interrupt is looked at before
 * each piece and each poll: during the transfer it aborts the download, while in the restart wait
 * it only stops waiting.
 */
#include "cli/FlashCommand.h"

#include "cli/CommandMessages.h"
#include "cli/Interrupt.h"
#include "cli/PortJob.h"
#include "model/FirmwareUpdate.h"
#include "model/JobTexts.h"
#include "platform/os/LastError.h"
#include "platform/os/RegularFile.h"
#include "platform/os/TextFormat.h"

#include <memory>
#include <sys/stat.h>

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed open needs no special care.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ImageFile = std::unique_ptr<std::FILE, FileCloser>;

// 0 when the size cannot be read; it serves only as the progress's total, so the transfer goes on
// regardless.
int64_t SizeOf(std::FILE* file)
{
    struct stat info {};
    return fstat(fileno(file), &info) == 0 ? int64_t(info.st_size) : 0;
}

// Each step of the download's progress is one 128-byte block of the image.
constexpr int kBlockBytes = 128;

}

int FlashCommand::Prepare(CommandMessages& messages)
{
    // Only a regular file: a FIFO would wait for a writer, a folder pass for an image.
    ImageFile image(RegularFile::OpenStream(path));
    if (!image) {
        messages.Say(FormatText(JobTexts::kImageNotOpened, path.c_str()), {}, GetLastError());
        return PortJob::kExitUsage;
    }
    if (!FirmwareUpdate::CheckImage(image.get())) {
        messages.Say(FormatText(JobTexts::kImageInvalid, path.c_str()), {}, GetLastError());
        return PortJob::kExitUsage;
    }
    return 0;
}

int FlashCommand::Run(PortJob& job)
{
    RouterDevice& device = job.Device();
    TerminalProgress& progress = job.Progress();
    // Prepare closed its own stream. Opening here gives each port of a bench a separate file
    // position, and the check below covers a file changed in between.
    ImageFile image(RegularFile::OpenStream(path));
    if (!image)
        return job.Fail(FormatText(JobTexts::kImageNotOpened, path.c_str()), "opening the image", GetLastError());
    if (!device.CheckFirmwareImage(image.get()))
        return job.Fail(FormatText(JobTexts::kImageInvalid, path.c_str()), "checking the image", GetLastError());

    // The progress counts blocks but shows bytes: 10 steps are 1280 bytes.
    progress.Begin(TerminalProgress::Kind::Bytes, "sending firmware", kBlockBytes, SizeOf(image.get()));
    // The download takes the stream and the progress by pointer, so both must outlive the loop
    // below.
    device.BeginDownload(image.get(), &progress);
    JobOutcome piece;
    do {
        if (Interrupt::Raised()) {
            device.AbortDownload(&progress);
            progress.Finish();
            return PortJob::kExitInterrupted;
        }
        // A failure of this piece of the transfer is told with its own error, not an older one.
        SetLastError(0);
        piece = device.DownloadFirmware();
        if (piece.IsFailed())
            return job.Fail(FormatText(JobTexts::kDownloadFailed, path.c_str()), "sending firmware", GetLastError());
    } while (piece.IsRunning());

    progress.Begin(TerminalProgress::Kind::Clock, "waiting for the router to restart");
    device.BeginRebootWait();
    JobOutcome poll;
    do {
        if (Interrupt::Raised()) {
            progress.Finish();
            return PortJob::kExitInterrupted;
        }
        poll = device.PollReboot(kRebootPollLimit);
        progress.Update();
        PortJob::Pause(poll.delayMs);
    } while (poll.IsRunning());
    progress.Finish();
    if (poll.IsFailed()) {
        // The last read's time-out adds nothing to that.
        return job.Fail(JobTexts::kNoAnswerAfterDownload, "waiting for the router to restart", 0);
    }
    job.summary = "firmware " + path + " installed, router restarted";
    job.fields["image"] = path;
    return PortJob::kExitOk;
}
