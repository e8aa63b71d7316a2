#pragma once

#include "app/ProgressBarSink.h"
#include "app/WaitPopup.h"
#include "app/WizardPage.h"
#include "platform/window/ErrorReporter.h"
#include "platform/window/ProgressControl.h"
#include "platform/window/WeakWindowRef.h"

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
    static constexpr int kTickMs = 1;
    // How long a tick goes on sending blocks before the loop gets its turn: short enough for the
    // window to answer at once, long enough for the turns to cost a fast line next to nothing.
    static constexpr int64_t kDownloadSliceMs = 20;
    static constexpr unsigned kPollLimitWithoutPopup = 100;
    static constexpr unsigned kNoPollLimit = 0xFFFFFFFFu;

    FirmwarePage(RouterDevice* device, WizardPage* owner);

protected:
    bool OnInitDialog() override;
    // Finish.
    void OnOK() override;
    void OnCancel() override;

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

    void OnTimer(int timerId);
    // Runs the current step; false when the machine has stopped or the page has left.
    bool RunStep();
    bool OpenImage();
    void OpenRebootPopup();
    void CloseRebootPopup();
    void ShowDone();
    // Leaves for the owner with `code`; a transfer under way is cancelled in order first.
    void Leave(int code);
    // Leaves after a failure told by `message` (one %s, the image's path) with the last error.
    void Fail(const char* message);
    ProgressSink* Progress() { return progressShown ? &progressSink : nullptr; }

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool progressShown = false;
    std::unique_ptr<std::FILE, FileCloser> imageFile;
    std::string imagePath;
    ErrorReporter reporter;
    ProgressControl progress {ControlKind::ProgressBar, ControlFlag::kBorder};
    ProgressBarSink progressSink {progress};
    unsigned pollLimit = 0;
    int leaveCode = 0; // once the reboot wait after a cancelled transfer is over; 0 for none
    Step step = kNotStarted;
    RouterDevice* device; // not owned: the search page's
    // The popup belongs to the frame and deletes itself (also after its own Cancel); this only
    // finds it while it is open.
    WeakWindowRef<WaitPopup> rebootPopup;
};
