/*
 * Runs the stored maker, testing it first because calling an empty std::function throws.
 */
#include "app/PageFactory.h"

#include "app/WizardPage.h"

std::unique_ptr<WizardPage> PageFactory::CreateFirstPage(WizardPage* owner) const
{
    return firstPage ? firstPage(owner) : nullptr;
}
