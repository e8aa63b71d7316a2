#include "registration/RegDialOptionsPage.h"

#include "registration/RegSendPage.h"
#include "setup/WizardState.h"

namespace {

// A check box, the edit box it enables, and the prefix the page proposes there.
struct PrefixControl {
    int checkId;
    int editId;
    const char* proposed;
};

constexpr PrefixControl kOutsideLine = {ControlId::kUseOutsideLinePrefix, ControlId::kOutsideLinePrefix, "9,"};
constexpr PrefixControl kCallWaiting = {ControlId::kUseCallWaitingPrefix, ControlId::kCallWaitingPrefix, "*70,"};
constexpr PrefixControl kPrefixes[] = {kOutsideLine, kCallWaiting};

} // namespace

RegDialOptionsPage::RegDialOptionsPage(RouterDevice* device, int completionTemplateId, WizardPage* owner)
    : RegChainPage(kTemplateId, device, completionTemplateId, owner)
{
    for (const PrefixControl& prefix : kPrefixes)
        MapClicked(prefix.checkId, [this, prefix](int) { OnCheck(prefix.checkId, prefix.editId); });
}

bool RegDialOptionsPage::OnInitDialog()
{
    for (const PrefixControl& prefix : kPrefixes) {
        CheckDlgButton(prefix.checkId, 0);
        SetDlgItemText(prefix.editId, prefix.proposed);
        OnCheck(prefix.checkId, prefix.editId);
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
    theWizardState->outsideLinePrefix = CheckedText(kOutsideLine.checkId, kOutsideLine.editId);
    theWizardState->callWaitingPrefix = CheckedText(kCallWaiting.checkId, kCallWaiting.editId);
}

std::unique_ptr<WizardPage> RegDialOptionsPage::MakeNextPage()
{
    return std::make_unique<RegSendPage>(device, completionTemplateId, this);
}
