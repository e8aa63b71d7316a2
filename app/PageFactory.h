#pragma once

#include <functional>

class WizardPage;

// Makes the first flow page, the one the welcome page's Start opens (the router search in the
// program). The program sets the maker before the frame starts, so the shell names no page of
// the flows.
class PageFactory {
public:
    using Maker = std::function<WizardPage*(WizardPage* owner)>;

    static void SetFirstPage(Maker maker);
    // The new page (not yet created, owned by itself once created), or null when no maker is set.
    static WizardPage* CreateFirstPage(WizardPage* owner);
};
