#pragma once

#include "registration/RegChainPage.h"

// The user's name, phone and position (record rows 1 to 6).
class RegUserPage : public RegChainPage {
public:
    static constexpr int kTemplateId = TemplateId::kRegUserPage;

    RegUserPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    std::unique_ptr<WizardPage> MakeNextPage() override;
};
