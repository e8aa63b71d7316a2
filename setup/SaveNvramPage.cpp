#include "setup/SaveNvramPage.h"

#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "registration/RegIntroPage.h"
#include "setup/OptionsPage.h"

SaveNvramPage::SaveNvramPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool SaveNvramPage::OnInitDialog()
{
    ApplyTitleFont();
    if (theFrame)
        theFrame->ShowIdle();
    return true;
}

// A failed save is reported, and the flow goes on: the router still runs with the new values.
void SaveNvramPage::OnNext()
{
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    if (!device->SaveToNvram(0)) {
        reporter.Format("Failed to completely save current configuration.");
        reporter.ShowLastError(theFrame);
    }
    if (theFrame)
        theFrame->ShowIdle();
    if (!IsWindow())
        return;
    int completionId = theOptionsPage->automaticMode ? kAutomaticCompletionId : kManualCompletionId;
    OpenPage(new RegIntroPage(device, completionId, this));
}
