#include "registration/RegSendPage.h"

#include "app/WizardFrame.h"
#include "model/JobTexts.h"
#include "model/RegisterTable.h"
#include "model/RegistrationProfile.h"
#include "platform/os/LastError.h"
#include "platform/window/WaitCursor.h"
#include "setup/WizardState.h"

#include <string>
#include <vector>

namespace {

// The stage labels lit as the call passes the steps that end its stages.
struct StageLabels {
    RegistrationCall::Step step;
    int numberId;
    int textId;
};

constexpr StageLabels kStageLabels[] = {
    {RegistrationCall::kWaitConnect, ControlId::kSendStage2Number, ControlId::kSendStage2Text},
    {RegistrationCall::kWaitShellPrompt, ControlId::kSendStage3Number, ControlId::kSendStage3Text},
    {RegistrationCall::kWaitHostPrompt, ControlId::kSendStage4Number, ControlId::kSendStage4Text},
    {RegistrationCall::kSendEndMarker, ControlId::kSendStage5Number, ControlId::kSendStage5Text},
    {RegistrationCall::kSendLogout, ControlId::kSendStage6Number, ControlId::kSendStage6Text},
};

constexpr const char* kNoHomeMessage
    = "Unable to save the registration information: there is no home folder to keep it in.";
constexpr const char* kNotSavedMessage = "Unable to save the registration information to %s.";

} // namespace

RegSendPage::RegSendPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner)
{
    MapTimer([this](int timerId) { steps.OnTimer(timerId); });
    // The wizard closed during the call: it ends as Cancel would end it.
    MapDestroy([this] { StopCall(); });
}

bool RegSendPage::OnInitDialog()
{
    if (progress.Create(*this, ControlId::kSendProgress))
        progress.Sink()->Enable(false);
    SaveRecord();
    RegChainPage::OnInitDialog();
    return FocusDefaultButton();
}

// Saved whether or not the data is then sent, so that nothing typed is lost; a record that
// cannot be kept is told, as the user would otherwise type it all again next time.
void RegSendPage::SaveRecord()
{
    if (SaveRegistrationRecord(theWizardState->registrationFields))
        return;
    std::string path;
    if (RegistrationProfilePath(path)) {
        reporter.Format(kNotSavedMessage, path.c_str());
    } else {
        reporter.Format(kNoHomeMessage);
        SetLastError(0);
    }
    reporter.ShowLastError(theFrame);
}

void RegSendPage::OnOK()
{
    if (running)
        return;
    // Busy from here until the call has ended; the owner shows its idle animation again.
    ShowBusy();
    WaitCursor waitCursor;
    const WizardState& state = *theWizardState;
    if (!call.Begin(RegistrationSettings::Load(theFrame->GetSettings()), state.registrationFields,
            state.outsideLinePrefix, state.callWaitingPrefix, progress.Sink())) {
        Fail(call.FailedStep());
        return;
    }
    running = true;
    UpdateNextButton();
    EnableLabels(ControlId::kSendStage1Number, ControlId::kSendStage1Text);
    steps.Start(StepTimer::kNextTickMs);
}

int RegSendPage::RunTick()
{
    RegistrationCall::Step ran = call.NextStep();
    JobOutcome outcome = call.Tick();
    if (outcome.IsFailed()) {
        Fail(call.FailedStep());
        return StepTimer::kStop;
    }
    if (call.NextStep() != ran)
        ShowStepDone(ran);
    if (outcome.IsDone()) {
        EndCall();
        return StepTimer::kStop;
    }
    return StepTimer::kNextTickMs;
}

void RegSendPage::ShowStepDone(RegistrationCall::Step done)
{
    for (const StageLabels& labels : kStageLabels) {
        if (labels.step == done)
            EnableLabels(labels.numberId, labels.textId);
    }
    if (done == RegistrationCall::kWaitConnect)
        theWizardState->callConnected = 1;
}

void RegSendPage::Fail(int failedStep)
{
    reporter.Format(JobTexts::kRegistrationStepFailed, failedStep);
    reporter.ShowLastError(theFrame);
    EndCall();
}

void RegSendPage::HangUp()
{
    if (!call.IsPlaced())
        return;
    WaitCursor waitCursor;
    std::vector<int> notRestored = call.HangUp();
    if (notRestored.empty())
        return;
    std::string names;
    for (int index : notRestored)
        names += (names.empty() ? "" : ", ") + std::string(RegisterTable[index].name);
    reporter.Format(JobTexts::kModesNotRestored, names.c_str());
    reporter.ShowLastError(theFrame);
}

void RegSendPage::EndCall()
{
    running = false;
    HangUp();
    // The wizard may have been closed while a message was open.
    if (IsWindow())
        EndWithCompletion(completionTemplateId);
}

void RegSendPage::StopCall()
{
    // A call left up is billed and leaves the router in data mode. No step may follow, not even
    // from the loop of a message the hang-up shows.
    steps.Stop();
    running = false;
    HangUp();
}

void RegSendPage::Leave(int code)
{
    StopCall();
    EndPage(code);
}
