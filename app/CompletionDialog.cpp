#include "app/CompletionDialog.h"

#include "app/PageCode.h"
#include "platform/window/Desktop.h"
#include "platform/files/Settings.h"
#include "platform/os/ProgramLauncher.h"
#include "platform/os/TextFormat.h"
#include "platform/window/MessageBoxDialog.h"
#include "resources/DialogTemplates.h"

#include <filesystem>
#include <sstream>

namespace {

// The set-up programs looked for when the settings name none, in this order.
constexpr const char* kKnownSetupPrograms[] = {
    "nm-connection-editor",
};

}

CompletionDialog::CompletionDialog(int templateId, Window* parentWindow, const Settings& settings) : Dialog(DialogTemplates::Find(templateId), parentWindow)
{
    MapClicked(ControlId::kAddModem, [this](int) { OnAddModem(); });

    // The setting is a program with its arguments, separated by blanks; it never goes to a shell.
    std::istringstream configured(settings.Get("System", "ModemSetup"));
    std::string word;
    std::vector<std::string> words;
    while (configured >> word)
        words.push_back(word);
    if (!words.empty()) {
        setupProgram = ProgramLauncher::Find(words[0]);
        if (!setupProgram.empty()) {
            setupClass = SetupClass::kConfigured;
            setupArguments.assign(words.begin() + 1, words.end());
            return;
        }
    }
    for (const char* known : kKnownSetupPrograms) {
        setupProgram = ProgramLauncher::Find(known);
        if (!setupProgram.empty()) {
            setupClass = SetupClass::kKnown;
            return;
        }
    }
}

// The focus starts on OK, so that Enter never leaves the wizard by surprise; Escape is OK too.
bool CompletionDialog::OnInitDialog()
{
    SetEscapeId(kIdOk);
    if (Window* ok = GetDlgItem(kIdOk))
        GotoDlgCtrl(ok);
    // The template's text speaks of the original system's set-up; this one names its own.
    if (GetDlgItem(ControlId::kAddModemText)) {
        SetDlgItemText(ControlId::kAddModemText,
            setupClass == SetupClass::kNone
                ? DialogTemplates::LoadString(StringId::kAddModemMissingText)
                : FormatText(DialogTemplates::LoadString(StringId::kAddModemLaunchText).c_str(),
                      std::filesystem::path(setupProgram).filename().c_str()));
    }
    return false;
}

// A set-up program that does not start is not reported: the wizard leaves all the same.
void CompletionDialog::OnAddModem()
{
    if (setupClass != SetupClass::kNone) {
        TheDesktop().StartProgram(setupProgram, setupArguments);
    } else {
        TheDesktop().Remark("Add Modem: no modem or network set-up program on this system");
        MessageBoxDialog::Show(this, DialogTemplates::LoadString(StringId::kNoModemSetupMessage), "Add Modem",
            MessageBoxKind::kWarning);
        if (!IsWindow())
            return;
    }
    EndDialog(kPageExit);
}
