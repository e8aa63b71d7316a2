#pragma once

#include "WizardRun.h"

#include "resources/ResourceIds.h"
#include "sim/SimLineSetup.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// The wizard up to a configuration flow, with settings that propose the number the simulated
// router answers.
class ConfigFlowRun : public WizardRun {
protected:
    static constexpr const char* kDataNumber = "18005550100";
    static constexpr int kConfiguringPopup = TemplateId::kConfiguringLine;

    void SetUp() override
    {
        WizardRun::SetUp();
        // One file a process: ctest runs the cases side by side.
        settingsPath = ::testing::TempDir() + "config-flow-settings-" + std::to_string(getpid()) + ".ini";
        WriteSettings(std::string("[Test]\r\nDefaultTestNumber=") + kDataNumber + "\r\n");
        settings = Settings({settingsPath});
    }

    void TearDown() override
    {
        std::remove(settingsPath.c_str());
        WizardRun::TearDown();
    }

    void WriteSettings(const std::string& text) { std::ofstream(settingsPath, std::ios::binary) << text; }

    // A router set up for its NI1 line, with both numbers and SPIDs.
    SimRouter& ConfiguredRouter(const SimRouterOptions& options = {})
    {
        SimRouter& router = AddRouter(options);
        ConfigureForNi1(router);
        return router;
    }
    void ConfigureForNi1(SimRouter& router)
    {
        const SimRouterOptions& options = router.Options();
        router.SetRegister(50, "2", Now());
        router.SetRegister(51, options.lineNumber1, Now());
        router.SetRegister(52, SimLineSetup::SpidFor(SimSwitch::Ni1, options.lineNumber1), Now());
        router.SetRegister(53, options.lineNumber2, Now());
        router.SetRegister(54, SimLineSetup::SpidFor(SimSwitch::Ni1, options.lineNumber2), Now());
    }

    // From the welcome page to the first page of the automatic flow.
    void ToPhoneNumbers()
    {
        SearchToDone();
        OpenOptions();
        ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), "Configure ISDN Phone Numbers");
    }

    // From the welcome page to the review page of the manual flow, its start-up done.
    void ToManualReview()
    {
        SearchToDone();
        OpenOptions();
        ASSERT_TRUE(user->Click("Manually Configure the Corvane"));
        ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), "ISDN Configuration Review");
        ASSERT_TRUE(user->Wait(3000));
    }

    // The manual flow on from its review page: Next through each of these pages.
    void NextThrough(std::initializer_list<const char*> titles)
    {
        for (const char* title : titles) {
            ASSERT_TRUE(user->Click("Next >"));
            ASSERT_EQ(PageTitle(), title);
        }
    }

    // Both channels on with the line's own numbers, then Next: the detection starts.
    void EnterLineNumbers(SimRouter& router, const std::string& number2 = {})
    {
        for (int box : {ControlId::kChannel1Enable, ControlId::kChannel2Enable}) {
            if (!user->IsChecked(box)) {
                ASSERT_TRUE(user->Click(box));
            }
        }
        ASSERT_TRUE(user->Type(ControlId::kChannel1Number, router.Options().lineNumber1));
        ASSERT_TRUE(user->Type(ControlId::kChannel2Number, number2.empty() ? router.Options().lineNumber2 : number2));
        ASSERT_TRUE(user->Click("Next >"));
        ASSERT_EQ(PageTitle(), "ISDN Configuration Review");
    }

    // The "Configuring ISDN Line" popup came and went; the page's last steps (a tick and an
    // exchange with the router each) have run as well.
    bool DetectionDone()
    {
        return user->WaitUntil([this] {
            return recorder.CountOf(kConfiguringPopup) > 0 && user->ActiveCaption() != "Configuring ISDN Line";
        }, kLongWaitMs) && user->Wait(6000); // the show steps: a few exchanges, each written value read back
    }

    size_t Mark(SimRouter& router) { return router.Log().Commands().size(); }
    std::vector<std::string> CommandsSince(SimRouter& router, size_t mark)
    {
        std::vector<std::string> all = router.Log().Commands();
        return {all.begin() + std::min(mark, all.size()), all.end()};
    }

    std::string settingsPath;
};
