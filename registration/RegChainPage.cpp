/*
 * Carries the user through one step of the registration wizard. OnInitDialog fills the controls
 * from the shared theWizardState->registrationFields; OnNext checks them, writes them back and
 * opens the page that the derived class makes. The record is thus what passes typed values between
 * pages.
 */
#include "registration/RegChainPage.h"

#include "app/BusyScope.h"
#include "setup/WizardState.h"

// `fields` and `list` are kept as a view and a pointer, not copied, so what they refer to must
// outlive the page.
RegChainPage::RegChainPage(int templateId, RouterDevice* device, int completionTemplateId, WizardPage* owner,
    std::span<const FieldControl> fields, const ListControl* list)
    : WizardPage(templateId, owner)
    , device(device)
    , completionTemplateId(completionTemplateId)
    , fields(fields)
    , list(list)
{
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { OnPrevious(); });
}

bool RegChainPage::OnInitDialog()
{
    const RegistrationRecord& record = theWizardState->registrationFields;
    for (const FieldControl& field : fields)
        SetDlgItemText(field.controlId, record[field.row]);
    if (list) {
        if (ComboBoxControl* box = GetComboBox(list->controlId)) {
            for (const char* item : list->items)
                box->AddString(item);
            // The first item that begins with the stored text; an empty text selects nothing.
            if (!record[list->row].empty())
                box->SelectString(-1, record[list->row]);
        }
    }
    ApplyTitleFont();
    ShowIdle();
    return true;
}

void RegChainPage::StoreFields()
{
    RegistrationRecord& record = theWizardState->registrationFields;
    for (const FieldControl& field : fields)
        record[field.row] = GetDlgItemText(field.controlId);
    if (list) {
        ComboBoxControl* box = GetComboBox(list->controlId);
        int selection = box ? box->GetCurSel() : ComboBoxControl::kError;
        // No selection, or no such control, stores an empty text, which OnInitDialog shows as
        // nothing selected.
        record[list->row] = selection == ComboBoxControl::kError ? std::string() : box->GetLBText(selection);
    }
}

void RegChainPage::OnNext()
{
    if (!CheckFields())
        return;
    BusyScope busy;
    // Stored before the next page is made, so that page finds the new values in the record.
    StoreFields();
    OpenPage(MakeNextPage());
}

bool RegChainPage::FocusDefaultButton()
{
    if (Window* button = GetDlgItem(GetDefID()))
        GotoDlgCtrl(button);
    return false;
}
