#include "setup/PhonePortsPage.h"

#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "setup/OperatingModePage.h"
#include "setup/OptionsPage.h"

PhonePortsPage::PhonePortsPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapTimer([this](int timerId) { OnTimer(timerId); });
    MapClicked(kPort1Id, [this](int id) { OnPortClicked(id); });
    MapClicked(kPort2Id, [this](int id) { OnPortClicked(id); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool PhonePortsPage::OnInitDialog()
{
    ApplyTitleFont();
    SetTimer(kTimerId, 1);
    if (theFrame)
        theFrame->ShowBusy();
    return true;
}

void PhonePortsPage::OnTimer(int timerId)
{
    if (timerId != kTimerId)
        return;
    KillTimer(kTimerId);
    WaitCursor waitCursor;
    CheckDlgButton(kPort1Id, theOptionsPage->portEnabled1);
    CheckDlgButton(kPort2Id, theOptionsPage->portEnabled2);
    if (theFrame)
        theFrame->ShowIdle();
}

void PhonePortsPage::OnPortClicked(int boxId)
{
    WaitCursor waitCursor;
    int port = boxId == kPort1Id ? 1 : 2;
    int& stored = port == 1 ? theOptionsPage->portEnabled1 : theOptionsPage->portEnabled2;
    bool on = IsDlgButtonChecked(boxId);
    if (device->SetPortEnabled(port, on)) {
        stored = on;
        return;
    }
    reporter.Format("Unable to change the enabled state for phone port %d.", port);
    reporter.ShowLastError(theFrame);
    if (IsWindow())
        CheckDlgButton(boxId, stored);
}

void PhonePortsPage::OnNext()
{
    WaitCursor waitCursor;
    if (theFrame)
        theFrame->ShowBusy();
    OpenPage(new OperatingModePage(device, this));
}
