/*
 * Offers two ways on: Next asks MakeNextPage for RegUserPage, while kRegisterLater goes straight
 * to EndWithCompletion with the template id handed to the constructor.
 */
#include "registration/RegIntroPage.h"

#include "registration/RegUserPage.h"

RegIntroPage::RegIntroPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner)
{
    MapClicked(ControlId::kRegisterLater, [this](int) { EndWithCompletion(this->completionTemplateId); });
}

bool RegIntroPage::OnInitDialog()
{
    // The base class's result is dropped; FocusDefaultButton's is returned instead.
    RegChainPage::OnInitDialog();
    return FocusDefaultButton();
}

std::unique_ptr<WizardPage> RegIntroPage::MakeNextPage()
{
    return std::make_unique<RegUserPage>(device, completionTemplateId, this);
}
