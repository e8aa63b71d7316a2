#include "setup/OperatingModePage.h"

#include "app/WizardFrame.h"
#include "model/RouterDevice.h"
#include "platform/window/WaitCursor.h"
#include "tools/TestParamsPage.h"

namespace {

struct ModeButton {
    int buttonId;
    int mode;
    const char* failure;
};

// In the order in which a router in a mode the page cannot offer is moved to another.
inline constexpr ModeButton kModeButtons[] = {
    {ControlId::kAutoSelectMode, OperatingMode::AutoSelect, "Unable to set AutoSelect mode"},
    {ControlId::kMpMode, OperatingMode::InternetMp, "Unable to set MultiPoint access mode"},
    {ControlId::kMpPlusMode, OperatingMode::InternetMpPlus, "Unable to set MultiPoint-Plus access mode"},
    {ControlId::kPppMode, OperatingMode::InternetPpp, "Unable to set Internet access mode"},
    {ControlId::kPointToPointMode, OperatingMode::PointToPointV120, "Unable to set Point to Point access mode"},
};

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
        // A mode whose button is disabled ("Auto Select") cannot be shown as chosen: the router
        // is moved to the first mode the page offers, as if the user had clicked it.
        const ModeButton* current = ButtonOfMode(mode);
        Window* currentButton = current ? GetDlgItem(current->buttonId) : nullptr;
        if (currentButton && !currentButton->IsWindowEnabled()) {
            for (const ModeButton& button : kModeButtons) {
                Window* control = GetDlgItem(button.buttonId);
                if (control && control->IsWindowEnabled()) {
                    SetMode(button.buttonId);
                    break;
                }
            }
        }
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
    if (device->SetOperatingMode(button->mode)) {
        mode = button->mode;
        return;
    }
    reporter.Format("%s", button->failure);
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
