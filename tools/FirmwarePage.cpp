#include "tools/FirmwarePage.h"

#include "app/WizardFrame.h"
#include "model/JobTexts.h"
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
        this->device->AbortDownload(nullptr);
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
            Fail(JobTexts::kImageInvalid);
            return false;
        }
        EnableLabels(ControlId::kFirmwareStep3Number, ControlId::kFirmwareStep3Text);
        device->BeginDownload(imageFile.get(), Progress());
        step = kDownload;
        return true;
    case kDownload: {
        // On a fast line a block takes less than a tick: pieces of the transfer follow one
        // another for a slice, short enough for the window to answer at once.
        const int64_t sliceEnd = TheClock().NowMs() + kDownloadSliceMs;
        JobOutcome piece;
        do {
            // A failure of this piece of the transfer is told with its own error, not an older one.
            SetLastError(0);
            piece = device->DownloadFirmware();
            if (piece.IsFailed()) {
                Fail(JobTexts::kDownloadFailed);
                return false;
            }
        } while (piece.IsRunning() && TheClock().NowMs() < sliceEnd);
        if (piece.IsDone())
            step = kDownloaded;
        return true;
    }
    case kDownloaded:
        EnableLabels(ControlId::kFirmwareStep4Number, ControlId::kFirmwareStep4Text);
        step = kStartRebootWait;
        return true;
    case kStartRebootWait:
        rebootPopup.Open(*device);
        device->BeginRebootWait();
        step = kRebootWait;
        return true;
    case kRebootWait: {
        JobOutcome poll = device->PollReboot(rebootPopup.PollLimit());
        bool polling = !poll.IsFailed();
        if (!polling && rebootPopup.PollLimit() == kPollLimitWithoutPopup) {
            // Without the popup (so without its Cancel) the wait ends only by running out; say so
            // rather than go on in silence. The last read's time-out adds nothing to that.
            SetLastError(0);
            reporter.Format("%s", JobTexts::kNoAnswerAfterDownload);
            reporter.ShowLastError(theFrame);
            if (!IsWindow())
                return false;
        }
        if (!poll.IsRunning())
            step = kDone;
        return true;
    }
    case kDone:
        if (leaveCode != 0) {
            rebootPopup.Close();
            Leave(leaveCode);
            return false;
        }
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
        reporter.Format(JobTexts::kImageNotOpened, imagePath.c_str());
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
    // A transfer left between two blocks would leave the router in its download mode and the
    // port without flow control and with a long read time-out.
    if (step == kDownload && device->DownloadUnderway()) {
        device->AbortDownload(Progress());
        // The cancelled router restarts, and the next tool would talk into its reboot: the page
        // waits for it as after a download (the popup's Cancel or the page's ends the wait at
        // once), then leaves.
        leaveCode = code;
        step = kDownloaded;
        steps.Start(StepTimer::kNextTickMs);
        return;
    }
    steps.Stop();
    EndPage(code);
}

void FirmwarePage::Fail(const char* message)
{
    reporter.Format(message, imagePath.c_str());
    reporter.ShowLastError(theFrame);
    Leave(kPagePrevious);
}
