#pragma once

#include "registration/RegChainPage.h"

// The dial prefixes of the registration call (and of later test calls): each check box enables
// its prefix. The page always starts with both off and the usual prefixes proposed.
class RegDialOptionsPage : public RegChainPage {
public:
    static constexpr int kTemplateId = TemplateId::kRegDialOptionsPage;

    RegDialOptionsPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    bool OnInitDialog() override;
    bool CheckFields() override;
    void StoreFields() override;
    std::unique_ptr<WizardPage> MakeNextPage() override;
};
