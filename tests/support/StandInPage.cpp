#include "tests/support/StandInPage.h"

#include "registration/RegIntroPage.h"
#include "registration/RegUserPage.h"
#include "setup/OptionsPage.h"

namespace {
constexpr ControlTemplate kStandInControls[] = {
    {1037, ControlKind::Static, StandInPage::kTitle, 7, 7, 236, 21},
    {StandInPage::kRegisterId, ControlKind::PushButton, "Register", 10, 40, 100, 14, ControlFlag::kTabStop},
    {StandInPage::kAfterAutomaticId, ControlKind::PushButton, "After automatic", 10, 60, 100, 14, ControlFlag::kTabStop},
    {StandInPage::kAfterManualId, ControlKind::PushButton, "After manual", 10, 80, 100, 14, ControlFlag::kTabStop},
    {1062, ControlKind::PushButton, "Exit", 193, 234, 50, 14, ControlFlag::kTabStop},
};
constexpr DialogTemplate kStandInTemplate = {9201, "", 116, 0, 250, 255,
    DialogStyle::kChild | DialogStyle::kVisible, "MS Sans Serif", 8, kStandInControls};
}

std::vector<int> StandInPage::codes;

StandInPage::StandInPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(&kStandInTemplate, owner), device(device)
{
    MapClicked(kRegisterId, [this](int) { OpenPage(new RegUserPage(this->device, 203, this)); });
    MapClicked(kAfterAutomaticId, [this](int) { OpenPage(new RegIntroPage(this->device, 204, this)); });
    MapClicked(kAfterManualId, [this](int) { OpenPage(new RegIntroPage(this->device, 205, this)); });
    MapClicked(kExitId, [this](int) { EndPage(kPageExit); });
}

void StandInPage::Open()
{
    codes.clear();
    auto* page = new StandInPage(theOptionsPage->Device(), theOptionsPage);
    theOptionsPage->ShowWindow(kHide);
    page->Create();
}

void StandInPage::OnPageReturn(int code)
{
    codes.push_back(code);
    ReturnAsSelectionPage(code);
}
