/*
 * Runs the router search as a state machine: a timer tick calls RunStep, which does one piece of
 * work, picks the next step and returns whether the timer goes on. The router work is done by the
 * opening's Tick, and its phase decides whether the waiting popup appears. At the end Next is
 * enabled and lends the device to the options page. Destroying the window takes down popup,
 * opening and device in that order.
 */
#include "setup/SearchPage.h"

#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "setup/OptionsPage.h"

SearchPage::SearchPage(WizardPage* owner, LinkOptions link) : WizardPage(kTemplateId, owner), link(std::move(link))
{
    MapTimer([this](int timerId) { steps.OnTimer(timerId); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
    MapClicked(kExitId, [this](int) { EndPage(kPageExit); });
    MapDestroy([this] { OnWindowGone(); });
}

SearchPage::~SearchPage() = default;

bool SearchPage::OnInitDialog()
{
    ShowBusy();
    ApplyTitleFont();
    EnableLabels(ControlId::kSearchStep1Number, ControlId::kSearchStep1Text);
    progress.Create(*this, ControlId::kSearchProgress);
    // The first step only lights labels, so the opening created below is not needed before the
    // second.
    steps.Start(kFirstTickMs);
    device = std::make_unique<RouterDevice>(this);
    opening = std::make_unique<RouterOpening>(*device, link);
    return true;
}

bool SearchPage::RunStep()
{
    switch (step) {
    case kShowSearching:
        EnableLabels(ControlId::kSearchStep2Number, ControlId::kSearchStep2Text);
        step = kFindRouter;
        return true;
    case kFindRouter:
        // A failure ends the page as cancelled, and false stops the timer.
        if (opening->Tick(waitingPopup.PollLimit(), progress.Sink()).IsFailed()) {
            EndPage(kPageCancelled);
            return false;
        }
        EnableLabels(ControlId::kSearchStep3Number, ControlId::kSearchStep3Text);
        step = kCheckLine;
        return true;
    case kCheckLine:
        opening->Tick(waitingPopup.PollLimit(), progress.Sink());
        // With the line already up, the popup is never opened and the search goes straight on.
        step = opening->CurrentPhase() == RouterOpening::Phase::WaitForLine ? kOpenWaitingPopup : kCloseWaitingPopup;
        return true;
    case kOpenWaitingPopup:
        waitingPopup.Open(*device);
        step = kWaitForLine;
        return true;
    case kWaitForLine:
        opening->Tick(waitingPopup.PollLimit(), progress.Sink());
        // While the phase stays WaitForLine the step is unchanged, so the next tick polls again.
        if (opening->CurrentPhase() != RouterOpening::Phase::WaitForLine)
            step = kCloseWaitingPopup;
        return true;
    case kCloseWaitingPopup:
        waitingPopup.Close();
        EnableLabels(ControlId::kSearchStep4Number, ControlId::kSearchStep4Text);
        step = kReadConfiguration;
        return true;
    case kReadConfiguration:
        if (opening->Tick(waitingPopup.PollLimit(), progress.Sink()).IsDone())
            step = kDone;
        return true;
    case kDone:
        if (Window* done = GetDlgItem(ControlId::kSearchDone))
            done->EnableWindow(true);
        // CanGoNext passes now that step is kDone; Next is enabled before it gets the focus.
        UpdateNextButton();
        GotoDlgCtrl(GetButton(kNextId));
        ShowIdle();
        return false;
    }
    return false;
}

void SearchPage::OnNext()
{
    WaitCursor waitCursor;
    OpenPage<OptionsPage>(device.get());
}

// The popup's Cancel must never reach a device that is gone, so the popup closes first.
void SearchPage::OnWindowGone()
{
    waitingPopup.Close();
    // The opening works on the device, so it goes first.
    opening.reset();
    device.reset();
}
