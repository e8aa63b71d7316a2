#include "registration/RegSupplierPage.h"

#include "registration/RegDialOptionsPage.h"
#include "registration/RegSendPage.h"
#include "setup/WizardState.h"

namespace {
constexpr RegChainPage::FieldControl kFields[] = {
    {ControlId::kRegSupplierName, 15},
    {ControlId::kRegSupplierState, 16},
    {ControlId::kRegSupplierCountry, 17},
    {ControlId::kRegPurchaseMonth, 18},
    {ControlId::kRegPurchaseYear, 19},
};
constexpr RegChainPage::ListControl kPlansList = {ControlId::kRegUnitsPlanned, 20, RegSupplierPage::kPlansItems};
} // namespace

RegSupplierPage::RegSupplierPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields, &kPlansList)
{
}

std::unique_ptr<WizardPage> RegSupplierPage::MakeNextPage()
{
    if (theWizardState->callConnected)
        return std::make_unique<RegSendPage>(device, completionTemplateId, this);
    return std::make_unique<RegDialOptionsPage>(device, completionTemplateId, this);
}
