#include "registration/RegUserPage.h"

#include "registration/RegCompanyPage.h"

namespace {
constexpr RegChainPage::FieldControl kFields[] = {
    {1000, 1}, // Last Name
    {1001, 2}, // First Name
    {1003, 3}, // Middle Initial
    {1004, 4}, // Phone Number
    {1014, 5}, // Title
    {1015, 6}, // Department
};
}

RegUserPage::RegUserPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields)
{
}

WizardPage* RegUserPage::MakeNextPage()
{
    return new RegCompanyPage(device, completionTemplateId, this);
}
