#include "app/WelcomePage.h"

#include "app/PageFactory.h"
#include "platform/window/Desktop.h"

WelcomePage::WelcomePage(WizardPage* owner, PageFactory pages) : WizardPage(kTemplateId, owner), pages(std::move(pages))
{
    MapTimer([this](int timerId) { startTimer.OnTimer(timerId); });
    MapClicked(ControlId::kStart, [this](int) { OnStart(); });
    MapClicked(kExitId, [this](int) { EndPage(kPageExit); });
}

bool WelcomePage::OnInitDialog()
{
    ApplyTitleFont();
    startTimer.Start(StepTimer::kNextTickMs);
    ShowIdle();
    return true;
}

// Start becomes available once the page is up.
int WelcomePage::EnableStart()
{
    if (Window* start = GetDlgItem(ControlId::kStart)) {
        start->EnableWindow(true);
        GotoDlgCtrl(start);
    }
    return StepTimer::kStop;
}

void WelcomePage::OnStart()
{
    OpenPage(pages.CreateFirstPage(this));
}

// The search reports cancelled only when it found no router; the record says why the welcome
// page is back.
void WelcomePage::OnPageReturn(int code)
{
    if (code == kPageCancelled)
        TheDesktop().Remark("search failed: back to the welcome page");
    ReturnAsSelectionPage(code);
}
