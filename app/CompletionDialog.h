#pragma once

#include "platform/window/ErrorReporter.h"
#include "platform/window/Dialog.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

class Settings;

// The modal box at the end of a flow: OK returns to the selection page (1); Add Modem, where
// the template has it, starts this system's modem or network set-up and leaves the wizard (1062).
class CompletionDialog : public Dialog {
public:
    // Add Modem starts what `settings` name, else a known set-up program.
    CompletionDialog(int templateId, Window* parentWindow, const Settings& settings);

    // Which set-up program Add Modem starts: 0 none on this system, 1 the one the settings name
    // (System/ModemSetup), 2 a known one found on PATH.
    int SetupClass() const { return setupClass; }
    const std::string& SetupProgram() const { return setupProgram; }
    const std::vector<std::string>& SetupArguments() const { return setupArguments; }

protected:
    bool OnInitDialog() override;
    // Escape and the close box count as OK.
    void OnCancel() override { EndDialog(kIdOk); }

private:
    void OnAddModem();

    ErrorReporter reporter;
    int setupClass = 0;
    std::string setupProgram;
    std::vector<std::string> setupArguments;
};
