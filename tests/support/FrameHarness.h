#pragma once

#include "app/WizardFrame.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/ScriptedUser.h"

#include <string>
#include <vector>

// Runs the wizard frame on a headless desktop (virtual clock) for a test, with the clips looked
// for in `clipDirectories` only. The frame's modal result lands in `result`.
struct FrameHarness {
    explicit FrameHarness(std::vector<std::string> clipDirectories = {})
    {
        desktop.Start([this, clipDirectories] {
            WizardFrame frame(nullptr);
            frame.SetClipDirectories(clipDirectories);
            theFrame = &frame;
            result = frame.DoModal();
            theFrame = nullptr;
        });
    }

    HeadlessDesktop desktop;
    ScriptedUser user{desktop};
    int result = -100;
};
