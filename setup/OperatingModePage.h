#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WizardPage.h"
#include "model/OperatingMode.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// Both flows: the router's operating mode, one radio button a mode, each click written at once.
class OperatingModePage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kOperatingModePage;

    OperatingModePage(RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;

private:
    void SetMode(int buttonId);
    void ShowMode();
    void OnNext();

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
    int mode = OperatingMode::Unknown;
};
