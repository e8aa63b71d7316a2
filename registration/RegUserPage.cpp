/*
 * Ties the user page's edit controls to their rows in the registration record and names the
 * company page as its successor.
 */
#include "registration/RegUserPage.h"

#include "registration/RegCompanyPage.h"

namespace {
// Rows count from 1; keep them clear of RegSupplierPage's, which begin at 15.
constexpr RegChainPage::FieldControl kFields[] = {
    {ControlId::kRegLastName, 1},
    {ControlId::kRegFirstName, 2},
    {ControlId::kRegMiddleInitial, 3},
    {ControlId::kRegPhoneNumber, 4},
    {ControlId::kRegTitle, 5},
    {ControlId::kRegDepartment, 6},
};
}

RegUserPage::RegUserPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields)
{
}

std::unique_ptr<WizardPage> RegUserPage::MakeNextPage()
{
    return std::make_unique<RegCompanyPage>(device, completionTemplateId, this);
}
