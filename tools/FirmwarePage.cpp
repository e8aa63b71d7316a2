#include "tools/FirmwarePage.h"

#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/LastError.h"
#include "platform/os/RegularFile.h"
#include "platform/window/FileDialog.h"

namespace {
constexpr const char* kFilter = "Firmware (*.cv7;*.bin)|*.cv7;*.bin|All Files (*.*)|*.*||";
constexpr const char* kExtension = "cv7"; // the dialog adds the dot
}

FirmwarePage::FirmwarePage(RouterDevice* device, WizardPage* owner) : WizardPage(kTemplateId, owner), device(device)
{
    MapTimer([this](int timerId) { steps.OnTimer(timerId); });
    MapClicked(kPreviousId, [this](int) { Leave(kPagePrevious); });
    MapDestroy([this] {
        // The popup's Cancel must never reach the page or the device once the page is gone.
        rebootPopup.Close();
        // The wizard closed during a transfer ends it as Cancel does, so that the router leaves
        // its download mode at once. The frame closes the newest page first: the device is
        // still there. Nothing is left to do after Leave.
        this->device->AbortDownload(subState, nullptr);
    });
}

bool FirmwarePage::OnInitDialog()
{
    ApplyTitleFont();
    EnableLabels(ControlId::kFirmwareStep1Number, ControlId::kFirmwareStep1Text);
    progress.Create(*this, ControlId::kFirmwareProgress);
    step = kAccessFile;
    steps.Start(StepTimer::kNextTickMs);
    ShowBusy();
    return true;
}

bool FirmwarePage::RunStep()
{
    switch (step) {
    case kAccessFile:
        if (!OpenImage())
            return false;
        EnableLabels(ControlId::kFirmwareStep2Number, ControlId::kFirmwareStep2Text);
        step = kVerify;
        return true;
    case kVerify:
        if (!device->CheckFirmwareImage(imageFile.get())) {
            Fail("Firmware file %s is not valid.");
            return false;
        }
        EnableLabels(ControlId::kFirmwareStep3Number, ControlId::kFirmwareStep3Text);
        subState = 0;
        step = kDownload;
        return true;
    case kDownload: {
        // On a fast line a block takes less than a tick: pieces of the transfer follow one
        // another for a slice, short enough for the window to answer at once.
        const int64_t sliceEnd = TheClock().NowMs() + kDownloadSliceMs;
        do {
            // A failure of this piece of the transfer is told with its own error, not an older one.
            SetLastError(0);
            if (!device->DownloadFirmware(subState, imageFile.get(), Progress())) {
                Fail("Download of firmware file %s failed.");
                return false;
            }
        } while (subState != 0 && TheClock().NowMs() < sliceEnd);
        if (subState == 0)
            step = kDownloaded;
        return true;
    }
    case kDownloaded:
        EnableLabels(ControlId::kFirmwareStep4Number, ControlId::kFirmwareStep4Text);
        step = kStartRebootWait;
        return true;
    case kStartRebootWait:
        rebootPopup.Open(*device);
        subState = 0;
        step = kRebootWait;
        return true;
    case kRebootWait: {
        bool polling = device->PollReboot(subState, rebootPopup.PollLimit());
        if (!polling && rebootPopup.PollLimit() == kPollLimitWithoutPopup) {
            // Without the popup (so without its Cancel) the wait ends only by running out; say so
            // rather than go on in silence. The last read's time-out adds nothing to that.
            SetLastError(0);
            reporter.Format("The Corvane did not answer after the download.");
            reporter.ShowLastError(theFrame);
            if (!IsWindow())
                return false;
        }
        if (!polling || subState == 0)
            step = kDone;
        return true;
    }
    case kDone:
        ShowDone();
        return false;
    default:
        return false;
    }
}

bool FirmwarePage::OpenImage()
{
    FileDialog dialog(true, kExtension, "",
        FileDialogFlag::kFileMustExist | FileDialogFlag::kPathMustExist, kFilter, this);
    int answer = dialog.DoModal();
    if (answer == kIdCancel) {
        Leave(kPagePrevious);
        return false;
    }
    if (answer != kIdOk) {
        reporter.Format("Unable to open firmware file.");
        reporter.ShowLastError(theFrame);
        Leave(kPagePrevious);
        return false;
    }
    ShowBusy();
    imagePath = dialog.GetPathName();
    // Only a regular file: opening a FIFO would wait for a writer and freeze the window, and
    // a folder would pass for an image until the transfer.
    imageFile.reset(RegularFile::OpenStream(imagePath));
    if (!imageFile) {
        int error = GetLastError();
        reporter.Format("Error opening firmware file %s.", imagePath.c_str());
        reporter.ShowError(theFrame, error);
        Leave(kPagePrevious);
        return false;
    }
    return true;
}

void FirmwarePage::ShowDone()
{
    rebootPopup.Close();
    EnableLabels(ControlId::kFirmwareDone, ControlId::kFirmwareDone);
    step = kFinished;
    UpdateNextButton();
    GotoDlgCtrl(GetButton(kFinishId));
    ShowIdle();
}

// The transfer is over and the machine stopped: nothing is left for Leave to end.
void FirmwarePage::OnOK()
{
    EndWithCompletion(TemplateId::kDownloadCompleted);
}

void FirmwarePage::OnCancel()
{
    Leave(kPageCancelled);
}

void FirmwarePage::Leave(int code)
{
    steps.Stop();
    // A transfer left between two blocks would leave the router in its download mode and the
    // port without flow control and with a long read time-out.
    if (step == kDownload)
        device->AbortDownload(subState, Progress());
    EndPage(code);
}

void FirmwarePage::Fail(const char* message)
{
    reporter.Format(message, imagePath.c_str());
    reporter.ShowLastError(theFrame);
    Leave(kPagePrevious);
}
