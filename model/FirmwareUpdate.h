#pragma once

#include <cstdint>
#include <cstdio>

class ProgressSink;
class RouterDevice;

// The firmware steps of a router device: the check of the image, the download over the
// device's link, its orderly end, and the wait for the router to answer again afterwards.
class FirmwareUpdate {
public:
    explicit FirmwareUpdate(RouterDevice& device) : device(device) {}
    FirmwareUpdate(const FirmwareUpdate&) = delete;
    FirmwareUpdate& operator=(const FirmwareUpdate&) = delete;

    static bool CheckImage(std::FILE* image);
    // The device's DownloadFirmware, AbortDownload and PollReboot (see there).
    bool Download(int& state, std::FILE* image, ProgressSink* progress);
    bool Abort(int& state, ProgressSink* progress);
    bool PollReboot(int& state, unsigned limit);

private:
    RouterDevice& device; // not owned: the device this update belongs to
    // Count and limit of the reboot poll.
    uint32_t tickCount = 0;
    uint32_t tickLimit = 0;
};
