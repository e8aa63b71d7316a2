#include "setup/OperatingModePage.h"

#include "app/WizardFrame.h"
#include "model/ConfigurationWrites.h"
#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "tools/TestParamsPage.h"

namespace {

struct ModeButton {
    int buttonId;
    int mode;
};

// A button for each mode of OperatingModeChoices; the router's mode shows even where the page
// does not offer it.
inline constexpr ModeButton kModeButtons[] = {
    {ControlId::kAutoSelectMode, OperatingMode::AutoSelect},
    {ControlId::kMpMode, OperatingMode::InternetMp},
    {ControlId::kMpPlusMode, OperatingMode::InternetMpPlus},
    {ControlId::kPppMode, OperatingMode::InternetPpp},
    {ControlId::kPointToPointMode, OperatingMode::PointToPointV120},
};

// Null when the mode has no button in the table; OnInitDialog then leaves the router's mode alone.
const ModeButton* ButtonOfMode(int mode)
{
    for (const ModeButton& button : kModeButtons)
        if (button.mode == mode)
            return &button;
    return nullptr;
}

const ModeButton* ButtonWithId(int buttonId)
{
    for (const ModeButton& button : kModeButtons)
        if (button.buttonId == buttonId)
            return &button;
    return nullptr;
}

} // namespace

OperatingModePage::OperatingModePage(RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), device(device)
{
    for (const ModeButton& button : kModeButtons)
        MapClicked(button.buttonId, [this](int id) { SetMode(id); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

bool OperatingModePage::OnInitDialog()
{
    if (device->GetOperatingMode(mode)) {
        // A mode the page does not offer ("Auto Select", its button disabled) cannot be shown as
        // chosen: the router is moved to the first mode offered, as if the user had clicked it.
        int opening = ConfigurationWrites::ModeOnOpening(mode);
        if (const ModeButton* button = ButtonOfMode(opening); button && opening != mode)
            SetMode(button->buttonId);
        ShowMode();
    }
    ApplyTitleFont();
    ShowIdle();
    return true;
}

void OperatingModePage::SetMode(int buttonId)
{
    const ModeButton* button = ButtonWithId(buttonId);
    if (!button)
        return;
    WaitCursor waitCursor;
    ConfigurationWrites writes(*device);
    if (writes.WriteMode(button->mode)) {
        mode = button->mode;
        return;
    }
    reporter.Format("%s", writes.Failure().c_str());
    reporter.ShowLastError(theFrame);
    if (IsWindow())
        ShowMode();
}

void OperatingModePage::ShowMode()
{
    for (const ModeButton& button : kModeButtons)
        CheckDlgButton(button.buttonId, button.mode == mode);
}

void OperatingModePage::OnNext()
{
    OpenPageBusy<TestParamsPage>(TestParamsPage::kFlowTest, device);
}
