#include "setup/OptionsPage.h"

#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "model/RegistrationProfile.h"
#include "setup/ViewConfigPage.h"

OptionsPage* theOptionsPage = nullptr;

OptionsPage::OptionsPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapTimer([this](int timerId) { OnTimer(timerId); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
    MapClicked(kExitId, [this](int) { EndPage(kPageExit); });
}

OptionsPage::~OptionsPage()
{
    if (theOptionsPage == this)
        theOptionsPage = nullptr;
}

bool OptionsPage::OnInitDialog()
{
    CheckRadioButton(kToolsId, kAutomaticId, kAutomaticId);
    ApplyTitleFont();
    SetTimer(kTimerId, 1);
    if (theFrame)
        theFrame->ShowBusy();
    return true;
}

void OptionsPage::OnTimer(int timerId)
{
    if (timerId != kTimerId)
        return;
    WaitCursor waitCursor;
    KillTimer(kTimerId);
    LoadState();
    if (theFrame)
        theFrame->ShowIdle();
}

void OptionsPage::LoadState()
{
    std::string serialNumber;
    registrationFields[kRegistrationSerialNumber] = device->GetSerialNumber(serialNumber) ? serialNumber : "Unknown";

    if (!device->GetPhoneNumber(1, phoneNumber1))
        phoneNumber1.clear();
    if (!device->GetPhoneNumber(2, phoneNumber2))
        phoneNumber2.clear();
    if (!device->GetSpid(1, spid1))
        spid1.clear();
    if (!device->GetSpid(2, spid2))
        spid2.clear();
    switchType = device->GetSwitchType();
    channelEnabled1 = ChannelInUse(switchType, phoneNumber1, spid1);
    channelEnabled2 = ChannelInUse(switchType, phoneNumber2, spid2);

    LoadRegistrationRecord(registrationFields);
}

void OptionsPage::OnNext()
{
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    // The first checked choice decides. The automatic, manual and tools flows open their pages
    // from here once they are part of the wizard; until then those choices open nothing.
    if (FirstCheckedChoice() == kViewId)
        OpenView();
    if (theFrame)
        theFrame->ShowIdle();
}

int OptionsPage::FirstCheckedChoice() const
{
    for (int id : {kAutomaticId, kManualId, kViewId, kToolsId})
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

void OptionsPage::OpenView()
{
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    OpenPage(new ViewConfigPage(device, this));
}

void OptionsPage::PrepareIsdnChoices()
{
    if (switchType != SwitchType::Unknown && switchType != SwitchType::AutoSpid) {
        portEnabled1 = device->IsPortEnabled(1);
        portEnabled2 = device->IsPortEnabled(2);
        return;
    }
    channelEnabled1 = channelEnabled2 = 1;
    phoneNumber1.clear();
    phoneNumber2.clear();
    spid1.clear();
    spid2.clear();
    portEnabled1 = portEnabled2 = 1;
}
