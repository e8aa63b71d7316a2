#pragma once

#include <functional>
#include <memory>

class WizardPage;

// Makes the first flow page, the one the welcome page's Start opens (the router search in the
// program). The program hands it to the frame at start, so the shell names no page of the flows.
class PageFactory {
public:
    using Maker = std::function<std::unique_ptr<WizardPage>(WizardPage* owner)>;

    PageFactory() = default;
    explicit PageFactory(Maker firstPage) : firstPage(std::move(firstPage)) {}

    // The new page (not yet created), or null when there is no first page.
    std::unique_ptr<WizardPage> CreateFirstPage(WizardPage* owner) const;

private:
    Maker firstPage;
};
