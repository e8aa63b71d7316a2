#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

class FirmwareSender;
class ProgressSink;
class RouterLink;

// The firmware download sequence on the router link: one state per call, so that the page's
// timer keeps the window alive between blocks. States 0..5, kept by the caller: prepare,
// binary line settings, download-mode command, blocks, end of transfer, restore.
class FirmwareDownloader {
public:
    explicit FirmwareDownloader(RouterLink& link);
    ~FirmwareDownloader();
    FirmwareDownloader(const FirmwareDownloader&) = delete;
    FirmwareDownloader& operator=(const FirmwareDownloader&) = delete;

    // One step; `command` puts the router into its download mode. A failed step restores the
    // link and sets the state back to 0. `progress` may be null.
    bool Step(int& state, const char* command, std::FILE* image, ProgressSink* progress);
    // Ends a download left between two of its steps: the receiver hears the sender's cancel once
    // the router is in its download mode, then the port is restored; `state` goes back to 0.
    // False when the port's settings could not be restored.
    bool Abort(int& state, ProgressSink* progress);
    // Puts the port back as the link's ConfigurePort left it and disables the bar.
    bool Restore(ProgressSink* progress);

private:
    RouterLink& link; // not owned: the link that owns this download
    std::unique_ptr<FirmwareSender> sender;
    uint32_t imageUnits = 0; // image length in 128-byte units, rounded up
    // The 128-byte units sent so far, as the sender last reported them: a block given up
    // after its last transmission counts too, so this is no count of acknowledged units.
    int unitsAcked = 0;
};
