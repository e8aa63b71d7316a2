#include "app/WaitPopup.h"

#include "platform/os/Clock.h"
#include "platform/os/TextFormat.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

WaitPopup::WaitPopup(const WaitPopupParams& params)
    : Dialog(DialogTemplates::Find(params.templateId), params.owner),
      showClock(params.showClock),
      templateId(params.templateId),
      onCancel(params.onCancel),
      owner(params.owner)
{
    DeleteSelfAfterDestroy();
    MapTimer([this](int timerId) { OnTimer(timerId); });
}

int WaitPopup::Create()
{
    return Dialog::Create(DialogTemplates::Find(templateId), owner) ? 1 : 0;
}

void WaitPopup::Close()
{
    if (IsWindow())
        DestroyWindow();
}

std::string WaitPopup::ClockText(int64_t elapsedSeconds)
{
    return FormatText("%02ld:%02ld", long(elapsedSeconds / 60), long(elapsedSeconds % 60));
}

// The focus stays on the popup itself, not on Cancel, so that a stray Enter never presses
// Cancel and abandons the wait.
bool WaitPopup::OnInitDialog()
{
    if (showClock) {
        startMs = TheClock().NowMs();
        SetTimer(kClockTimerId, kClockPeriodMs);
    }
    SetFocus();
    return false;
}

void WaitPopup::OnTimer(int timerId)
{
    if (timerId != kClockTimerId)
        return;
    int64_t elapsed = (TheClock().NowMs() - startMs) / 1000;
    SetDlgItemText(ControlId::kWaitClock, ClockText(elapsed));
}

// Cancel and Escape: the page hears of it once, then the popup goes.
void WaitPopup::OnCancel()
{
    if (cancelled)
        return;
    cancelled = true;
    if (onCancel)
        onCancel();
    Close();
}
