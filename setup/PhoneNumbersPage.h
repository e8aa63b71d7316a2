#pragma once

#include "platform/window/ErrorReporter.h"
#include "app/WizardPage.h"
#include "model/DetectionChoices.h"
#include "resources/ResourceIds.h"

class RouterDevice;

// First page of an automatic configuration: the two directory numbers of the line and which B
// channels are in use. Talks to no router; the review page's detection uses the numbers.
class PhoneNumbersPage : public WizardPage {
public:
    static constexpr int kTemplateId = TemplateId::kPhoneNumbersPage;
    static constexpr size_t kNumberLength = DetectionChoices::kNumberLength;

    PhoneNumbersPage(RouterDevice* device, WizardPage* owner);

    void OnPageReturn(int code) override { ReturnAsFlowPage(code); }

protected:
    bool OnInitDialog() override;
    // Every enabled channel needs a whole number; with both channels off Next is always allowed.
    bool CanGoNext() const override;

private:
    void ShowChannel(int enableId, int labelId, int numberId, bool enabled, const std::string& number);
    void OnEnableClicked(int enableId);
    void CopyNumber();
    void OnNext();

    ErrorReporter reporter;
    RouterDevice* device; // not owned: the search page's
};
