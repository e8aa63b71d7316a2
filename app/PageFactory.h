#pragma once

class WizardPage;

// The router search page, the first page after the welcome page, opened by its Start button.
// Returns the new page (not yet created, owned by itself once created), or null when there is
// none.
WizardPage* CreateSearchPage(WizardPage* owner);
