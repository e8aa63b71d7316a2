#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WizardPage.h"
#include "model/OperatingMode.h"

class RouterDevice;

// Both flows: the router's operating mode, one radio button a mode, each click written at once.
class OperatingModePage : public WizardPage {
public:
    static constexpr int kTemplateId = 192;
    static constexpr int kAutoSelectId = 1093;
    static constexpr int kPointToPointId = 1090;
    static constexpr int kPppId = 1091;
    static constexpr int kMultilinkId = 1096;
    static constexpr int kMultilinkPlusId = 1098;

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
