#include "setup/OptionsPage.h"

#include "app/BusyScope.h"
#include "model/FlowStart.h"
#include "model/RouterDevice.h"
#include "model/RegistrationProfile.h"
#include "setup/IsdnReviewPage.h"
#include "setup/PhoneNumbersPage.h"
#include "setup/ViewConfigPage.h"
#include "tools/ToolsPage.h"

OptionsPage* theOptionsPage = nullptr;

OptionsPage::OptionsPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    theOptionsPage = this;
    theWizardState = this;
    MapTimer([this](int timerId) { loadTimer.OnTimer(timerId); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
    MapClicked(kExitId, [this](int) { EndPage(kPageExit); });
}

OptionsPage::~OptionsPage()
{
    if (theOptionsPage != this)
        return;
    theOptionsPage = nullptr;
    theWizardState = nullptr;
}

bool OptionsPage::OnInitDialog()
{
    CheckRadioButton(ControlId::kToolsChoice, ControlId::kAutomaticChoice, ControlId::kAutomaticChoice);
    ApplyTitleFont();
    loadTimer.Start(StepTimer::kNextTickMs);
    ShowBusy();
    return true;
}

int OptionsPage::FirstTick()
{
    LoadState();
    ShowIdle();
    return StepTimer::kStop;
}

void OptionsPage::LoadState()
{
    std::string serialNumber;
    registrationFields[kRegistrationSerialNumber] = device->GetSerialNumber(serialNumber) ? serialNumber : "Unknown";
    LoadIsdnChannels(*device);
    LoadRegistrationRecord(registrationFields);
}

void OptionsPage::OnNext()
{
    BusyScope busy;
    // The first checked choice decides.
    switch (FirstCheckedChoice()) {
    case ControlId::kAutomaticChoice:
        ConfirmRouterValues();
        // Without a line the router's switch type says nothing about this line.
        switchType = FlowStart::AutomaticSwitchType(*device);
        PrepareIsdnChoices();
        automaticMode = 1;
        OpenPage<PhoneNumbersPage>(device);
        break;
    case ControlId::kManualChoice:
        ConfirmRouterValues();
        PrepareIsdnChoices();
        automaticMode = 0;
        OpenPage<IsdnReviewPage>(device);
        break;
    case ControlId::kViewChoice:
        OpenView();
        break;
    case ControlId::kToolsChoice:
        OpenPage<ToolsPage>(device);
        break;
    default:
        break;
    }
}

int OptionsPage::FirstCheckedChoice() const
{
    for (int id : {ControlId::kAutomaticChoice, ControlId::kManualChoice, ControlId::kViewChoice,
                   ControlId::kToolsChoice})
        if (IsDlgButtonChecked(id))
            return id;
    // No choice is checked; OnNext then opens nothing.
    return 0;
}

void OptionsPage::OpenView()
{
    OpenPage<ViewConfigPage>(device);
}

void OptionsPage::ConfirmRouterValues()
{
    // The flows write only what differs from these: a value read wrong once would stay in the
    // router and be stored with it.
    if (device->ConfirmConfigurationValues())
        ReadIsdnChannels(*device);
}

void OptionsPage::PrepareIsdnChoices()
{
    // The ports are the router's in either case: a fresh ISDN set-up is no reason to show
    // ports enabled that the router has switched off.
    portEnabled1 = device->IsPortEnabled(1);
    portEnabled2 = device->IsPortEnabled(2);
    if (!FlowStart::StartsAfresh(switchType))
        return;
    channelEnabled1 = channelEnabled2 = 1;
    phoneNumber1.clear();
    phoneNumber2.clear();
    spid1.clear();
    spid2.clear();
}
