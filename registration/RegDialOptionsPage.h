#pragma once

#include "registration/RegChainPage.h"

// The dial prefixes of the registration call (and of later test calls): each check box enables
// its prefix. The page always starts with both off and the usual prefixes proposed.
class RegDialOptionsPage : public RegChainPage {
public:
    static constexpr int kTemplateId = 239;
    static constexpr int kOutsideLineCheckId = 1099;
    static constexpr int kOutsideLineEditId = 1100;
    static constexpr int kCallWaitingCheckId = 1101;
    static constexpr int kCallWaitingEditId = 1102;

    RegDialOptionsPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    bool OnInitDialog() override;
    void StoreFields() override;
    WizardPage* MakeNextPage() override;

private:
    void OnCheck(int checkId, int editId);
    std::string CheckedText(int checkId, int editId) const;
};
