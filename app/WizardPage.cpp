/*
 * Carries results between the wizard's pages. Their windows belong to the frame, while `owner` is
 * the page that hears how this one ended. EndPage hands a code to the owner, which either shows
 * itself again or ends in turn, so an exit climbs up to the frame.
 */
#include "app/WizardPage.h"

#include "app/CompletionDialog.h"
#include "app/WizardFrame.h"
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

// For the frame itself: it has no owner to report to and does not delete itself, since SetupApp
// holds it on the stack.
WizardPage::WizardPage(int templateId, Window* parentWindow)
    : Dialog(DialogTemplates::Find(templateId), parentWindow), owner(nullptr)
{
}

void WizardPage::EndPage(int code)
{
    if (owner)
        owner->OnPageReturn(code);
    DestroyWindow();
}

void WizardPage::EndWithCompletion(int completionTemplateId)
{
    CompletionDialog completion(completionTemplateId, this, theFrame->GetSettings());
    int result = completion.DoModal();
    // The window can go while the box is up; ending the page again would then report to the owner
    // wrongly.
    if (!IsWindow())
        return;
    EndPage(result == kPageExit ? kPageExit : kPageFinished);
}

void WizardPage::UpdateNextButton()
{
    // A page without a Next button uses Finish as its forward button.
    int forwardId = GetButton(kNextId) ? kNextId : kFinishId;
    ButtonControl* forward = GetButton(forwardId);
    if (!forward)
        return;
    bool enable = CanGoNext();
    forward->EnableWindow(enable);
    if (!enable)
        return;
    SetDefID(forwardId);
    forward->SetDefaultLook(true);
    for (int id : {kCancelId, kExitId})
        if (ButtonControl* other = GetButton(id))
            other->SetDefaultLook(false);
}

void WizardPage::ReturnAsSelectionPage(int code)
{
    if (code == kPageExit)
        EndPage(code);
    else
        ShowAgain();
}

// Finished, cancelled and exit pass on to this page's own owner; kPagePrevious (1041) stops here
// and brings this page back.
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
    ShowIdle();
}

void WizardPage::ShowBusy()
{
    if (theFrame)
        theFrame->ShowBusy();
}

void WizardPage::ShowIdle()
{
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

void WizardPage::EnableLabels(int numberId, int textId)
{
    for (int id : {numberId, textId})
        if (Window* label = GetDlgItem(id))
            label->EnableWindow(true);
}

void WizardPage::OnCancel()
{
    // Without a Cancel button on the page, Escape is ignored.
    if (GetDlgItem(kIdCancel))
        EndPage(kPageCancelled);
}
