// The firmware download sequence of the router link: one state per call, so that the page's
// timer keeps the window alive between blocks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "link/FirmwareSender.h"
#include "link/RouterLink.h"
#include "link/SerialPort.h"
#include "platform/window/ProgressControl.h"
#include "platform/serial/SerialDevice.h"

namespace {

enum DownloadState { kPrepare = 0, kTransferSettings, kDownloadMode, kBlock, kEnd, kRestore };

constexpr uint32_t kNormalReadTotalMs = 500;

// The full path of an open file, as the system knows it now.
std::string FullPathOf(std::FILE* file)
{
    if (file == nullptr)
        return {};
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fileno(file)), error);
    return error ? std::string() : path.string();
}

void SetProgress(ProgressControl* progress, int position)
{
    if (progress != nullptr)
        progress->SetPos(position);
}

} // namespace

bool RouterLink::DownloadFirmware(int& state, const char* command, std::FILE* image,
                                  ProgressControl* progress)
{
    bool ok = false;
    switch (state) {
    case kPrepare: {
        if (!firmwareSender->Init(image, FullPathOf(image), port.get()))
            break;
        imageUnits = static_cast<unsigned>((firmwareSender->ImageSize() + 127) / 128);
        if (progress != nullptr) {
            // The bar's range is a 16-bit value.
            progress->SetRange(0, static_cast<uint16_t>(imageUnits + 3));
            progress->SetStep(1);
            progress->SetPos(0);
            progress->EnableWindow(true);
        }
        state = kTransferSettings;
        return true;
    }
    case kTransferSettings: {
        // The transfer is binary: no software flow control in either direction, and the
        // receiver's pauses must not stop our output.
        LineSettings transfer = portSettings;
        transfer.outxCtsFlow = false;
        transfer.outX = false;
        transfer.inX = false;
        transfer.txContinueOnXoff = true;
        transfer.rtsControl = RtsControl::Enable;
        ok = port->SetState(transfer) != 0;
        state = kDownloadMode;
        break;
    }
    case kDownloadMode: {
        SetProgress(progress, 0);
        int length = static_cast<int>(std::char_traits<char>::length(command));
        if (port->Write(command, length) == length) {
            unitsAcked = 0;
            SetProgress(progress, 1);
            ok = firmwareSender->StartTransfer();
            SetProgress(progress, 2);
        }
        state = kBlock;
        break;
    }
    case kBlock:
        ok = firmwareSender->SendBlock(unitsAcked);
        SetProgress(progress, unitsAcked + 2);
        if (static_cast<unsigned>(unitsAcked) >= imageUnits || firmwareSender->GaveUp())
            state = kEnd;
        break;
    case kEnd:
        ok = firmwareSender->EndTransfer();
        if (ok)
            SetProgress(progress, unitsAcked + 3);
        state = kRestore;
        break;
    case kRestore:
        RestoreAfterDownload(progress);
        state = kPrepare;
        return true;
    default:
        return false;
    }
    if (!ok) {
        // A failed download leaves the link as a finished one does, ready for the next command.
        RestoreAfterDownload(progress);
        state = kPrepare;
    }
    return ok;
}

bool RouterLink::RestoreAfterDownload(ProgressControl* progress)
{
    port->SetTimeouts(kMaxDword, kNormalReadTotalMs);
    bool restored = port->SetState(portSettings) != 0;
    if (progress != nullptr)
        progress->EnableWindow(false);
    return restored;
}
