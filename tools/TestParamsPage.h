#pragma once

#include "app/WizardPage.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// The number a test call dials and the two optional dial prefixes. Part of both configuration
// flows (`fromTools` 0) and of the tools page (`fromTools` 1).
class TestParamsPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kTestParamsPage;
    // The comma is the dialling pause.
    static constexpr const char* kOutsideLinePrefix = "9,";
    static constexpr const char* kCallWaitingPrefix = "*70,";

    TestParamsPage(int fromTools, RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;
    // A number to dial.
    bool CanGoNext() const override { return !GetDlgItemText(ControlId::kTestNumber).empty(); }

private:
    void OnPrefixClicked(int boxId, int prefixId);
    void OnNext();

    int fromTools;
    RouterDevice* device; // not owned: the search page's
};
