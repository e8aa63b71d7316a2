#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/PageFactory.h"
#include "app/StepTimer.h"
#include "app/WizardPage.h"

// The first page: greets the user; Start opens the router search, Exit ends the wizard.
class WelcomePage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kWelcomePage;
    static constexpr int kTimerId = 4;

    // Start opens the first page `pages` makes.
    WelcomePage(WizardPage* owner, PageFactory pages);

    void OnPageReturn(int code) override;

protected:
    bool OnInitDialog() override;

private:
    int EnableStart();
    void OnStart();

    ErrorReporter reporter;
    PageFactory pages;
    // One step, once the page is up; quick enough to need no wait cursor.
    StepTimer startTimer {*this, kTimerId, [this] { return EnableStart(); },
        {.checksTimerId = false, .keepsCursor = [] { return true; }}};
};
