#pragma once

#include "app/WizardPage.h"
#include "platform/window/ErrorReporter.h"

class RouterDevice;

// The second selection page, opened from the options page: a test call, registration, firmware
// download, or the configuration saved to or restored from a file. Test, registration and
// firmware open their own page flows; save and restore run from Next with the page still shown.
// Whatever a tool did, the page comes back with the same tool selected.
class ToolsPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kToolsPage;

    ToolsPage(RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsSelectionPage(code); }

protected:
    bool OnInitDialog() override;

private:
    void OnNext();
    // The first checked tool in the order that decides; the test when none is checked.
    int ChosenTool() const;

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
};
