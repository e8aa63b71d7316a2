#include "setup/IsdnReviewPage.h"

#include "app/BusyScope.h"
#include "app/PageControls.h"
#include "app/WizardFrame.h"
#include "model/ConfigurationWrites.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"
#include "setup/OperatingModePage.h"
#include "setup/PhonePortsPage.h"
#include "setup/WizardState.h"

namespace {

// The four fields written to the router when they lose the focus.
struct Field {
    int editId;
    int channel;
    bool spid;
};
constexpr Field kFields[] = {
    {ControlId::kChannel1Number, 1, false},
    {ControlId::kChannel1Spid, 1, true},
    {ControlId::kChannel2Number, 2, false},
    {ControlId::kChannel2Spid, 2, true},
};

// The group of each channel: its number and SPID with their labels.
constexpr int kChannelControls[2][4] = {
    {ControlId::kChannel1NumberLabel, ControlId::kChannel1Number, ControlId::kChannel1SpidLabel,
        ControlId::kChannel1Spid},
    {ControlId::kChannel2NumberLabel, ControlId::kChannel2Number, ControlId::kChannel2SpidLabel,
        ControlId::kChannel2Spid},
};

std::string& StoredValue(WizardState& state, int channel, bool spid)
{
    if (spid)
        return channel == 1 ? state.spid1 : state.spid2;
    return channel == 1 ? state.phoneNumber1 : state.phoneNumber2;
}

DetectionChoices ChoicesOf(const WizardState& state)
{
    return {state.channelEnabled1 != 0, state.phoneNumber1, state.channelEnabled2 != 0, state.phoneNumber2};
}

AutoConfiguration::Held HeldOf(const WizardState& state)
{
    return {state.switchType, {state.spid1, state.spid2}};
}

} // namespace

IsdnReviewPage::IsdnReviewPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device), autoConfiguration(*device)
{
    MapTimer([this](int timerId) { steps.OnTimer(timerId); });
    MapClicked(ControlId::kChannel1Enable, [this](int id) { OnEnableClicked(id); });
    MapClicked(ControlId::kChannel2Enable, [this](int id) { OnEnableClicked(id); });
    for (const Field& field : kFields) {
        MapEditChanged(field.editId, [this](int) { UpdateNextButton(); });
        MapEditLostFocus(field.editId, [this, field](int) { WriteField(field.editId, field.channel, field.spid); });
    }
    MapSelectionChanged(ControlId::kSwitchType, [this](int) { OnSwitchTypeChanged(); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { Leave(kPagePrevious); });
    // However the window goes, the popup goes with it, so its Cancel never reaches the device
    // after this page has stopped caring.
    MapDestroy([this] { configuringPopup.Close(); });
}

IsdnReviewPage::~IsdnReviewPage() = default;

void IsdnReviewPage::OnPageReturn(int code)
{
    if (code == kPageFinished || code == kPageCancelled || code == kPageExit)
        steps.Stop();
    ReturnAsFlowPage(code);
}

bool IsdnReviewPage::OnInitDialog()
{
    if (ComboBoxControl* list = GetComboBox(ControlId::kSwitchType)) {
        int cursor = 0;
        std::string name;
        while (RouterDevice::NextSwitchTypeName(cursor, name))
            list->AddString(name);
    }
    const WizardState& state = *theWizardState;
    CheckDlgButton(ControlId::kChannel1Enable, state.channelEnabled1);
    SetDlgItemText(ControlId::kChannel1Number, state.phoneNumber1);
    ShowChannel(1, state.channelEnabled1);
    CheckDlgButton(ControlId::kChannel2Enable, state.channelEnabled2);
    SetDlgItemText(ControlId::kChannel2Number, state.phoneNumber2);
    ShowChannel(2, state.channelEnabled2);
    ApplyTitleFont();
    steps.Start(StepTimer::kNextTickMs);
    ShowBusy();
    return true;
}

// The start-up machine: prepare, detect (automatic runs only), then show the switch type and
// the two SPIDs, one state a tick.
int IsdnReviewPage::RunState()
{
    WizardState& state = *theWizardState;
    switch (pageState) {
    case kPrepare:
        stepLimit = kStepsWithoutPopup;
        if (state.automaticMode) {
            popupDue = true;
            autoConfiguration.Begin();
        }
        pageState = kDetect;
        return StepTimer::kNextTickMs;
    case kDetect: {
        int delayMs = 1;
        if (state.automaticMode)
            DetectStep(delayMs);
        else
            pageState = kShowSwitchType;
        return delayMs;
    }
    case kShowSwitchType: {
        configuringPopup.Close();
        // The manual flow shows what the router holds; an automatic run settles it first.
        if (state.automaticMode) {
            autoConfiguration.Tick(stepLimit, ChoicesOf(state), HeldOf(state));
            state.switchType = autoConfiguration.Settled().switchType;
        } else {
            state.switchType = device->GetSwitchType();
        }
        ShowSwitchType();
        pageState = kShowSpid1;
        return StepTimer::kNextTickMs;
    }
    case kShowSpid1:
    case kShowSpid2: {
        bool first = pageState == kShowSpid1;
        ShowSpid(first ? 1 : 2);
        if (first) {
            pageState = kShowSpid2;
            return StepTimer::kNextTickMs;
        }
        pageState = kStarted;
        ShowIdle();
        // Filling the SPIDs need not change a field (none on a point-to-point line).
        UpdateNextButton();
        return StepTimer::kStop;
    }
    case kStarted:
        break;
    }
    return StepTimer::kStop;
}

void IsdnReviewPage::DetectStep(int& delayMs)
{
    WizardState& state = *theWizardState;
    JobOutcome outcome = autoConfiguration.Tick(stepLimit, ChoicesOf(state), HeldOf(state));
    if (outcome.delayMs > 0)
        delayMs = outcome.delayMs;
    if (autoConfiguration.NextPhase() == AutoConfiguration::Phase::Detect) {
        // The run goes on: once the popup is up, the user decides how long it may take. A popup
        // that cannot be shown is not tried again; the step limit then ends the run.
        if (popupDue) {
            popupDue = false;
            configuringPopup.Open(*device);
            stepLimit = configuringPopup.PollLimit();
        }
        return;
    }
    pageState = kShowSwitchType;
    if (int failedChannel = autoConfiguration.FailedChannel(); failedChannel > 0) {
        SetLastError(0); // the router simply found no SPID: there is no system error to add
        reporter.Format("%s", AutoConfiguration::FailedChannelText(failedChannel).c_str());
        reporter.ShowLastError(theFrame);
    }
}

void IsdnReviewPage::ShowSwitchType()
{
    ComboBoxControl* list = GetComboBox(ControlId::kSwitchType);
    if (!list)
        return;
    // Auto-SPID is not in the list: the selection then stays as it was.
    int index = list->FindStringExact(-1, RouterDevice::SwitchTypeName(theWizardState->switchType));
    if (index >= 0)
        list->SetCurSel(index);
}

void IsdnReviewPage::ShowSpid(int channel)
{
    WizardState& state = *theWizardState;
    std::string& spid = StoredValue(state, channel, true);
    if (state.automaticMode) {
        autoConfiguration.Tick(stepLimit, ChoicesOf(state), HeldOf(state));
        spid = autoConfiguration.Settled().spids[channel - 1];
    } else {
        device->GetSpid(channel, spid);
    }
    SetDlgItemText(channel == 1 ? ControlId::kChannel1Spid : ControlId::kChannel2Spid, spid);
}

void IsdnReviewPage::ShowChannel(int channel, bool enabled)
{
    for (int id : kChannelControls[channel - 1])
        if (Window* control = GetDlgItem(id))
            control->EnableWindow(enabled);
    UpdateNextButton();
}

void IsdnReviewPage::OnEnableClicked(int enableId)
{
    int channel = enableId == ControlId::kChannel1Enable ? 1 : 2;
    bool enabled = IsDlgButtonChecked(enableId);
    (channel == 1 ? theWizardState->channelEnabled1 : theWizardState->channelEnabled2) = enabled;
    ShowChannel(channel, enabled);
}

// A point-to-point line needs no SPIDs; otherwise every enabled channel needs number and SPID.
// Not before the start-up machine is done: Next would leave the detection running behind the
// next pages, still writing to the router.
bool IsdnReviewPage::CanGoNext() const
{
    if (pageState != kStarted)
        return false;
    auto complete = [this](int enableId, int numberId, int spidId) {
        return !IsDlgButtonChecked(enableId) || (!GetDlgItemText(numberId).empty() && !GetDlgItemText(spidId).empty());
    };
    bool enable = theWizardState->switchType == SwitchType::AttPointToPoint
        || (complete(ControlId::kChannel1Enable, ControlId::kChannel1Number, ControlId::kChannel1Spid) && complete(ControlId::kChannel2Enable, ControlId::kChannel2Number, ControlId::kChannel2Spid));
    return enable;
}

bool IsdnReviewPage::WriteField(int editId, int channel, bool spid)
{
    // The message of a refused write takes the focus from the field (it still has it when Enter
    // pressed Next), and its lost-focus handler must not write the same value again.
    if (writingField)
        return true;
    std::string& stored = StoredValue(*theWizardState, channel, spid);
    std::string text = GetDlgItemText(editId);
    // An unchanged field writes nothing (the write's own rule), and must not switch the busy look.
    if (text == stored)
        return true;
    BusyScope busy;
    writingField = true;
    ConfigurationWrites writes(*device);
    bool written = writes.WriteChannelField(
        channel, spid ? ConfigurationWrites::ChannelField::Spid : ConfigurationWrites::ChannelField::Number, stored, text);
    if (written) {
        stored = text;
    } else {
        reporter.Format("%s", writes.Failure().c_str());
        reporter.ShowLastError(theFrame);
        if (IsWindow()) {
            SetDlgItemText(editId, stored);
            FocusEdit(*this, editId);
        }
    }
    writingField = false;
    return written;
}

void IsdnReviewPage::OnSwitchTypeChanged()
{
    ComboBoxControl* list = GetComboBox(ControlId::kSwitchType);
    if (!list)
        return;
    BusyScope busy;
    int selected = list->GetCurSel();
    std::string name = selected >= 0 ? list->GetLBText(selected) : std::string();
    int switchType = RouterDevice::SwitchTypeFromName(name);
    WizardState& state = *theWizardState;
    ConfigurationWrites writes(*device);
    if (writes.WriteSwitchType(state.switchType, switchType)) {
        state.switchType = switchType;
    } else {
        reporter.Format("%s", writes.Failure().c_str());
        reporter.ShowLastError(theFrame);
        if (IsWindow())
            ShowSwitchType();
    }
}

void IsdnReviewPage::OnNext()
{
    // Enter presses Next without the last field losing the focus: what it holds goes to the
    // router first, under the same rule, and a refused value keeps the page here.
    for (const Field& field : kFields)
        if (!WriteField(field.editId, field.channel, field.spid) || !IsWindow())
            return;

    WizardState& state = *theWizardState;
    ComboBoxControl* list = GetComboBox(ControlId::kSwitchType);
    int selected = list ? list->GetCurSel() : -1;
    state.switchType = RouterDevice::SwitchTypeFromName(selected >= 0 ? list->GetLBText(selected) : std::string());
    state.phoneNumber1 = GetDlgItemText(ControlId::kChannel1Number);
    state.spid1 = GetDlgItemText(ControlId::kChannel1Spid);
    state.phoneNumber2 = GetDlgItemText(ControlId::kChannel2Number);
    state.spid2 = GetDlgItemText(ControlId::kChannel2Spid);
    if (state.automaticMode)
        OpenPageBusy<OperatingModePage>(device);
    else
        OpenPageBusy<PhonePortsPage>(device);
}

void IsdnReviewPage::Leave(int code)
{
    steps.Stop();
    EndPage(code);
}

void IsdnReviewPage::OnCancel()
{
    Leave(kPageCancelled);
}
