#pragma once

#include "app/PageProgressBar.h"
#include "app/StepTimer.h"
#include "app/WaitPopupSlot.h"
#include "app/WizardPage.h"
#include "platform/window/ErrorReporter.h"

#include <cstdio>
#include <memory>
#include <string>

class RouterDevice;

// The firmware download: asks for the image file, has the device check it, sends it to the
// router with a progress bar, as many pieces of the transfer per timer tick as fit in a slice,
// and waits for the router to come back (with the "Waiting for Reboot" popup). Finish then shows
// "Download Completed".
// Every failure and Cancel in the file dialog return to the owner with kPagePrevious. Cancel or
// Previous during the transfer cancel it and wait for the router's restart before leaving.
class FirmwarePage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kFirmwarePage;
    static constexpr int kTimerId = 1;
    // How long a tick goes on sending blocks before the loop gets its turn: short enough for the
    // window to answer at once, long enough for the turns to cost a fast line next to nothing.
    static constexpr int64_t kDownloadSliceMs = 20;
    static constexpr unsigned kPollLimitWithoutPopup = 100;

    FirmwarePage(RouterDevice* device, WizardPage* owner);

protected:
    bool OnInitDialog() override;
    // Finish.
    void OnOK() override;
    void OnCancel() override;
    // Once the router is back.
    bool CanGoNext() const override { return step == kFinished; }

private:
    enum Step {
        kNotStarted = 0,
        kAccessFile,
        kVerify,
        kDownload,
        kDownloaded,
        kStartRebootWait,
        kRebootWait,
        kDone,
        kFinished,
    };

    // Runs the current step; false when the machine has stopped or the page has left.
    bool RunStep();
    bool OpenImage();
    void ShowDone();
    // Leaves for the owner with `code`; a transfer under way is cancelled in order first.
    void Leave(int code);
    // Leaves after a failure told by `message` (one %s, the image's path) with the last error.
    void Fail(const char* message);
    ProgressSink* Progress() { return progress.Sink(); }

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, FileCloser> imageFile;
    std::string imagePath;
    ErrorReporter reporter;
    PageProgressBar progress;
    int leaveCode = 0; // once the reboot wait after a cancelled transfer is over; 0 for none
    Step step = kNotStarted;
    // Every tick does one step; the timer id is not looked at. The next tick is armed before
    // each step, so that a piece of a transfer longer than the period goes on at once. The
    // reboot wait keeps the window usable; every other step shows the hourglass.
    StepTimer steps {*this, kTimerId, [this] { return RunStep() ? StepTimer::kNextTickMs : StepTimer::kStop; },
        {.arming = StepTimer::Arming::BeforeStep,
            .checksTimerId = false,
            .keepsCursor = [this] { return step == kRebootWait; }}};
    RouterDevice* device; // not owned: the search page's
    WaitPopupSlot rebootPopup {TemplateId::kWaitingForReboot, kPollLimitWithoutPopup};
};
