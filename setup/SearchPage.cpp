#include "setup/SearchPage.h"

#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "setup/OptionsPage.h"

SearchPage::SearchPage(WizardPage* owner) : WizardPage(kTemplateId, owner)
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
    if (theFrame)
        theFrame->ShowBusy();
    ApplyTitleFont();
    EnableLabels(1042, 1045);
    if (Window* placeholder = GetDlgItem(kProgressId))
        progressReady = progress.Create(placeholder, kProgressId, "", placeholder->GetClientRect());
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
    if (step != 5)
        waitCursor = std::make_unique<WaitCursor>();

    switch (step) {
    case 1:
        EnableLabels(1043, 1046);
        step = 2;
        return true;
    case 2:
        if (!device->ConnectRouter()) {
            EndPage(kPageCancelled);
            return false;
        }
        EnableLabels(1044, 1050);
        step = 3;
        return true;
    case 3: {
        pollState = 0;
        int result = device->PollLineStatus(pollState, 2);
        step = result != 0 && pollState != 0 ? 4 : 6;
        return true;
    }
    case 4:
        OpenWaitingPopup();
        step = 5;
        return true;
    case 5: {
        int result = device->PollLineStatus(pollState, pollLimit);
        if (result == 0 || pollState == 0)
            step = 6;
        return true;
    }
    case 6:
        CloseWaitingPopup();
        EnableLabels(1049, 1047);
        pollState = 0;
        step = 7;
        return true;
    case 7:
        device->ReadNextRegister(pollState, progressReady ? &progressSink : nullptr);
        if (pollState == 0)
            step = 8;
        return true;
    case 8:
        if (Window* done = GetDlgItem(1048))
            done->EnableWindow(true);
        if (ButtonControl* next = GetButton(kNextId)) {
            next->EnableWindow(true);
            next->SetDefaultLook(true);
            GotoDlgCtrl(next);
        }
        if (ButtonControl* exit = GetButton(kExitId))
            exit->SetDefaultLook(false);
        if (theFrame)
            theFrame->ShowIdle();
        return false;
    }
    return false;
}

void SearchPage::OpenWaitingPopup()
{
    pollLimit = kPollLimitWithoutPopup;
    WaitPopupParams params {theFrame, 141, 1, device.get(), RouterDevice::AbortWaitCallback};
    auto* popup = new WaitPopup(params);
    if (popup->Create()) {
        waitingPopup = popup;
        pollLimit = kNoPollLimit;
    } else {
        // A popup without a window never reaches its self-deletion.
        delete popup;
    }
}

void SearchPage::CloseWaitingPopup()
{
    if (WaitPopup* popup = waitingPopup.Get())
        popup->Close();
    waitingPopup = nullptr;
}

void SearchPage::EnableLabels(int numberId, int textId)
{
    for (int id : {numberId, textId})
        if (Window* label = GetDlgItem(id))
            label->EnableWindow(true);
}

void SearchPage::OnNext()
{
    WaitCursor waitCursor;
    auto* options = new OptionsPage(device.get(), this);
    theOptionsPage = options;
    OpenPage(options);
}

// The popup's Cancel must never reach a device that is gone, so the popup closes first.
void SearchPage::OnWindowGone()
{
    CloseWaitingPopup();
    device.reset();
}
