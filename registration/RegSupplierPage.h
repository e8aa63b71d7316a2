#pragma once

#include "registration/RegChainPage.h"

// The supplier and the purchase (record rows 15 to 20). Next skips the dialing options once a
// call of this run has connected: the prefixes chosen then are used again.
class RegSupplierPage : public RegChainPage {
public:
    static constexpr int kTemplateId = TemplateId::kRegSupplierPage;
    static constexpr const char* kPlansItems[] = {"0 - No more planned", "1", "2", "3-5", "6-10", "11+"};

    RegSupplierPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    std::unique_ptr<WizardPage> MakeNextPage() override;
};
