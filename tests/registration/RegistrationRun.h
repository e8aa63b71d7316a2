#pragma once

#include "tests/setup/WizardRun.h"
#include "tests/support/StandInPage.h"

#include "model/RegistrationRecord.h"
#include "setup/WizardState.h"

#include <functional>
#include <string>
#include <vector>

// The wizard up to its options page, with a stand-in for the pages that open the registration
// (the tools page and the end of both configuration flows), settings that match the simulated
// registration service, and the registration profile removed before and after.
class RegistrationRun : public WizardRun {
protected:
    static constexpr int kRegisterId = StandInPage::kRegisterId;
    static constexpr int kAfterAutomaticId = StandInPage::kAfterAutomaticId;
    static constexpr int kAfterManualId = StandInPage::kAfterManualId;
    static constexpr const char* kStandInTitle = StandInPage::kTitle;

    void SetUp() override;
    void TearDown() override;

    // The settings file the run reads; a test may change a value before the call.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& changes = {});

    // A router, the search, the options page, then the stand-in page.
    SimRouter& StartAtStandIn(const SimRouterOptions& options = {});
    // The codes the stand-in's pages reported to it, in order.
    std::vector<int> ReturnedCodes();

    WizardState State();
    void ChangeState(const std::function<void(WizardState&)>& change);

    // From the user page through the supplier page with Next, typing the record's rows 1 to 20
    // (the two lists by selection where the row holds an item, else left alone).
    void FillChain(const RegistrationRecord& record);
    // The rows a person would type, every one of them different.
    static RegistrationRecord SampleRecord();

    std::string profilePath;
    std::string settingsPath;
    std::string keptFiles; // where the simulated registration host leaves the files written
};
