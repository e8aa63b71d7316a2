#include "registration/RegCompanyPage.h"

#include "registration/RegSupplierPage.h"

namespace {
constexpr RegChainPage::FieldControl kFields[] = {
    {1007, 7},  // Name
    {1008, 8},  // Address1
    {1009, 9},  // Address2
    {1010, 10}, // City
    {1011, 11}, // State
    {1012, 12}, // Zip
    {1013, 13}, // Country
};
constexpr RegChainPage::ListControl kSizeList = {RegCompanyPage::kSizeListId, 14, RegCompanyPage::kSizeItems};
}

RegCompanyPage::RegCompanyPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields, &kSizeList)
{
}

WizardPage* RegCompanyPage::MakeNextPage()
{
    return new RegSupplierPage(device, completionTemplateId, this);
}
