#include "registration/RegIntroPage.h"

#include "registration/RegUserPage.h"

RegIntroPage::RegIntroPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner)
{
    MapClicked(kRegisterLaterId, [this](int) { EndWithCompletion(); });
}

WizardPage* RegIntroPage::MakeNextPage()
{
    return new RegUserPage(device, completionTemplateId, this);
}
