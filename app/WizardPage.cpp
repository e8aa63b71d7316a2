#include "app/WizardPage.h"

#include "app/WizardFrame.h"
#include "platform/window/Desktop.h"
#include "resources/DialogTemplates.h"

WizardPage::WizardPage(int templateId, WizardPage* owner) : Dialog(DialogTemplates::Find(templateId), theFrame), owner(owner)
{
    DeleteSelfAfterDestroy();
}

WizardPage::WizardPage(const DialogTemplate* pageTemplate, WizardPage* owner)
    : Dialog(pageTemplate, theFrame), owner(owner)
{
    DeleteSelfAfterDestroy();
}

WizardPage::WizardPage(int templateId, Window* parentWindow)
    : Dialog(DialogTemplates::Find(templateId), parentWindow), owner(nullptr)
{
}

bool WizardPage::OpenPage(WizardPage* next)
{
    if (!next)
        return false;
    ShowWindow(kHide);
    if (next->Create())
        return true;
    // A page whose window was never made is still ours to free; one that was made and ended
    // while it started deletes itself.
    if (!TheDesktop().Loop().IsScheduledForDelete(next))
        delete next;
    ShowAgain();
    return false;
}

void WizardPage::EndPage(int code)
{
    if (owner)
        owner->OnPageReturn(code);
    DestroyWindow();
}

void WizardPage::ReturnAsSelectionPage(int code)
{
    if (code == kPageExit)
        EndPage(code);
    else
        ShowAgain();
}

void WizardPage::ReturnAsFlowPage(int code)
{
    if (code == kPageFinished || code == kPageCancelled || code == kPageExit)
        EndPage(code);
    else
        ShowAgain();
}

void WizardPage::ShowAgain()
{
    ShowWindow(kShow);
    SetFocus();
    if (theFrame)
        theFrame->ShowIdle();
}

void WizardPage::ApplyTitleFont()
{
    if (!theTitleFont)
        return;
    if (Window* title = GetDlgItem(kTitleId))
        title->SetFont(*theTitleFont);
}

void WizardPage::OnCancel()
{
    if (GetDlgItem(kIdCancel))
        EndPage(kPageCancelled);
}
