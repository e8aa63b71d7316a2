/*
 * Leaves the work on the prefixes to DialPrefixes, which proposes, checks and stores them through
 * the page it is handed. StoreFields writes to theWizardState, the same state from which
 * RegSendPage, the next page, takes the prefixes of its call.
 */
#include "registration/RegDialOptionsPage.h"

#include "registration/RegSendPage.h"
#include "setup/WizardState.h"
#include "tools/DialPrefixes.h"

RegDialOptionsPage::RegDialOptionsPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner)
{
    // Each handler holds its own copy of its prefix, so a click follows just the box it belongs
    // to.
    for (const DialPrefixes::Prefix& prefix : DialPrefixes::kPrefixes)
        MapClicked(prefix.checkId, [this, prefix](int) { DialPrefixes::FollowCheck(*this, prefix); });
}

bool RegDialOptionsPage::OnInitDialog()
{
    DialPrefixes::Propose(*this);
    return RegChainPage::OnInitDialog();
}

// Told here, where the field is, rather than as a failed step of the call pages later.
bool RegDialOptionsPage::CheckFields()
{
    return DialPrefixes::CheckDialable(*this);
}

void RegDialOptionsPage::StoreFields()
{
    DialPrefixes::Store(*this, *theWizardState);
}

std::unique_ptr<WizardPage> RegDialOptionsPage::MakeNextPage()
{
    return std::make_unique<RegSendPage>(device, completionTemplateId, this);
}
