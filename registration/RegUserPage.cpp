/*
 * A page driven by its table: RegChainPage receives the pairs of control and record row, and the
 * page adds just its successor, RegCompanyPage.
 */
#include "registration/RegUserPage.h"

#include "resources/RegistrationKeyTable.h"
#include "registration/RegCompanyPage.h"

namespace {
// The row picks the profile key: kRegTitle goes with row 5, which is "Title" in section "User". A
// wrong row would file the text under another key.
constexpr RegChainPage::FieldControl kFields[] = {
    {ControlId::kRegLastName, RegistrationRow::kLastName},
    {ControlId::kRegFirstName, RegistrationRow::kFirstName},
    {ControlId::kRegMiddleInitial, RegistrationRow::kMiddleInitial},
    {ControlId::kRegPhoneNumber, RegistrationRow::kPhoneNumber},
    {ControlId::kRegTitle, RegistrationRow::kTitle},
    {ControlId::kRegDepartment, RegistrationRow::kDepartment},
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
