#include "app/CompletionDialog.h"

#include "app/PageCode.h"
#include "platform/window/Desktop.h"
#include "platform/files/Settings.h"
#include "resources/DialogTemplates.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

// The set-up programs looked for when the settings name none, in this order.
constexpr const char* kKnownSetupPrograms[] = {
    "nm-connection-editor",
};

// `name` as an executable path: a name with a slash as it stands, else the first match on PATH.
std::string FindExecutable(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::istringstream directories(path ? path : "");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        if (directory.empty())
            continue;
        std::string candidate = directory + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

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
        setupProgram = FindExecutable(words[0]);
        if (!setupProgram.empty()) {
            setupClass = 1;
            setupArguments.assign(words.begin() + 1, words.end());
            return;
        }
    }
    for (const char* known : kKnownSetupPrograms) {
        setupProgram = FindExecutable(known);
        if (!setupProgram.empty()) {
            setupClass = 2;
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
    return false;
}

// A set-up program that does not start is not reported: the wizard leaves all the same.
void CompletionDialog::OnAddModem()
{
    if (setupClass != 0)
        TheDesktop().StartProgram(setupProgram, setupArguments);
    else
        TheDesktop().Remark("Add Modem: no modem or network set-up program on this system");
    EndDialog(kPageExit);
}
