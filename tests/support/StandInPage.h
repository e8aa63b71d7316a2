#pragma once

#include "app/WizardPage.h"

#include <vector>

class RouterDevice;

// Stands in for the pages that open the registration: a selection page, as the tools page is,
// whose buttons open the user page with box 203 (as the tools page does) or the intro page with
// box 204 or 205 (as the save page does), and which keeps the codes its pages report.
class StandInPage : public WizardPage {
public:
    static constexpr int kRegisterId = 1201;
    static constexpr int kAfterAutomaticId = 1202;
    static constexpr int kAfterManualId = 1203;
    static constexpr const char* kTitle = "Registration stand-in";

    StandInPage(RouterDevice* device, WizardPage* owner);
    // Opens the stand-in in place of the options page (on the program's thread).
    static void Open();

    void OnPageReturn(int code) override;

    static std::vector<int> codes;

private:
    RouterDevice* device; // not owned: the search page's
};
