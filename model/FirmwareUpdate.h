#pragma once

#include "model/BoundedPoll.h"
#include "model/JobOutcome.h"

#include <cstdio>

class AbortFlag;
class ProgressSink;
class RegisterCache;

// A router's firmware update: the check of the image, the download over the router's link, its
// orderly end, and the wait for the router to answer again afterwards.
class FirmwareUpdate {
public:
    // Puts the router into its download mode: A, T, ESC, [, ESC, -, CR.
    static constexpr char kDownloadModeCommand[] = {0x41, 0x54, 0x1B, 0x5B, 0x1B, 0x2D, 0x0D, 0};

    FirmwareUpdate(RegisterCache& registers, AbortFlag& abort) : registers(registers), rebootPoll(abort) {}
    FirmwareUpdate(const FirmwareUpdate&) = delete;
    FirmwareUpdate& operator=(const FirmwareUpdate&) = delete;

    // False (last error set) for an empty image and one too large for the download's progress.
    static bool CheckImage(std::FILE* image);

    // Sets up a download of `image` (not owned; open until the download ends) with `progress`
    // (may be null); its first Tick sends the download-mode command.
    void BeginDownload(std::FILE* image, ProgressSink* progress);
    // One piece of the transfer: Running while pieces are left, Done once the router has the
    // whole image and the link is back to normal, Failed (RouterFailed) when the transfer
    // failed; it has told its own message then.
    JobOutcome TickDownload();
    // Orderly end of a download left mid-way: the receiver hears the cancel, the link is
    // restored. Nothing to do, and true, when no download is under way.
    bool AbortDownload(ProgressSink* progress);
    // Whether a download has begun on the line and not ended: the router is in its download mode.
    bool DownloadUnderway() const { return downloadState != 0; }

    // Starts the wait for the router after a download.
    void BeginRebootWait() { rebootPoll.Begin(); }
    // One tick of it under `limit`: Done at the router's first answer with a value, Running
    // while none comes, Failed when aborted or past the limit.
    JobOutcome PollReboot(unsigned limit);

private:
    RegisterCache& registers; // not owned: the device's
    std::FILE* image = nullptr; // not owned: the caller's, for the download under way
    ProgressSink* progress = nullptr; // not owned: the caller's
    int downloadState = 0; // the link's step of the download, 0 when none is under way
    BoundedPoll rebootPoll;
};
