#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/StepTimer.h"
#include "app/WaitPopupSlot.h"
#include "app/WizardPage.h"
#include "model/AutoConfiguration.h"
#include "resources/ResourceIds.h"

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
    bool CanGoNext() const override;

private:
    // One state of the start-up machine; the period of the next tick, or StepTimer::kStop.
    int RunState();
    void DetectStep(int& delayMs);
    void ShowSwitchType();
    void ShowSpid(int channel);
    void ShowChannel(int channel, bool enabled);
    void OnEnableClicked(int enableId);
    // Writes the text of edit `editId` (channel's number, or its SPID) when it differs from the
    // stored value; false when the router refused it (the message has been shown and the field
    // shows the stored value again).
    bool WriteField(int editId, int channel, bool spid);
    void OnSwitchTypeChanged();
    void OnNext();
    void Leave(int code);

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
    // The detection's waits keep the window usable; every other state shows the hourglass.
    StepTimer steps {*this, kTimerId, [this] { return RunState(); },
        {.keepsCursor = [this] { return pageState == kDetect; }}};
    unsigned stepLimit = kStepsWithoutPopup;
    AutoConfiguration autoConfiguration; // the automatic run: its detection and settle
    bool writingField = false; // a field's write (and its message) is under way
    // An automatic run shows its popup once the detection has to wait, and tries only once.
    bool popupDue = false;
    WaitPopupSlot configuringPopup {TemplateId::kConfiguringLine, kStepsWithoutPopup};
};
