#pragma once

#include "app/OpenWindow.h"
#include "app/PageCode.h"
#include "platform/window/Dialog.h"
#include "platform/window/WaitCursor.h"
#include "resources/ResourceIds.h"

#include <memory>
#include <utility>

// A page of the wizard: a modeless child dialog shown inside the frame. A page opens the next
// page with itself as owner and hides; a page that ends reports a PageCode to its owner, destroys
// its window and deletes itself (after its handler has returned).
//
// A page class: derives from WizardPage, takes its owner as its last constructor argument,
// passes its template id and owner, maps its buttons in the constructor and overrides
// OnPageReturn with ReturnAsSelectionPage or ReturnAsFlowPage when it opens pages of its own.
// A page whose Next waits for input or work says when it may be pressed in CanGoNext and calls
// UpdateNextButton whenever that may have changed. The rest of the page kit: StepTimer for work
// in timer steps, WaitPopupSlot for a wait under a popup, PageProgressBar, PageControls.
class WizardPage : public Dialog {
public:
    // The controls every page template has, under the names pages use.
    static constexpr int kTitleId = ControlId::kTitle;
    static constexpr int kNextId = ControlId::kNext;
    static constexpr int kPreviousId = ControlId::kPrevious;
    static constexpr int kExitId = ControlId::kExit;
    // Finish stands in for Next on the last page of a flow; Cancel or Exit share its line.
    static constexpr int kFinishId = ControlId::kOk;
    static constexpr int kCancelId = ControlId::kCancel;

    // A page on template `templateId`, child of theFrame, opened by `owner` (null only for the
    // frame itself).
    WizardPage(int templateId, WizardPage* owner);
    // The same on a template built at run time (not owned; it must outlive the page).
    WizardPage(const DialogTemplate* pageTemplate, WizardPage* owner);

    // Creates the page window inside the frame; false when it could not be made.
    using Dialog::Create;

    // A page opened by this one ended with `code`. The base does nothing.
    virtual void OnPageReturn(int code) {}

    WizardPage* Owner() const { return owner; }

    // The frame's busy or idle animation; nothing while there is no frame.
    static void ShowBusy();
    static void ShowIdle();

protected:
    // The frame: parent `parentWindow`, does not delete itself (it runs modally as a local).
    WizardPage(int templateId, Window* parentWindow);

    // Opens the next page, made as P(args..., this): hides this page and creates the next one's
    // window. Returns a reference to the next page while it is up; null when its window could
    // not be made (the object is then gone and this page shows again).
    //     OpenPage<ViewConfigPage>(device);
    template <class P, class... Args>
    WeakWindowRef<P> OpenPage(Args&&... args)
    {
        return OpenPage(std::make_unique<P>(std::forward<Args>(args)..., this));
    }
    // The same for a page made elsewhere with this page as owner; a null `next` opens nothing
    // and leaves this page as it is.
    template <class P>
    WeakWindowRef<P> OpenPage(std::unique_ptr<P> next)
    {
        if (!next)
            return {};
        ShowWindow(kHide);
        WeakWindowRef<P> opened = OpenWindow(std::move(next));
        if (!opened)
            ShowAgain();
        return opened;
    }
    // Opens the next page as OpenPage<P>(args...) does, under the wait cursor and with the busy
    // animation, which the next page switches to idle when its start-up has finished.
    template <class P, class... Args>
    WeakWindowRef<P> OpenPageBusy(Args&&... args)
    {
        WaitCursor waitCursor;
        ShowBusy();
        return OpenPage<P>(std::forward<Args>(args)...);
    }
    // Reports `code` to the owner, then destroys this page's window. The object itself is only
    // scheduled for deletion: the event loop deletes it once its handlers have returned
    // (EventLoop::DeletePendingWindows), so the handler that called this may still return through it.
    void EndPage(int code);
    // The end of a flow: the completion box on `completionTemplateId`, then its result (OK, or
    // Add Modem to leave the wizard) to the owner, and this page goes. Nothing when the wizard
    // was closed while the box was open.
    void EndWithCompletion(int completionTemplateId);

    // Whether Next (or Finish) may be pressed now. The base: always.
    virtual bool CanGoNext() const { return true; }
    // Applies CanGoNext to the page's Next button, or its Finish button where it has no Next.
    // Enabled, the button becomes the default button with its look, which Cancel and Exit lose.
    void UpdateNextButton();

    // The two ways a page treats a code from a page it opened. A selection page (welcome,
    // search, options, tools) passes only Exit on; a flow page passes finished, cancelled and
    // Exit on. Any other code shows this page again.
    void ReturnAsSelectionPage(int code);
    void ReturnAsFlowPage(int code);
    // Shows this page again with the focus and the idle animation.
    void ShowAgain();

    // Puts the bold title font on control 1037 (page start).
    void ApplyTitleFont();
    // Lights a progress step: its number and its text label, which templates create greyed.
    void EnableLabels(int numberId, int textId);

    // Enter presses the default button (Dialog does that); Escape presses Cancel where the page
    // has one, and ends the page with kPageCancelled.
    void OnOK() override {}
    void OnCancel() override;

private:
    WizardPage* owner; // not owned: the page that opened this one
};
