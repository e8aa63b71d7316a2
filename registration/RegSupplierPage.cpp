/*
 * Pairs the supplier and purchase controls with their record rows and hands both tables to
 * RegChainPage; the page's own decision is which page follows.
 */
#include "registration/RegSupplierPage.h"

#include "resources/RegistrationKeyTable.h"
#include "registration/RegDialOptionsPage.h"
#include "registration/RegSendPage.h"
#include "setup/WizardState.h"

namespace {
constexpr RegChainPage::FieldControl kFields[] = {
    {ControlId::kRegSupplierName, RegistrationRow::kSupplierName},
    {ControlId::kRegSupplierState, RegistrationRow::kSupplierState},
    {ControlId::kRegSupplierCountry, RegistrationRow::kSupplierCountry},
    {ControlId::kRegPurchaseMonth, RegistrationRow::kPurchaseMonth},
    {ControlId::kRegPurchaseYear, RegistrationRow::kPurchaseYear},
};
// Passed by address, which stays good for the whole run as the table is at namespace scope.
constexpr RegChainPage::ListControl kPlansList = {ControlId::kRegUnitsPlanned, RegistrationRow::kUnitsPlanned, RegSupplierPage::kPlansItems};
} // namespace

RegSupplierPage::RegSupplierPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner, kFields, &kPlansList)
{
}

std::unique_ptr<WizardPage> RegSupplierPage::MakeNextPage()
{
    // RegSendPage sets callConnected when its kWaitConnect step is done. A call that fails before
    // that leaves it as it was, so a first failed dial still leads to the prefixes again.
    if (theWizardState->callConnected)
        return std::make_unique<RegSendPage>(device, completionTemplateId, this);
    return std::make_unique<RegDialOptionsPage>(device, completionTemplateId, this);
}
