#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WaitPopup.h"
#include "app/WizardPage.h"
#include "platform/window/WeakWindowRef.h"

#include <memory>
#include <string>

class RouterDevice;

// The router's ISDN set-up: switch type and, per B channel, phone number and SPID. Every change
// goes to the router when its field loses the focus. In an automatic run the page first lets
// the router detect the switch type and the SPIDs, under the "Configuring ISDN Line" popup.
class IsdnReviewPage : public WizardPage {
public:
    static constexpr int kTemplateId = 145;
    static constexpr int kTimerId = 2;
    static constexpr int kPopupTemplateId = 174;
    static constexpr int kSwitchTypeId = 1070;
    static constexpr int kEnable1Id = 1066;
    static constexpr int kEnable2Id = 1067;
    static constexpr int kNumber1Id = 1068;
    static constexpr int kNumber2Id = 1069;
    static constexpr int kSpid1Id = 1071;
    static constexpr int kSpid2Id = 1072;
    static constexpr int kNumber1LabelId = 1077;
    static constexpr int kNumber2LabelId = 1078;
    static constexpr int kSpid1LabelId = 1075;
    static constexpr int kSpid2LabelId = 1076;
    // Steps allowed before the popup is up; once it is, only the user ends the wait.
    static constexpr unsigned kStepsWithoutPopup = 100;

    IsdnReviewPage(RouterDevice* device, WizardPage* owner);
    ~IsdnReviewPage() override;

    void OnPageReturn(int code) override;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    // One of the four fields written to the router when it loses the focus.
    struct Field {
        int editId;
        int channel;
        bool spid;
    };

    void OnTimer(int timerId);
    void RunState();
    void DetectStep(int& delayMs);
    void ShowSwitchType();
    void ShowSpid(int channel);
    void ShowChannel(int channel, bool enabled);
    void OnEnableClicked(int enableId);
    void UpdateNext();
    // Writes the field's text when it differs from the stored value; false when the router
    // refused it (the message has been shown and the field shows the stored value again).
    bool WriteField(const Field& field);
    void OnSwitchTypeChanged();
    void OnNext();
    void Leave(int code);
    void DropPopup();

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
    int pageState = 1;
    int detectionStep = 0;
    unsigned stepLimit = kStepsWithoutPopup;
    bool detectionSucceeded = false;
    // The popup before its window is made, then the window it deletes itself with.
    std::unique_ptr<WaitPopup> pendingPopup;
    WeakWindowRef<WaitPopup> shownPopup;
};
