#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/StepTimer.h"
#include "app/WizardPage.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// Manual flow: switches the two analogue phone ports on or off, each click written at once.
class PhonePortsPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kPhonePortsPage;
    static constexpr int kTimerId = 6;

    PhonePortsPage(RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;

private:
    int ShowPorts();
    void OnPortClicked(int boxId);
    void OnNext();

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
    // The ports show once the page is up.
    StepTimer portsTimer {*this, kTimerId, [this] { return ShowPorts(); }, {}};
};
