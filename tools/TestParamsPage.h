#pragma once

#include "app/WizardPage.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// The number a test call dials and the two optional dial prefixes. Part of both configuration
// flows (`fromTools` 0) and of the tools page (`fromTools` 1).
class TestParamsPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kTestParamsPage;

    TestParamsPage(int fromTools, RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;

private:
    void OnNext();

    int fromTools;
    RouterDevice* device; // not owned: the search page's
};
