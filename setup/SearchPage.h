#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/ProgressBarSink.h"
#include "app/WaitPopup.h"
#include "app/WizardPage.h"
#include "link/LinkOptions.h"
#include "platform/window/ProgressControl.h"
#include "platform/window/WeakWindowRef.h"

#include <memory>

class RouterDevice;

// The router search: finds the router, waits for the ISDN line (with the waiting popup while it
// is down) and reads the whole configuration, one piece of router work per timer tick. It owns
// the wizard's router device; every later page borrows it.
class SearchPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kSearchPage;
    static constexpr int kTimerId = 3;
    static constexpr int kFirstTickMs = 1000;
    static constexpr unsigned kPollsBeforePopup = 2; // the poll limit of the first line check
    static constexpr unsigned kPollLimitWithoutPopup = 30;
    static constexpr unsigned kNoPollLimit = 0xFFFFFFFFu;

    // The search looks for the router as `link` says (the ports, quick replies).
    SearchPage(WizardPage* owner, LinkOptions link);
    ~SearchPage() override;

    void OnPageReturn(int code) override { ReturnAsSelectionPage(code); }

    // The device of this run; null once the page's window is gone.
    RouterDevice* Device() const { return device.get(); }

protected:
    bool OnInitDialog() override;

private:
    void OnTimer(int timerId);
    // Runs the current step; false when the step ended the machine or the page.
    bool RunStep();
    void OpenWaitingPopup();
    void CloseWaitingPopup();
    void OnNext();
    void OnWindowGone();

    // The search, one step a timer tick.
    enum Step {
        kShowSearching = 1, // lights the step-2 labels before the search holds the page
        kFindRouter,
        kCheckLine,
        kOpenWaitingPopup,  // only while the line is down
        kWaitForLine,
        kCloseWaitingPopup,
        kReadConfiguration,
        kDone,
    };

    LinkOptions link;
    bool progressReady = false;
    ErrorReporter reporter;
    ProgressControl progress {ControlKind::ProgressBar, ControlFlag::kBorder};
    ProgressBarSink progressSink {progress};
    unsigned pollState = 0;
    unsigned pollLimit = 0;
    Step step = kShowSearching;
    std::unique_ptr<RouterDevice> device;
    // The popup belongs to the frame and deletes itself; this only finds it while it is open.
    WeakWindowRef<WaitPopup> waitingPopup;
};
