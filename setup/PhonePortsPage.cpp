/*
 * Fills its two boxes from the port flags in the wizard state on a timer tick, then stops the
 * timer. After that each click writes one port to the router, and the state changes only when the
 * write succeeds. Next has nothing left to store and just opens the operating mode page.
 */
#include "setup/PhonePortsPage.h"

#include "app/WizardFrame.h"
#include "model/ConfigurationWrites.h"
#include "platform/window/WaitCursor.h"
#include "setup/OperatingModePage.h"
#include "setup/WizardState.h"

PhonePortsPage::PhonePortsPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    MapTimer([this](int timerId) { portsTimer.OnTimer(timerId); });
    MapClicked(ControlId::kPort1Enable, [this](int id) { OnPortClicked(id); });
    MapClicked(ControlId::kPort2Enable, [this](int id) { OnPortClicked(id); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool PhonePortsPage::OnInitDialog()
{
    ApplyTitleFont();
    portsTimer.Start(StepTimer::kNextTickMs);
    ShowBusy();
    return true;
}

int PhonePortsPage::ShowPorts()
{
    CheckDlgButton(ControlId::kPort1Enable, theWizardState->portEnabled1);
    CheckDlgButton(ControlId::kPort2Enable, theWizardState->portEnabled2);
    ShowIdle();
    return StepTimer::kStop;
}

void PhonePortsPage::OnPortClicked(int boxId)
{
    WaitCursor waitCursor;
    int port = boxId == ControlId::kPort1Enable ? 1 : 2;
    // A reference, so the old value survives a failed write: if a box is switched on with 0
    // stored, the failure path below clears it again.
    int& stored = port == 1 ? theWizardState->portEnabled1 : theWizardState->portEnabled2;
    bool on = IsDlgButtonChecked(boxId);
    ConfigurationWrites writes(*device);
    if (writes.WritePortEnabled(port, on)) {
        stored = on;
        return;
    }
    reporter.Format("%s", writes.Failure().c_str());
    reporter.ShowLastError(theFrame);
    if (IsWindow())
        CheckDlgButton(boxId, stored);
}

void PhonePortsPage::OnNext()
{
    OpenPageBusy<OperatingModePage>(device);
}
