#include "registration/RegSendPage.h"

#include "app/WizardFrame.h"
#include "model/RegisterTable.h"
#include "model/RegistrationProfile.h"
#include "model/RegistrationRowCheck.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"
#include "platform/window/WaitCursor.h"
#include "setup/WizardState.h"

#include <cerrno>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum class Action { Dial, Send, Wait, Upload };
// Where a step's text comes from: the step's own literal or the call's settings and record.
enum class Source { Literal, Password, Account, TelnetCommand, HostPrompt, CreateFileCommand };

struct ScriptStep {
    Action action;
    Source source;
    const char* literal;
    int waitSeconds;
    bool clear;        // the wait empties the receive buffer first
    int labelNumberId; // the step label pair lit when the step succeeds; 0 for none
    int labelTextId;
};

constexpr const char* kEndMarker = RegistrationRowCheck::kEndMarker;

constexpr ScriptStep kScript[] = {
    {Action::Dial, Source::Literal, "", 0, false, 0, 0},
    {Action::Wait, Source::Literal, "CONNECT", 30, true, ControlId::kSendStage2Number, ControlId::kSendStage2Text},
    {Action::Wait, Source::Literal, "System Password:", 5, false, 0, 0},
    {Action::Send, Source::Password, "", 0, false, 0, 0},
    {Action::Wait, Source::Literal, "Login: ", 3, true, 0, 0},
    {Action::Send, Source::Account, "", 0, false, 0, 0},
    {Action::Wait, Source::Literal, "Password:", 2, true, 0, 0},
    {Action::Send, Source::Password, "", 0, false, 0, 0},
    {Action::Wait, Source::Literal, "%", 2, true, ControlId::kSendStage3Number, ControlId::kSendStage3Text},
    {Action::Send, Source::TelnetCommand, "", 0, false, 0, 0},
    {Action::Wait, Source::Literal, "login: ", 3, true, 0, 0},
    {Action::Send, Source::Account, "", 0, false, 0, 0},
    {Action::Wait, Source::Literal, "Password:", 2, true, 0, 0},
    {Action::Send, Source::Password, "", 0, false, 0, 0},
    {Action::Wait, Source::HostPrompt, "", 10, true, ControlId::kSendStage4Number, ControlId::kSendStage4Text},
    {Action::Send, Source::CreateFileCommand, "", 0, false, 0, 0},
    {Action::Wait, Source::Literal, kEndMarker, 4, true, 0, 0},
    {Action::Upload, Source::Literal, "", 3, true, 0, 0},
    {Action::Send, Source::Literal, kEndMarker, 0, false, ControlId::kSendStage5Number, ControlId::kSendStage5Text},
    {Action::Send, Source::Literal, "logout", 0, false, ControlId::kSendStage6Number, ControlId::kSendStage6Text},
};
static_assert(std::size(kScript) == RegSendPage::kScriptDone);

constexpr const char* kStepFailedMessage
    = "During the sending of the registration data,\nan error was detected at step %d.\n\n"
      "The registration data has NOT been successfully sent.";
constexpr const char* kNoHomeMessage
    = "Unable to save the registration information: there is no home folder to keep it in.";
constexpr const char* kNotSavedMessage = "Unable to save the registration information to %s.";
constexpr const char* kModesNotRestoredMessage
    = "Unable to restore the router's operating mode after the registration call.\n\nNot restored: %s.";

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
    // Every value is checked before anything is dialled, so that a refused row never leaves a
    // half-written file and an open here-document at the far end.
    Step refused = RefusedStep();
    if (refused != kScriptDone) {
        step = refused;
        SetLastError(0);
        Fail(refused);
        return;
    }
    running = true;
    UpdateNextButton();
    EnableLabels(ControlId::kSendStage1Number, ControlId::kSendStage1Text);
    steps.Start(StepTimer::kNextTickMs);
}

RegSendPage::Step RegSendPage::RefusedStep() const
{
    switch (RegistrationRowCheck::Check(theWizardState->registrationFields)) {
    case RegistrationRowCheck::Result::SerialNumberRefused:
        return kSendCreateFile;
    case RegistrationRowCheck::Result::RowRefused:
        return kUploadRows;
    case RegistrationRowCheck::Result::Accepted:
        break;
    }
    return kScriptDone;
}

int RegSendPage::RunTick()
{
    if (!RunStep()) {
        Fail(step);
        return StepTimer::kStop;
    }
    if (step == kScriptDone) {
        EndCall();
        return StepTimer::kStop;
    }
    return StepTimer::kNextTickMs;
}

bool RegSendPage::RunStep()
{
    const ScriptStep& row = kScript[step];
    const RegistrationRecord& record = theWizardState->registrationFields;
    std::string text;
    switch (row.source) {
    case Source::Literal:
        text = row.literal;
        break;
    case Source::Password:
        text = settings.password;
        break;
    case Source::Account:
        text = settings.account;
        break;
    case Source::TelnetCommand:
        text = "telnet " + settings.host;
        break;
    case Source::HostPrompt:
        text = settings.hostPrompt;
        break;
    case Source::CreateFileCommand:
        text = RegistrationRowCheck::CreateFileCommand(record[kRegistrationSerialNumber]);
        break;
    }

    bool ok = false;
    switch (row.action) {
    case Action::Dial:
        ok = Dial();
        break;
    case Action::Send:
        ok = device->SendLine(text);
        break;
    case Action::Wait:
        ok = device->WaitForText(text, row.clear, row.waitSeconds);
        break;
    case Action::Upload:
        return UploadRow();
    }
    if (!ok)
        return false;
    if (row.labelNumberId)
        EnableLabels(row.labelNumberId, row.labelTextId);
    if (step == kWaitConnect)
        theWizardState->callConnected = 1;
    if (step == kWaitCreateFileEcho) {
        rowIndex = 0;
        if (ProgressSink* bar = progress.Sink()) {
            bar->SetRange(0, int(kRegistrationFieldCount) - 1);
            bar->SetStep(1);
            bar->Enable(true);
        }
    }
    step = Step(step + 1);
    return true;
}

bool RegSendPage::Dial()
{
    // The settings and the prefixes are checked before anything reaches the router.
    settings = RegistrationSettings::Load(theFrame->GetSettings());
    const WizardState& state = *theWizardState;
    if (!settings.IsUsable()
        || !RouterDevice::IsRegistrationDialUsable(
            state.outsideLinePrefix, state.callWaitingPrefix, settings.dialNumber)) {
        SetLastError(EINVAL);
        return false;
    }
    dialSent = true;
    device->KeepCallModes();
    return device->SendRegistrationDial(state.outsideLinePrefix, state.callWaitingPrefix, settings.dialNumber);
}

bool RegSendPage::UploadRow()
{
    if (rowIndex >= kRegistrationFieldCount) {
        step = Step(step + 1);
        return true;
    }
    const std::string& value = theWizardState->registrationFields[rowIndex];
    // The far end echoes each line; the value's echo shows that the row arrived.
    bool ok = device->SendLine(RegistrationRowCheck::RowLine(rowIndex, value))
        && device->WaitForText(value, kScript[kUploadRows].clear, kScript[kUploadRows].waitSeconds);
    ++rowIndex;
    // The bar is full after the twentieth row: its range ends at 20 while 21 rows go.
    if (ProgressSink* bar = progress.Sink())
        bar->SetPos(int(rowIndex));
    return ok;
}

void RegSendPage::Fail(int failedStep)
{
    reporter.Format(kStepFailedMessage, failedStep);
    reporter.ShowLastError(theFrame);
    EndCall();
}

void RegSendPage::HangUp()
{
    if (!dialSent)
        return;
    dialSent = false;
    WaitCursor waitCursor;
    device->Hangup();
    std::vector<int> notRestored = device->RestoreCallModes();
    if (notRestored.empty())
        return;
    std::string names;
    for (int index : notRestored)
        names += (names.empty() ? "" : ", ") + std::string(RegisterTable[index].name);
    reporter.Format(kModesNotRestoredMessage, names.c_str());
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
