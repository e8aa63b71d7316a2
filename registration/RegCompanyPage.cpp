/*
 * Supplies the tables that bind the company page's controls to record rows, and names the supplier
 * page as its successor; the base class does the loading, storing and moving on.
 */
#include "registration/RegCompanyPage.h"

#include "resources/RegistrationKeyTable.h"
#include "registration/RegSupplierPage.h"

namespace {
constexpr RegChainPage::FieldControl kFields[] = {
    {ControlId::kRegCompanyName, RegistrationRow::kCompanyName},
    {ControlId::kRegAddress1, RegistrationRow::kAddress1},
    {ControlId::kRegAddress2, RegistrationRow::kAddress2},
    {ControlId::kRegCity, RegistrationRow::kCity},
    {ControlId::kRegState, RegistrationRow::kState},
    {ControlId::kRegZip, RegistrationRow::kZip},
    {ControlId::kRegCountry, RegistrationRow::kCountry},
};
// Must stay static: the base class keeps its address for the life of the page.
constexpr RegChainPage::ListControl kSizeList = {ControlId::kRegCompanySize, RegistrationRow::kCompanySize, RegCompanyPage::kSizeItems};
} // namespace

RegCompanyPage::RegCompanyPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields, &kSizeList)
{
}

std::unique_ptr<WizardPage> RegCompanyPage::MakeNextPage()
{
    // Passing `this` makes the current page the owner of the next.
    return std::make_unique<RegSupplierPage>(device, completionTemplateId, this);
}
