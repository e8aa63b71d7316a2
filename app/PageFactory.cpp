#include "app/PageFactory.h"

#include "setup/SearchPage.h"

WizardPage* CreateSearchPage(WizardPage* owner)
{
    return new SearchPage(owner);
}
