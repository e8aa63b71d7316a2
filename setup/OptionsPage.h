#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/StepTimer.h"
#include "app/WizardPage.h"
#include "setup/WizardState.h"

class RouterDevice;

// The main selection page: automatic or manual configuration, the read-only view, or the tools.
// It holds the wizard-wide state, filled from the router on its first tick.
class OptionsPage : public WizardPage, public WizardState {
public:
    static constexpr int kTemplateId = TemplateId::kOptionsPage;
    static constexpr int kTimerId = 7;

    OptionsPage(RouterDevice* device, WizardPage* owner);
    ~OptionsPage() override;

    void OnPageReturn(int code) override { ReturnAsSelectionPage(code); }

    // Before either configuration flow: the router's phone port settings are taken; with no
    // known switch type (or Auto-SPID) numbers and SPIDs start from a clean slate.
    void PrepareIsdnChoices();
    // Before either configuration flow: the values kept of the router are confirmed by a read
    // (see RouterDevice::ConfirmConfigurationValues) and the state follows what changed.
    void ConfirmRouterValues();

    // The router device of this run, for the pages opened below this one.
    RouterDevice* Device() const { return device; }

protected:
    bool OnInitDialog() override;

private:
    // The first tick: the state from the router, then the page waits for the user.
    int FirstTick();
    void LoadState();
    void OnNext();
    int FirstCheckedChoice() const;
    void OpenView();

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
    // The state is read from the router once the page is up.
    StepTimer loadTimer {*this, kTimerId, [this] { return FirstTick(); }, {}};
};

// The options page while it exists (set by its constructor), else null. The pages below it take
// the wizard state from theWizardState (setup/WizardState.h) instead.
extern OptionsPage* theOptionsPage;
