#include "registration/RegSupplierPage.h"

#include "registration/RegDialOptionsPage.h"
#include "registration/RegSendPage.h"
#include "setup/OptionsPage.h"

namespace {
constexpr RegChainPage::FieldControl kFields[] = {
    {1016, 15}, // Supplier Name
    {1017, 16}, // Supplier State
    {1018, 17}, // Supplier Country
    {1060, 18}, // Purchase Month
    {1061, 19}, // Purchase Year
};
constexpr RegChainPage::ListControl kPlansList = {RegSupplierPage::kPlansListId, 20, RegSupplierPage::kPlansItems};
}

RegSupplierPage::RegSupplierPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields, &kPlansList)
{
}

WizardPage* RegSupplierPage::MakeNextPage()
{
    if (theOptionsPage->callConnected)
        return new RegSendPage(device, completionTemplateId, this);
    return new RegDialOptionsPage(device, completionTemplateId, this);
}
