#pragma once

#include "platform/window/ErrorReporter.h"
#include "platform/window/Dialog.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

class Settings;

// The modal box at the end of a flow: OK returns to the selection page (1); Add Modem, where
// the template has it, starts this system's modem or network set-up and leaves the wizard (1062).
// The box names that program in its text, or, on a system without one, says what to use instead.
class CompletionDialog : public Dialog {
public:
    // Which set-up program Add Modem starts.
    enum class SetupClass {
        kNone,       // none on this system
        kConfigured, // the one the settings name (System/ModemSetup)
        kKnown,      // a known one found on PATH
    };

    // Add Modem starts what `settings` name, else a known set-up program.
    CompletionDialog(int templateId, Window* parentWindow, const Settings& settings);

protected:
    bool OnInitDialog() override;
    // Escape and the close box count as OK.
    void OnCancel() override { EndDialog(kIdOk); }

private:
    void OnAddModem();

    ErrorReporter reporter;
    SetupClass setupClass = SetupClass::kNone;
    std::string setupProgram;
    std::vector<std::string> setupArguments;
};
