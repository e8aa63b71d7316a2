#include "model/RegistrationCall.h"

#include "link/ProgressSink.h"
#include "model/RegistrationRowCheck.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"

#include <cerrno>
#include <iterator>

namespace {

enum class Action { Dial, Send, Wait, Upload };
// Where a step's text comes from: the step's own literal or the call's settings and record.
enum class Source { Literal, Password, Account, TelnetCommand, HostPrompt, CreateFileCommand };

struct ScriptStep {
    Action action;
    Source source;
    const char* literal;
    int waitSeconds;
    bool clear; // the wait empties the receive buffer first
};

constexpr const char* kEndMarker = RegistrationRowCheck::kEndMarker;

constexpr ScriptStep kScript[] = {
    {Action::Dial, Source::Literal, "", 0, false},
    {Action::Wait, Source::Literal, "CONNECT", 30, true},
    {Action::Wait, Source::Literal, "System Password:", 5, false},
    {Action::Send, Source::Password, "", 0, false},
    {Action::Wait, Source::Literal, "Login: ", 3, true},
    {Action::Send, Source::Account, "", 0, false},
    {Action::Wait, Source::Literal, "Password:", 2, true},
    {Action::Send, Source::Password, "", 0, false},
    {Action::Wait, Source::Literal, "%", 2, true},
    {Action::Send, Source::TelnetCommand, "", 0, false},
    {Action::Wait, Source::Literal, "login: ", 3, true},
    {Action::Send, Source::Account, "", 0, false},
    {Action::Wait, Source::Literal, "Password:", 2, true},
    {Action::Send, Source::Password, "", 0, false},
    {Action::Wait, Source::HostPrompt, "", 10, true},
    {Action::Send, Source::CreateFileCommand, "", 0, false},
    {Action::Wait, Source::Literal, kEndMarker, 4, true},
    {Action::Upload, Source::Literal, "", 3, true},
    {Action::Send, Source::Literal, kEndMarker, 0, false},
    {Action::Send, Source::Literal, "logout", 0, false},
};
static_assert(std::size(kScript) == RegistrationCall::kScriptDone);

} // namespace

bool RegistrationCall::Begin(const RegistrationSettings& callSettings, const RegistrationRecord& callRecord,
    const std::string& outsidePrefix, const std::string& callWaiting, ProgressSink* rowProgress)
{
    settings = callSettings;
    record = callRecord;
    outsideLinePrefix = outsidePrefix;
    callWaitingPrefix = callWaiting;
    progress = rowProgress;
    rowIndex = 0;
    placed = false;
    step = kDial;
    switch (RegistrationRowCheck::Check(record)) {
    case RegistrationRowCheck::Result::SerialNumberRefused:
        step = kSendCreateFile;
        break;
    case RegistrationRowCheck::Result::RowRefused:
        step = kUploadRows;
        break;
    case RegistrationRowCheck::Result::Accepted:
        return true;
    }
    SetLastError(0);
    return false;
}

JobOutcome RegistrationCall::Tick()
{
    if (step == kScriptDone)
        return JobOutcome::Done();
    const ScriptStep& row = kScript[step];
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
        ok = device.SendLine(text);
        break;
    case Action::Wait:
        ok = device.WaitForText(text, row.clear, row.waitSeconds);
        break;
    case Action::Upload:
        if (rowIndex < kRegistrationFieldCount)
            return UploadRow() ? JobOutcome::Running() : JobOutcome::Failed(JobOutcome::Reason::RouterFailed);
        ok = true; // every row is there
        break;
    }
    if (!ok)
        return JobOutcome::Failed(JobOutcome::Reason::RouterFailed);
    if (step == kWaitCreateFileEcho && progress) {
        progress->SetRange(0, int(kRegistrationFieldCount) - 1);
        progress->SetStep(1);
        progress->Enable(true);
    }
    step = Step(step + 1);
    return step == kScriptDone ? JobOutcome::Done() : JobOutcome::Running();
}

bool RegistrationCall::Dial()
{
    // The settings and the prefixes are checked before anything reaches the router.
    if (!settings.IsUsable()
        || !RouterDevice::IsRegistrationDialUsable(outsideLinePrefix, callWaitingPrefix, settings.dialNumber)) {
        SetLastError(EINVAL);
        return false;
    }
    placed = true;
    device.KeepCallModes();
    return device.SendRegistrationDial(outsideLinePrefix, callWaitingPrefix, settings.dialNumber);
}

bool RegistrationCall::UploadRow()
{
    const std::string& value = record[rowIndex];
    // The far end echoes each line; the value's echo shows that the row arrived.
    bool ok = device.SendLine(RegistrationRowCheck::RowLine(rowIndex, value))
        && device.WaitForText(value, kScript[kUploadRows].clear, kScript[kUploadRows].waitSeconds);
    ++rowIndex;
    // The bar is full after the twentieth row: its range ends at 20 while 21 rows go.
    if (progress)
        progress->SetPos(int(rowIndex));
    return ok;
}

std::vector<int> RegistrationCall::HangUp()
{
    if (!placed)
        return {};
    placed = false;
    device.Hangup();
    return device.RestoreCallModes();
}
