#include "tools/ToolsPage.h"

#include "app/BusyScope.h"
#include "registration/RegUserPage.h"
#include "tools/ConfigurationActions.h"
#include "tools/FirmwarePage.h"
#include "tools/TestParamsPage.h"

namespace {
// The first checked of these decides; the test is the tool of a page with nothing else checked.
constexpr int kDecidingOrder[] = {ControlId::kFirmwareTool, ControlId::kRegisterTool, ControlId::kRestoreTool,
    ControlId::kSaveTool};
// The radio buttons' ids run from the first to the last of these.
constexpr int kFirstToolId = ControlId::kFirmwareTool;
constexpr int kLastToolId = ControlId::kRegisterTool;
}

ToolsPage::ToolsPage(RouterDevice* device, WizardPage* owner) : WizardPage(kTemplateId, owner), device(device)
{
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool ToolsPage::OnInitDialog()
{
    CheckRadioButton(kFirstToolId, kLastToolId, ControlId::kTestTool);
    ApplyTitleFont();
    ShowIdle();
    // No control takes the focus at the start.
    return false;
}

int ToolsPage::ChosenTool() const
{
    for (int id : kDecidingOrder)
        if (IsDlgButtonChecked(id))
            return id;
    return ControlId::kTestTool;
}

void ToolsPage::OnNext()
{
    BusyScope busy;
    // Save and restore report to the user themselves; their success boxes belong to the options
    // page.
    switch (ChosenTool()) {
    case ControlId::kFirmwareTool:
        OpenPage<FirmwarePage>(device);
        break;
    case ControlId::kRegisterTool:
        OpenPage<RegUserPage>(device, TemplateId::kRegistrationCompleted);
        break;
    case ControlId::kRestoreTool:
        RestoreConfiguration(this, Owner(), *device);
        break;
    case ControlId::kSaveTool:
        SaveConfiguration(this, Owner(), *device);
        break;
    default:
        OpenPage<TestParamsPage>(TestParamsPage::kStandAloneTest, device);
        break;
    }
}
