#pragma once

#include "app/PageProgressBar.h"
#include "app/StepTimer.h"
#include "platform/window/ErrorReporter.h"
#include "registration/RegChainPage.h"
#include "registration/RegistrationSettings.h"

#include <cstddef>

// The last page of the registration chain. Finish makes a data call through the router's own
// line to the registration service and runs a fixed terminal dialogue, one step a tick of timer
// 5: logins at the terminal host and, through its telnet, at the registration host, where a
// here-document writes the record to a file named after the serial number. Whatever the
// outcome, the line is hung up, the router's operating mode put back and the completion box
// handed down is shown; Cancel, Previous and closing the wizard during the call hang up and
// put the mode back too. The record is saved to the profile when the page opens.
class RegSendPage : public RegChainPage {
public:
    static constexpr int kTemplateId = TemplateId::kRegSendPage;
    static constexpr int kTimerId = 5;

    // The script, one step a tick; kUploadRows takes one tick per row and one more.
    enum Step : int {
        kDial = 0,
        kWaitConnect,
        kWaitSystemPasswordPrompt,
        kSendSystemPassword,
        kWaitLoginPrompt,
        kSendAccount,
        kWaitPasswordPrompt,
        kSendPassword,
        kWaitShellPrompt,
        kSendTelnet,
        kWaitHostLoginPrompt,
        kSendHostAccount,
        kWaitHostPasswordPrompt,
        kSendHostPassword,
        kWaitHostPrompt,
        kSendCreateFile,
        kWaitCreateFileEcho,
        kUploadRows,
        kSendEndMarker,
        kSendLogout,
        kScriptDone,
    };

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
    bool RunStep();
    bool Dial();
    bool UploadRow();
    // The step whose checks the record fails (the file name, a row), or kScriptDone.
    Step RefusedStep() const;
    void Fail(int failedStep);
    // Hangs up and puts the operating mode back, telling what could not be put back.
    void HangUp();
    void EndCall();
    // Ends a running call where it stands.
    void StopCall();
    void Leave(int code);

    ErrorReporter reporter;
    PageProgressBar progress;
    size_t rowIndex = 0; // next row of the record to upload
    Step step = kDial;
    StepTimer steps {*this, kTimerId, [this] { return RunTick(); }, {}};
    bool running = false;  // Finish pressed, the call not yet ended
    bool dialSent = false; // something reached the router: the end of the call hangs up
    RegistrationSettings settings;
};
