#include "app/WelcomePage.h"

#include "app/PageFactory.h"
#include "app/WizardFrame.h"

WelcomePage::WelcomePage(WizardPage* owner) : WizardPage(kTemplateId, owner)
{
    MapTimer([this](int timerId) { OnTimer(timerId); });
    MapClicked(kStartId, [this](int) { OnStart(); });
    MapClicked(kExitId, [this](int) { EndPage(kPageExit); });
}

bool WelcomePage::OnInitDialog()
{
    ApplyTitleFont();
    SetTimer(kTimerId, 1);
    if (theFrame)
        theFrame->ShowIdle();
    return true;
}

// Start becomes available once the page is up.
void WelcomePage::OnTimer(int timerId)
{
    KillTimer(kTimerId);
    if (Window* start = GetDlgItem(kStartId)) {
        start->EnableWindow(true);
        GotoDlgCtrl(start);
    }
}

void WelcomePage::OnStart()
{
    OpenPage(PageFactory::CreateFirstPage(this));
}
