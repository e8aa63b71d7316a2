#pragma once

#include "registration/RegChainPage.h"

// The company's name, address and size (record rows 7 to 14).
class RegCompanyPage : public RegChainPage {
public:
    static constexpr int kTemplateId = TemplateId::kRegCompanyPage;
    static constexpr const char* kSizeItems[] = {"1-100", "101-1000", "1001-4000", "4000+"};

    RegCompanyPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    std::unique_ptr<WizardPage> MakeNextPage() override;
};
