#include "setup/SearchPage.h"

#include "app/OpenWindow.h"
#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "setup/OptionsPage.h"

SearchPage::SearchPage(WizardPage* owner, LinkOptions link) : WizardPage(kTemplateId, owner), link(std::move(link))
{
    MapTimer([this](int timerId) { OnTimer(timerId); });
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
    if (Window* placeholder = GetDlgItem(ControlId::kSearchProgress))
        progressReady =
            progress.Create(placeholder, ControlId::kSearchProgress, "", placeholder->GetClientRect());
    SetTimer(kTimerId, kFirstTickMs);
    device = std::make_unique<RouterDevice>(this);
    return true;
}

void SearchPage::OnTimer(int timerId)
{
    if (timerId != kTimerId)
        return;
    KillTimer(kTimerId);
    if (RunStep() && IsWindow())
        SetTimer(kTimerId, 1);
}

bool SearchPage::RunStep()
{
    // Every step but the wait for the line shows the hourglass; the wait keeps the window usable.
    std::unique_ptr<WaitCursor> waitCursor;
    if (step != kWaitForLine)
        waitCursor = std::make_unique<WaitCursor>();

    switch (step) {
    case kShowSearching:
        EnableLabels(ControlId::kSearchStep2Number, ControlId::kSearchStep2Text);
        step = kFindRouter;
        return true;
    case kFindRouter:
        if (!device->ConnectRouter(link)) {
            EndPage(kPageCancelled);
            return false;
        }
        EnableLabels(ControlId::kSearchStep3Number, ControlId::kSearchStep3Text);
        step = kCheckLine;
        return true;
    case kCheckLine: {
        device->BeginLineWait();
        step = device->PollLineStatus(kPollsBeforePopup).IsRunning() ? kOpenWaitingPopup : kCloseWaitingPopup;
        return true;
    }
    case kOpenWaitingPopup:
        OpenWaitingPopup();
        step = kWaitForLine;
        return true;
    case kWaitForLine: {
        if (!device->PollLineStatus(pollLimit).IsRunning())
            step = kCloseWaitingPopup;
        return true;
    }
    case kCloseWaitingPopup:
        CloseWaitingPopup();
        EnableLabels(ControlId::kSearchStep4Number, ControlId::kSearchStep4Text);
        pollState = 0;
        step = kReadConfiguration;
        return true;
    case kReadConfiguration:
        device->ReadNextRegister(pollState, progressReady ? &progressSink : nullptr);
        if (pollState == 0)
            step = kDone;
        return true;
    case kDone:
        if (Window* done = GetDlgItem(ControlId::kSearchDone))
            done->EnableWindow(true);
        if (ButtonControl* next = GetButton(kNextId)) {
            next->EnableWindow(true);
            next->SetDefaultLook(true);
            GotoDlgCtrl(next);
        }
        if (ButtonControl* exit = GetButton(kExitId))
            exit->SetDefaultLook(false);
        ShowIdle();
        return false;
    }
    return false;
}

void SearchPage::OpenWaitingPopup()
{
    RouterDevice* waiting = device.get();
    waitingPopup = OpenWindow(std::make_unique<WaitPopup>(
        WaitPopupParams {theFrame, TemplateId::kWaitingForLine, true, [waiting] { waiting->AbortWait(); }}));
    pollLimit = waitingPopup ? kNoPollLimit : kPollLimitWithoutPopup;
}

void SearchPage::CloseWaitingPopup()
{
    if (WaitPopup* popup = waitingPopup.Get())
        popup->Close();
    waitingPopup = nullptr;
}

void SearchPage::OnNext()
{
    WaitCursor waitCursor;
    OpenPage<OptionsPage>(device.get());
}

// The popup's Cancel must never reach a device that is gone, so the popup closes first.
void SearchPage::OnWindowGone()
{
    CloseWaitingPopup();
    device.reset();
}
