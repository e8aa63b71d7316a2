#include "setup/ViewConfigPage.h"

#include "app/CompletionDialog.h"
#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "setup/OptionsPage.h"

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
    WizardState& state = *theOptionsPage;
    state.switchType = device->GetSwitchType();
    if (!device->GetPhoneNumber(1, state.phoneNumber1))
        state.phoneNumber1.clear();
    if (!device->GetPhoneNumber(2, state.phoneNumber2))
        state.phoneNumber2.clear();
    if (!device->GetSpid(1, state.spid1))
        state.spid1.clear();
    if (!device->GetSpid(2, state.spid2))
        state.spid2.clear();
    state.channelEnabled1 = WizardState::ChannelInUse(state.switchType, state.phoneNumber1, state.spid1);
    state.channelEnabled2 = WizardState::ChannelInUse(state.switchType, state.phoneNumber2, state.spid2);
    state.portEnabled1 = device->IsPortEnabled(1);
    state.portEnabled2 = device->IsPortEnabled(2);
    int mode = 0;
    if (!device->GetOperatingMode(mode))
        mode = 0;

    SetDlgItemText(1070, RouterDevice::SwitchTypeName(state.switchType));
    ShowChannel(1066, 1068, 1071, state.channelEnabled1, state.phoneNumber1, state.spid1);
    ShowChannel(1067, 1069, 1072, state.channelEnabled2, state.phoneNumber2, state.spid2);
    SetDlgItemText(1092, EnabledText(state.portEnabled1));
    SetDlgItemText(1094, EnabledText(state.portEnabled2));
    SetDlgItemText(1116, RouterDevice::OperatingModeName(mode));

    ApplyTitleFont();
    if (theFrame)
        theFrame->ShowIdle();
    return true;
}

void ViewConfigPage::ShowChannel(int groupId, int numberId, int spidId, bool enabled, const std::string& number,
    const std::string& spid)
{
    if (Window* group = GetDlgItem(groupId))
        group->SetWindowText(group->GetWindowText() + EnabledText(enabled));
    SetDlgItemText(numberId, number);
    SetDlgItemText(spidId, spid);
    for (int id : {numberId, spidId})
        if (Window* edit = GetDlgItem(id))
            edit->EnableWindow(enabled);
}

// Finish: the completion box decides between the options page (OK) and leaving the wizard.
void ViewConfigPage::OnOK()
{
    CompletionDialog completion(kCompletionTemplateId, this);
    int result = completion.DoModal();
    // The wizard may have been closed while the box was open.
    if (!IsWindow())
        return;
    EndPage(result == kPageExit ? kPageExit : kPageFinished);
}
