#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WaitPopup.h"
#include "app/WizardPage.h"
#include "resources/ResourceIds.h"
#include "platform/window/WeakWindowRef.h"

#include <memory>
#include <string>

class RouterDevice;

// The router's ISDN set-up: switch type and, per B channel, phone number and SPID. Every change
// goes to the router when its field loses the focus. In an automatic run the page first lets
// the router detect the switch type and the SPIDs, under the "Configuring ISDN Line" popup.
class IsdnReviewPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kIsdnReviewPage;
    static constexpr int kTimerId = 2;
    // Steps allowed before the popup is up; once it is, only the user ends the wait.
    static constexpr unsigned kStepsWithoutPopup = 100;

    IsdnReviewPage(RouterDevice* device, WizardPage* owner);
    ~IsdnReviewPage() override;

    void OnPageReturn(int code) override;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnTimer(int timerId);
    void RunState();
    void DetectStep(int& delayMs);
    void ShowSwitchType();
    void ShowSpid(int channel);
    void ShowChannel(int channel, bool enabled);
    void OnEnableClicked(int enableId);
    void UpdateNext();
    // Writes the text of edit `editId` (channel's number, or its SPID) when it differs from the
    // stored value; false when the router refused it (the message has been shown and the field
    // shows the stored value again).
    bool WriteField(int editId, int channel, bool spid);
    void OnSwitchTypeChanged();
    void OnNext();
    void Leave(int code);
    void DropPopup();

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
    // The start-up machine, one state a tick.
    enum State {
        kPrepare,
        kDetect,
        kShowSwitchType,
        kShowSpid1,
        kShowSpid2,
        kStarted,
    };
    State pageState = kPrepare;
    unsigned stepLimit = kStepsWithoutPopup;
    bool detectionSucceeded = false;
    bool writingField = false; // a field's write (and its message) is under way
    // The popup before its window is made (it is shown once the detection has to wait), then
    // the window, which deletes itself.
    std::unique_ptr<WaitPopup> pendingPopup;
    WeakWindowRef<WaitPopup> shownPopup;
};
