/*
 * On Next, asks the router to save its configuration and then opens the registration page whether
 * or not that worked, provided this page's window still exists.
 */
#include "setup/SaveNvramPage.h"

#include "app/BusyScope.h"
#include "app/WizardFrame.h"
#include "model/ConfigurationWrites.h"
#include "platform/window/WaitCursor.h"
#include "registration/RegIntroPage.h"
#include "setup/WizardState.h"

SaveNvramPage::SaveNvramPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool SaveNvramPage::OnInitDialog()
{
    ApplyTitleFont();
    ShowIdle();
    return true;
}

// A failed save is reported, and the flow goes on: the router still runs with the new values.
void SaveNvramPage::OnNext()
{
    {
        // The inner block ends the busy scope before the next page opens; a failure is still
        // reported inside it.
        BusyScope busy;
        ConfigurationWrites writes(*device);
        if (!writes.SaveToNvram()) {
            reporter.Format("%s", writes.Failure().c_str());
            reporter.ShowLastError(theFrame);
        }
    }
    if (!IsWindow())
        return;
    WaitCursor waitCursor;
    // The mode flag in the wizard state picks the completion box passed on to registration.
    int completionId = theWizardState->automaticMode ? TemplateId::kAutomaticCompleted : TemplateId::kManualCompleted;
    OpenPage<RegIntroPage>(device, completionId);
}
