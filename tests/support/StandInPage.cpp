/*
 * Provides a small page whose buttons open the registration pages directly, so that tests can
 * reach them without the pages that normally lead there. Open hides the options page and puts this
 * one up with the same device. When an opened page ends, its code arrives in OnPageReturn, which
 * records it and then lets the base class act on it.
 */
#include "tests/support/StandInPage.h"

#include "registration/RegIntroPage.h"
#include "registration/RegUserPage.h"
#include "setup/OptionsPage.h"

namespace {
constexpr ControlTemplate kStandInControls[] = {
    {1037, ControlKind::Static, StandInPage::kTitle, 7, 7, 236, 21},
    {StandInPage::kRegisterId, ControlKind::PushButton, "Register", 10, 40, 100, 14, ControlFlag::kTabStop},
    {StandInPage::kAfterAutomaticId, ControlKind::PushButton, "After automatic", 10, 60, 100, 14,
        ControlFlag::kTabStop},
    {StandInPage::kAfterManualId, ControlKind::PushButton, "After manual", 10, 80, 100, 14, ControlFlag::kTabStop},
    {1062, ControlKind::PushButton, "Exit", 193, 234, 50, 14, ControlFlag::kTabStop},
};
constexpr DialogTemplate kStandInTemplate
    = {9201, "", 116, 0, 250, 255, DialogStyle::kChild | DialogStyle::kVisible, "MS Sans Serif", 8, kStandInControls};
} // namespace

std::vector<int> StandInPage::codes;

StandInPage::StandInPage(RouterDevice* device, WizardPage* owner)
    : WizardPage(&kStandInTemplate, owner)
    , device(device)
{
    // The constructor's parameter hides the member, so this->device is needed to read the member
    // when the click comes.
    MapClicked(kRegisterId, [this](int) { OpenPage<RegUserPage>(this->device, TemplateId::kRegistrationCompleted); });
    MapClicked(
        kAfterAutomaticId, [this](int) { OpenPage<RegIntroPage>(this->device, TemplateId::kAutomaticCompleted); });
    MapClicked(kAfterManualId, [this](int) { OpenPage<RegIntroPage>(this->device, TemplateId::kManualCompleted); });
    MapClicked(kExitId, [this](int) { EndPage(kPageExit); });
}

void StandInPage::Open()
{
    // The list is static and outlives the page, so codes of an earlier run are dropped here.
    codes.clear();
    theOptionsPage->ShowWindow(kHide);
    OpenWindow(std::make_unique<StandInPage>(theOptionsPage->Device(), theOptionsPage));
}

void StandInPage::OnPageReturn(int code)
{
    codes.push_back(code);
    ReturnAsSelectionPage(code);
}
