#include "app/PageFactory.h"

WizardPage* CreateSearchPage(WizardPage* owner)
{
    return nullptr;
}
