/*
 * Nesting is not counted: when an inner scope ends, idle already shows.
 */
#include "app/BusyScope.h"

#include "app/WizardPage.h"

BusyScope::BusyScope()
{
    WizardPage::ShowBusy();
}

BusyScope::~BusyScope()
{
    WizardPage::ShowIdle();
}
