#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/PageProgressBar.h"
#include "app/StepTimer.h"
#include "app/WaitPopupSlot.h"
#include "app/WizardPage.h"
#include "link/LinkOptions.h"
#include "model/RouterOpening.h"

#include <memory>

class RouterDevice;

// The router search: the router's opening (RouterOpening: finds the router, waits for the ISDN
// line, reads the whole configuration), one piece of router work per timer tick, with the
// waiting popup while the line is down. It owns the wizard's router device; every later page
// borrows it.
class SearchPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kSearchPage;
    static constexpr int kTimerId = 3;
    static constexpr int kFirstTickMs = 1000;
    static constexpr unsigned kPollLimitWithoutPopup = 30;

    // The search looks for the router as `link` says (the ports, quick replies).
    SearchPage(WizardPage* owner, LinkOptions link);
    ~SearchPage() override;

    void OnPageReturn(int code) override { ReturnAsSelectionPage(code); }

    // The device of this run; null once the page's window is gone.
    RouterDevice* Device() const { return device.get(); }

protected:
    bool OnInitDialog() override;
    // Once the configuration has been read.
    bool CanGoNext() const override { return step == kDone; }

private:
    // Runs the current step; false when the step ended the machine or the page.
    bool RunStep();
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
    ErrorReporter reporter;
    PageProgressBar progress;
    Step step = kShowSearching;
    // Every step but the wait for the line shows the hourglass; the wait keeps the window usable.
    StepTimer steps {*this, kTimerId, [this] { return RunStep() ? StepTimer::kNextTickMs : StepTimer::kStop; },
        {.keepsCursor = [this] { return step == kWaitForLine; }}};
    std::unique_ptr<RouterDevice> device;
    std::unique_ptr<RouterOpening> opening; // of `device`
    WaitPopupSlot waitingPopup {TemplateId::kWaitingForLine, kPollLimitWithoutPopup};
};
