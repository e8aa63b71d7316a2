#pragma once

#include "registration/RegChainPage.h"

// The offer to register at the end of a configuration run: Next leads into the registration
// chain, "Register Later" ends the run with its completion box at once.
class RegIntroPage : public RegChainPage {
public:
    static constexpr int kTemplateId = 206;
    static constexpr int kRegisterLaterId = 1111;

    RegIntroPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    WizardPage* MakeNextPage() override;
};
