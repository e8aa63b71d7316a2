#include "registration/RegDialOptionsPage.h"

#include "registration/RegSendPage.h"
#include "setup/OptionsPage.h"

#include <tuple>

namespace {
constexpr const char* kOutsideLinePrefix = "9,";
constexpr const char* kCallWaitingPrefix = "*70,";
}

RegDialOptionsPage::RegDialOptionsPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner)
{
    MapClicked(kOutsideLineCheckId, [this](int) { OnCheck(kOutsideLineCheckId, kOutsideLineEditId); });
    MapClicked(kCallWaitingCheckId, [this](int) { OnCheck(kCallWaitingCheckId, kCallWaitingEditId); });
}

bool RegDialOptionsPage::OnInitDialog()
{
    for (auto [checkId, editId, prefix] : {std::tuple {kOutsideLineCheckId, kOutsideLineEditId, kOutsideLinePrefix},
             std::tuple {kCallWaitingCheckId, kCallWaitingEditId, kCallWaitingPrefix}}) {
        CheckDlgButton(checkId, 0);
        SetDlgItemText(editId, prefix);
        OnCheck(checkId, editId);
    }
    return RegChainPage::OnInitDialog();
}

void RegDialOptionsPage::OnCheck(int checkId, int editId)
{
    if (Window* edit = GetDlgItem(editId))
        edit->EnableWindow(IsDlgButtonChecked(checkId) != 0);
}

std::string RegDialOptionsPage::CheckedText(int checkId, int editId) const
{
    return IsDlgButtonChecked(checkId) ? GetDlgItemText(editId) : std::string();
}

void RegDialOptionsPage::StoreFields()
{
    theOptionsPage->outsideLinePrefix = CheckedText(kOutsideLineCheckId, kOutsideLineEditId);
    theOptionsPage->callWaitingPrefix = CheckedText(kCallWaitingCheckId, kCallWaitingEditId);
}

WizardPage* RegDialOptionsPage::MakeNextPage()
{
    return new RegSendPage(device, completionTemplateId, this);
}
