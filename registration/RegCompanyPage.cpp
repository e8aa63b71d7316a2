/*
 * Ties the company page's controls to their record rows through static tables; RegChainPage does
 * the loading and storing, and the supplier page follows.
 */
#include "registration/RegCompanyPage.h"

#include "registration/RegSupplierPage.h"

namespace {
// The base keeps only a span of this table and a pointer to the list below, so both must outlive
// the page.
constexpr RegChainPage::FieldControl kFields[] = {
    {ControlId::kRegCompanyName, 7},
    {ControlId::kRegAddress1, 8},
    {ControlId::kRegAddress2, 9},
    {ControlId::kRegCity, 10},
    {ControlId::kRegState, 11},
    {ControlId::kRegZip, 12},
    {ControlId::kRegCountry, 13},
};
constexpr RegChainPage::ListControl kSizeList = {ControlId::kRegCompanySize, 14, RegCompanyPage::kSizeItems};
} // namespace

RegCompanyPage::RegCompanyPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields, &kSizeList)
{
}

std::unique_ptr<WizardPage> RegCompanyPage::MakeNextPage()
{
    return std::make_unique<RegSupplierPage>(device, completionTemplateId, this);
}
