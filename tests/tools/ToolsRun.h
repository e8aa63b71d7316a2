#pragma once

#include "tests/setup/WizardRun.h"

#include "link/RouterLink.h"
#include "platform/window/FileDialog.h"
#include "platform/window/ProgressControl.h"
#include "setup/OptionsPage.h"
#include "setup/SearchPage.h"

#include <string>

// The wizard run up to the tools page, with what the tools page tests look at.
class ToolsRun : public WizardRun {
protected:
    static constexpr const char* kToolsTitle = "Please select one of the following tools.";

    // From the start of the wizard to the tools page.
    void OpenTools();
    // Selects a tool (by its button text) and presses Next.
    void StartTool(const char* tool);
    // The file dialog that the page opens on its first tick, or null.
    FileDialog* AwaitFileDialog();
    // The open box's caption and text, answered with OK.
    std::string TakeMessage();
    // True when the link's port has the settings the link configured it with.
    bool PortSettingsRestored();
    // The firmware page's progress bar (made inside control 1104), or null.
    ProgressControl* FirmwareProgress() const;
};

// A folder entry that exists but that no one (root included) can open as a file.
void MakeSocket(const std::string& path);
