#pragma once

#include "app/PageProgressBar.h"
#include "app/StepTimer.h"
#include "model/RegistrationCall.h"
#include "platform/window/ErrorReporter.h"
#include "registration/RegChainPage.h"

// The last page of the registration chain. Finish makes the registration call (RegistrationCall),
// one step a tick of timer 5, lighting the stage labels and counting the rows on the bar as the
// call goes. Whatever the outcome, the line is hung up, the router's operating mode put back and
// the completion box handed down is shown; Cancel, Previous and closing the wizard during the
// call hang up and put the mode back too. The record is saved to the profile when the page opens.
class RegSendPage : public RegChainPage {
public:
    static constexpr int kTemplateId = TemplateId::kRegSendPage;
    static constexpr int kTimerId = 5;

    RegSendPage(RouterDevice* device, int completionTemplateId, WizardPage* owner);

protected:
    bool OnInitDialog() override;
    // Finish.
    void OnOK() override;
    void OnCancel() override { Leave(kPageCancelled); }
    void OnPrevious() override { Leave(kPagePrevious); }
    std::unique_ptr<WizardPage> MakeNextPage() override { return nullptr; }
    // Finish starts the call once.
    bool CanGoNext() const override { return !running; }

private:
    void SaveRecord();
    // One step of the call and what it ends; the period of the next tick, or StepTimer::kStop.
    int RunTick();
    // What the page shows of a step that succeeded.
    void ShowStepDone(RegistrationCall::Step done);
    void Fail(int failedStep);
    // Hangs up and puts the operating mode back, telling what could not be put back.
    void HangUp();
    void EndCall();
    // Ends a running call where it stands.
    void StopCall();
    void Leave(int code);

    ErrorReporter reporter;
    PageProgressBar progress;
    RegistrationCall call {*device};
    StepTimer steps {*this, kTimerId, [this] { return RunTick(); }, {}};
    bool running = false; // Finish pressed, the call not yet ended
};
