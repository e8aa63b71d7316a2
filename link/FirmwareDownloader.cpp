#include "link/FirmwareDownloader.h"

#include "link/FirmwareSender.h"
#include "link/ProgressSink.h"
#include "link/RouterLink.h"
#include "link/SerialPort.h"
#include "platform/serial/SerialDevice.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

enum DownloadState { kPrepare = 0, kTransferSettings, kDownloadMode, kBlock, kEnd, kRestore };

// The full path of an open file, as the system knows it now.
std::string FullPathOf(std::FILE* file)
{
    if (file == nullptr)
        return {};
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fileno(file)), error);
    return error ? std::string() : path.string();
}

void SetProgress(ProgressSink* progress, int position)
{
    if (progress != nullptr)
        progress->SetPos(position);
}

} // namespace

FirmwareDownloader::FirmwareDownloader(RouterLink& link) : link(link), sender(std::make_unique<FirmwareSender>(link.Messages())) {}

FirmwareDownloader::~FirmwareDownloader() = default;

bool FirmwareDownloader::Step(int& state, const char* command, std::FILE* image, ProgressSink* progress)
{
    SerialPort& port = link.Port();
    bool ok = false;
    switch (state) {
    case kPrepare: {
        if (!sender->Init(image, FullPathOf(image), &port))
            break;
        imageUnits = static_cast<unsigned>((sender->ImageSize() + 127) / 128);
        if (progress != nullptr) {
            // The bar's range is a 16-bit value.
            progress->SetRange(0, static_cast<uint16_t>(imageUnits + 3));
            progress->SetStep(1);
            progress->SetPos(0);
            progress->Enable(true);
        }
        state = kTransferSettings;
        return true;
    }
    case kTransferSettings: {
        // The transfer is binary: no software flow control in either direction, and the
        // receiver's pauses must not stop our output.
        LineSettings transfer = link.PortSettings();
        transfer.outxCtsFlow = false;
        transfer.outX = false;
        transfer.inX = false;
        transfer.txContinueOnXoff = true;
        transfer.rtsControl = RtsControl::Enable;
        ok = port.SetState(transfer) != 0;
        state = kDownloadMode;
        break;
    }
    case kDownloadMode: {
        SetProgress(progress, 0);
        int length = static_cast<int>(std::char_traits<char>::length(command));
        if (port.Write(command, length) == length) {
            unitsAcked = 0;
            SetProgress(progress, 1);
            ok = sender->StartTransfer();
            SetProgress(progress, 2);
        }
        state = kBlock;
        break;
    }
    case kBlock:
        ok = sender->SendBlock(unitsAcked);
        SetProgress(progress, unitsAcked + 2);
        if (static_cast<unsigned>(unitsAcked) >= imageUnits || sender->GaveUp())
            state = kEnd;
        break;
    case kEnd:
        ok = sender->EndTransfer();
        if (ok)
            SetProgress(progress, unitsAcked + 3);
        state = kRestore;
        break;
    case kRestore:
        Restore(progress);
        state = kPrepare;
        return true;
    default:
        return false;
    }
    if (!ok) {
        // A failed download leaves the link as a finished one does, ready for the next command.
        Restore(progress);
        state = kPrepare;
    }
    return ok;
}

bool FirmwareDownloader::Abort(int& state, ProgressSink* progress)
{
    if (state == kPrepare)
        return true;
    // From the blocks on, the router is in its download mode and waits for more.
    if (state == kBlock || state == kEnd)
        sender->Cancel();
    state = kPrepare;
    return Restore(progress);
}

bool FirmwareDownloader::Restore(ProgressSink* progress)
{
    link.RestoreNormalTimeouts();
    bool restored = link.Port().SetState(link.PortSettings()) != 0;
    if (progress != nullptr)
        progress->Enable(false);
    return restored;
}
