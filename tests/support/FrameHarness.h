#pragma once

#include "app/WizardFrame.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"

#include <string>
#include <vector>

// Runs the wizard frame on a headless desktop (virtual clock) for a test, with the clips looked
// for in `clipDirectories` only and Start opening the first page of `pages`. The frame's modal
// result lands in `result`.
struct FrameHarness {
    explicit FrameHarness(std::vector<std::string> clipDirectories = {}, PageFactory pages = {})
    {
        desktop.Start([this, clipDirectories, pages] {
            WizardFrame frame(nullptr, {pages, Settings(), clipDirectories});
            theFrame = &frame;
            result = frame.DoModal();
            theFrame = nullptr;
        });
    }

    HeadlessDesktop desktop;
    ScriptedUser user{desktop};
    int result = -100;
};
