#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WizardPage.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// Places the test call, as often as the user likes. Next goes on to the save page in a
// configuration flow; from the tools page it reads "Finish" and ends with the completion box.
class TestCallPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kTestCallPage;

    TestCallPage(int fromTools, RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override;

protected:
    bool OnInitDialog() override;

private:
    void OnMakeCall();
    void OnNext();

    ErrorReporter reporter;
    int fromTools;
    RouterDevice* device; // not owned: the search page's
};
