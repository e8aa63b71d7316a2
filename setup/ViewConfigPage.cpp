/*
 * Reads the router's settings while the dialog is being set up and shows them as text. Switch
 * type, channels and port flags go into the shared wizard state first and are displayed from
 * there, while the operating mode stays local to the page. Nothing is written to the router.
 */
#include "setup/ViewConfigPage.h"

#include "model/RouterDevice.h"
#include "setup/WizardState.h"

namespace {
const char* EnabledText(bool enabled)
{
    return enabled ? "Enabled" : "Disabled";
}
}

ViewConfigPage::ViewConfigPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool ViewConfigPage::OnInitDialog()
{
    WizardState& state = *theWizardState;
    state.ReadIsdnChannels(*device);
    state.portEnabled1 = device->IsPortEnabled(1);
    state.portEnabled2 = device->IsPortEnabled(2);
    int mode = 0;
    // After a failed read the name shown is the one for mode 0, whatever the call left in the
    // variable.
    if (!device->GetOperatingMode(mode))
        mode = 0;

    SetDlgItemText(ControlId::kViewSwitchType, RouterDevice::SwitchTypeName(state.switchType));
    ShowChannel(ControlId::kViewChannel1Group, ControlId::kViewChannel1Number, ControlId::kViewChannel1Spid,
        state.channelEnabled1, state.phoneNumber1, state.spid1);
    ShowChannel(ControlId::kViewChannel2Group, ControlId::kViewChannel2Number, ControlId::kViewChannel2Spid,
        state.channelEnabled2, state.phoneNumber2, state.spid2);
    SetDlgItemText(ControlId::kViewPort1, EnabledText(state.portEnabled1));
    SetDlgItemText(ControlId::kViewPort2, EnabledText(state.portEnabled2));
    SetDlgItemText(ControlId::kViewOperatingMode, RouterDevice::OperatingModeName(mode));

    ApplyTitleFont();
    ShowIdle();
    return true;
}

void ViewConfigPage::ShowChannel(int groupId, int numberId, int spidId, bool enabled, const std::string& number,
    const std::string& spid)
{
    // Appends to the caption the group already has, so it must run once per group: a second call
    // would leave "EnabledEnabled" at the end.
    if (Window* group = GetDlgItem(groupId))
        group->SetWindowText(group->GetWindowText() + EnabledText(enabled));
    SetDlgItemText(numberId, number);
    SetDlgItemText(spidId, spid);
    // A channel that is not in use still shows its number and SPID, but disabled.
    for (int id : {numberId, spidId})
        if (Window* edit = GetDlgItem(id))
            edit->EnableWindow(enabled);
}

// Finish: the completion box decides between the options page (OK) and leaving the wizard.
void ViewConfigPage::OnOK()
{
    EndWithCompletion(kCompletionTemplateId);
}
