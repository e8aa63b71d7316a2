#include "tools/TestCallPage.h"

#include "app/BusyScope.h"
#include "app/WizardFrame.h"
#include "model/DialCheck.h"
#include "model/JobTexts.h"
#include "model/RouterDevice.h"
#include "platform/os/LastError.h"
#include "setup/SaveNvramPage.h"
#include "setup/WizardState.h"

TestCallPage::TestCallPage(int fromTools, RouterDevice* device, WizardPage* owner)
    : WizardPage(kTemplateId, owner), fromTools(fromTools), device(device)
{
    MapClicked(ControlId::kMakeCall, [this](int) { OnMakeCall(); });
    MapClicked(kNextId, [this](int) { OnNext(); });
    MapClicked(kPreviousId, [this](int) { EndPage(kPagePrevious); });
}

// Shown again after the save page, the page leaves the focus where it is.
void TestCallPage::OnPageReturn(int code)
{
    if (code == kPageFinished || code == kPageCancelled || code == kPageExit) {
        EndPage(code);
        return;
    }
    ShowWindow(kShow);
    ShowIdle();
}

bool TestCallPage::OnInitDialog()
{
    if (fromTools)
        SetDlgItemText(kNextId, "Finish");
    ApplyTitleFont();
    ShowIdle();
    return true;
}

void TestCallPage::OnMakeCall()
{
    BusyScope busy;
    WizardState& state = *theWizardState;
    // What cannot be dialled is told with its field and never reaches the router.
    std::string refusal = DialCheck::Refusal(state.outsideLinePrefix, state.callWaitingPrefix, state.testNumber);
    if (!refusal.empty()) {
        reporter.Format(JobTexts::kTestCallFailed, state.testNumber.c_str());
        reporter.Format("\n\n%s", refusal.c_str());
        SetLastError(0);
        reporter.ShowLastError(theFrame);
        return;
    }
    if (device->TestCall(state.outsideLinePrefix + state.callWaitingPrefix + state.testNumber)) {
        state.callConnected = 1;
        if (theFrame)
            theFrame->MessageBox(JobTexts::kTestCallDone, "Test Call");
    } else {
        // The number alone: the prefixes are the user's own setting, not what failed.
        reporter.Format(JobTexts::kTestCallFailed, state.testNumber.c_str());
        reporter.ShowLastError(theFrame);
    }
}

void TestCallPage::OnNext()
{
    if (!fromTools) {
        OpenPageBusy<SaveNvramPage>(device);
        return;
    }
    EndWithCompletion(TemplateId::kTestCompleted);
}
