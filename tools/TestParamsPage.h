#pragma once

#include "app/WizardPage.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// The number a test call dials and the two optional dial prefixes. Part of both configuration
// flows (kFlowTest) and of the tools page (kStandAloneTest).
class TestParamsPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kTestParamsPage;
    // The values of `fromTools`. A stand-alone test ends with the "Test Completed" box and comes
    // back to the tools page; a flow's test goes on to the flow's next page.
    static constexpr int kFlowTest = 0;
    static constexpr int kStandAloneTest = 1;

    TestParamsPage(int fromTools, RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;
    // The call is optional: Next goes on without a number until an edit empties the field.
    bool CanGoNext() const override
    {
        return !numberEdited || !GetDlgItemText(ControlId::kTestNumber).empty();
    }

private:
    void OnNext();

    int fromTools;
    RouterDevice* device; // not owned: the search page's
    bool numberEdited = false;
};
