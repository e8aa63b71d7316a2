#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WizardPage.h"

class RouterDevice;

// The router's ISDN set-up, phone ports and operating mode, read once when the page opens and
// shown read-only. Refreshes the ISDN part of the wizard state on the way.
class ViewConfigPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kViewConfigPage;
    static constexpr int kCompletionTemplateId = TemplateId::kViewCompleted;

    ViewConfigPage(RouterDevice* device, WizardPage* owner);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowChannel(int groupId, int numberId, int spidId, bool enabled, const std::string& number,
        const std::string& spid);

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
};
