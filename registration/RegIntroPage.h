#pragma once

#include "registration/RegChainPage.h"

// The offer to register at the end of a configuration run: Next leads into the registration
// chain, "Register Later" ends the run with its completion box at once.
class RegIntroPage : public RegChainPage {
public:
    static constexpr int kTemplateId = TemplateId::kRegIntroPage;

    RegIntroPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    bool OnInitDialog() override;
    std::unique_ptr<WizardPage> MakeNextPage() override;
};
