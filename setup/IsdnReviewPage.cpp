#include "setup/IsdnReviewPage.h"

#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"
#include "platform/window/WaitCursor.h"
#include "setup/OperatingModePage.h"
#include "setup/OptionsPage.h"
#include "setup/PageControls.h"
#include "setup/PhonePortsPage.h"

#include <iterator>
#include <limits>

namespace {

constexpr int kDetectionWaitMs = 1000;

// The group of each channel: its number and SPID with their labels.
constexpr int kChannelControls[2][4] = {
    {IsdnReviewPage::kNumber1LabelId, IsdnReviewPage::kNumber1Id, IsdnReviewPage::kSpid1LabelId,
        IsdnReviewPage::kSpid1Id},
    {IsdnReviewPage::kNumber2LabelId, IsdnReviewPage::kNumber2Id, IsdnReviewPage::kSpid2LabelId,
        IsdnReviewPage::kSpid2Id},
};

std::string& StoredValue(WizardState& state, int channel, bool spid)
{
    if (spid)
        return channel == 1 ? state.spid1 : state.spid2;
    return channel == 1 ? state.phoneNumber1 : state.phoneNumber2;
}

} // namespace

IsdnReviewPage::IsdnReviewPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapTimer([this](int timerId) { OnTimer(timerId); });
    MapClicked(kEnable1Id, [this](int id) { OnEnableClicked(id); });
    MapClicked(kEnable2Id, [this](int id) { OnEnableClicked(id); });
    for (int id : {kNumber1Id, kNumber2Id, kSpid1Id, kSpid2Id})
        MapEditChanged(id, [this](int) { UpdateNext(); });
    MapEditLostFocus(kNumber1Id, [this](int) { WriteField({kNumber1Id, 1, false}); });
    MapEditLostFocus(kNumber2Id, [this](int) { WriteField({kNumber2Id, 2, false}); });
    MapEditLostFocus(kSpid1Id, [this](int) { WriteField({kSpid1Id, 1, true}); });
    MapEditLostFocus(kSpid2Id, [this](int) { WriteField({kSpid2Id, 2, true}); });
    MapSelectionChanged(kSwitchTypeId, [this](int) { OnSwitchTypeChanged(); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { Leave(kPagePrevious); });
    // However the window goes, the popup goes with it, so its Cancel never reaches the device
    // after this page has stopped caring.
    MapDestroy([this] { DropPopup(); });
}

IsdnReviewPage::~IsdnReviewPage() = default;

void IsdnReviewPage::OnPageReturn(int code)
{
    if (code == kPageFinished || code == kPageCancelled || code == kPageExit)
        KillTimer(kTimerId);
    ReturnAsFlowPage(code);
}

bool IsdnReviewPage::OnInitDialog()
{
    if (ComboBoxControl* list = GetComboBox(kSwitchTypeId)) {
        int cursor = 0;
        std::string name;
        while (RouterDevice::NextSwitchTypeName(cursor, name))
            list->AddString(name);
    }
    const WizardState& state = *theOptionsPage;
    CheckDlgButton(kEnable1Id, state.channelEnabled1);
    SetDlgItemText(kNumber1Id, state.phoneNumber1);
    ShowChannel(1, state.channelEnabled1);
    CheckDlgButton(kEnable2Id, state.channelEnabled2);
    SetDlgItemText(kNumber2Id, state.phoneNumber2);
    ShowChannel(2, state.channelEnabled2);
    ApplyTitleFont();
    SetTimer(kTimerId, 1);
    if (theFrame)
        theFrame->ShowBusy();
    return true;
}

void IsdnReviewPage::OnTimer(int timerId)
{
    if (timerId != kTimerId)
        return;
    KillTimer(kTimerId);
    RunState();
}

// The start-up machine: prepare, detect (automatic runs only), then show the switch type and
// the two SPIDs, one state a tick.
void IsdnReviewPage::RunState()
{
    WizardState& state = *theOptionsPage;
    switch (pageState) {
    case 1: {
        WaitCursor waitCursor;
        stepLimit = kStepsWithoutPopup;
        if (state.automaticMode) {
            WaitPopupParams params {theFrame, kPopupTemplateId, true, device, RouterDevice::AbortWaitCallback};
            pendingPopup = std::make_unique<WaitPopup>(params);
            detectionStep = 0;
        }
        pageState = 2;
        SetTimer(kTimerId, 1);
        break;
    }
    case 2: {
        int delayMs = 1;
        if (state.automaticMode) {
            DetectStep(delayMs);
        } else {
            pageState = 3;
            detectionSucceeded = true;
        }
        if (IsWindow())
            SetTimer(kTimerId, delayMs);
        break;
    }
    case 3: {
        WaitCursor waitCursor;
        DropPopup();
        if (detectionSucceeded) {
            state.switchType = device->GetSwitchType();
        } else if (!device->SetSwitchType(state.switchType)) {
            // Nothing to write back (no switch type was known), so the router keeps its last
            // guess: show and store that rather than a type the router does not hold.
            int held = device->RefreshSwitchType();
            if (held != SwitchType::Unknown && held != SwitchType::AutoSpid)
                state.switchType = held;
        }
        ShowSwitchType();
        pageState = 4;
        SetTimer(kTimerId, 1);
        break;
    }
    case 4:
    case 5: {
        WaitCursor waitCursor;
        ShowSpid(pageState == 4 ? 1 : 2);
        if (pageState == 4) {
            pageState = 5;
            SetTimer(kTimerId, 1);
            break;
        }
        pageState = 6; // done
        if (theFrame)
            theFrame->ShowIdle();
        // Filling the SPIDs need not change a field (none on a point-to-point line).
        UpdateNext();
        break;
    }
    default:
        break;
    }
}

void IsdnReviewPage::DetectStep(int& delayMs)
{
    WizardState& state = *theOptionsPage;
    int failedChannel = 0;
    bool result = device->AutoConfigureStep(detectionStep, delayMs, failedChannel, stepLimit, state.channelEnabled1,
        state.phoneNumber1, state.channelEnabled2, state.phoneNumber2);
    detectionSucceeded = result;
    if (result && detectionStep != 0) {
        // The run goes on: from now on the user decides how long it may take.
        if (pendingPopup && pendingPopup->Create()) {
            shownPopup = pendingPopup.release();
            stepLimit = std::numeric_limits<unsigned>::max();
        }
        return;
    }
    pageState = 3;
    if (failedChannel > 0) {
        SetLastError(0); // the router simply found no SPID: there is no system error to add
        reporter.Format("The SPID for ISDN B Channel %ld could not be automatically determined.\n\n"
                        "Please check the corresponding phone number.",
            long(failedChannel));
        reporter.ShowLastError(theFrame);
    }
}

void IsdnReviewPage::ShowSwitchType()
{
    ComboBoxControl* list = GetComboBox(kSwitchTypeId);
    if (!list)
        return;
    // Auto-SPID is not in the list: the selection then stays as it was.
    int index = list->FindStringExact(-1, RouterDevice::SwitchTypeName(theOptionsPage->switchType));
    if (index >= 0)
        list->SetCurSel(index);
}

void IsdnReviewPage::ShowSpid(int channel)
{
    std::string& spid = StoredValue(*theOptionsPage, channel, true);
    if (detectionSucceeded)
        device->GetSpid(channel, spid);
    else
        device->SetSpid(channel, spid);
    SetDlgItemText(channel == 1 ? kSpid1Id : kSpid2Id, spid);
}

void IsdnReviewPage::ShowChannel(int channel, bool enabled)
{
    for (int id : kChannelControls[channel - 1])
        if (Window* control = GetDlgItem(id))
            control->EnableWindow(enabled);
    UpdateNext();
}

void IsdnReviewPage::OnEnableClicked(int enableId)
{
    int channel = enableId == kEnable1Id ? 1 : 2;
    bool enabled = IsDlgButtonChecked(enableId);
    (channel == 1 ? theOptionsPage->channelEnabled1 : theOptionsPage->channelEnabled2) = enabled;
    ShowChannel(channel, enabled);
}

// A point-to-point line needs no SPIDs; otherwise every enabled channel needs number and SPID.
void IsdnReviewPage::UpdateNext()
{
    auto complete = [this](int enableId, int numberId, int spidId) {
        return !IsDlgButtonChecked(enableId) || (!GetDlgItemText(numberId).empty() && !GetDlgItemText(spidId).empty());
    };
    bool enable = theOptionsPage->switchType == SwitchType::AttPointToPoint
        || (complete(kEnable1Id, kNumber1Id, kSpid1Id) && complete(kEnable2Id, kNumber2Id, kSpid2Id));
    EnableNextButton(*this, enable);
}

bool IsdnReviewPage::WriteField(const Field& field)
{
    std::string& stored = StoredValue(*theOptionsPage, field.channel, field.spid);
    std::string text = GetDlgItemText(field.editId);
    if (text == stored)
        return true;
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    bool written = field.spid ? device->SetSpid(field.channel, text) : device->SetPhoneNumber(field.channel, text);
    if (written) {
        stored = text;
    } else {
        reporter.Format(field.spid ? "Unable to change SPID to %s." : "Unable to change phone number to %s.",
            text.c_str());
        reporter.ShowLastError(theFrame);
        if (IsWindow()) {
            SetDlgItemText(field.editId, stored);
            FocusEdit(*this, field.editId);
        }
    }
    if (theFrame)
        theFrame->ShowIdle();
    return written;
}

void IsdnReviewPage::OnSwitchTypeChanged()
{
    ComboBoxControl* list = GetComboBox(kSwitchTypeId);
    if (!list)
        return;
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    int selected = list->GetCurSel();
    std::string name = selected >= 0 ? list->GetLBText(selected) : std::string();
    int switchType = RouterDevice::SwitchTypeFromName(name);
    WizardState& state = *theOptionsPage;
    if (switchType != state.switchType) {
        if (device->SetSwitchType(switchType)) {
            state.switchType = switchType;
        } else {
            reporter.Format("Unable to change switch type to %s.", name.c_str());
            reporter.ShowLastError(theFrame);
            if (IsWindow())
                ShowSwitchType();
        }
    }
    if (theFrame)
        theFrame->ShowIdle();
}

void IsdnReviewPage::OnNext()
{
    // Enter presses Next without the last field losing the focus: what it holds goes to the
    // router first, under the same rule, and a refused value keeps the page here.
    constexpr Field kFields[] = {
        {kNumber1Id, 1, false}, {kSpid1Id, 1, true}, {kNumber2Id, 2, false}, {kSpid2Id, 2, true}};
    for (const Field& field : kFields)
        if (!WriteField(field) || !IsWindow())
            return;

    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    WizardState& state = *theOptionsPage;
    ComboBoxControl* list = GetComboBox(kSwitchTypeId);
    int selected = list ? list->GetCurSel() : -1;
    state.switchType = RouterDevice::SwitchTypeFromName(selected >= 0 ? list->GetLBText(selected) : std::string());
    state.phoneNumber1 = GetDlgItemText(kNumber1Id);
    state.spid1 = GetDlgItemText(kSpid1Id);
    state.phoneNumber2 = GetDlgItemText(kNumber2Id);
    state.spid2 = GetDlgItemText(kSpid2Id);
    if (state.automaticMode)
        OpenPage(new OperatingModePage(device, this));
    else
        OpenPage(new PhonePortsPage(device, this));
}

void IsdnReviewPage::Leave(int code)
{
    KillTimer(kTimerId);
    EndPage(code);
}

void IsdnReviewPage::OnCancel()
{
    Leave(kPageCancelled);
}

void IsdnReviewPage::DropPopup()
{
    if (WaitPopup* popup = shownPopup.Get())
        popup->Close();
    shownPopup = nullptr;
    pendingPopup.reset();
}
