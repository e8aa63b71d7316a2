#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WizardPage.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// Both flows, after the test call: makes the router's configuration permanent, then offers
// registration, which ends the flow with its completion box.
class SaveNvramPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kSaveNvramPage;

    SaveNvramPage(RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;

private:
    void OnNext();

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
};
