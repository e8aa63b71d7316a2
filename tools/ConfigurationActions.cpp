// The tools page's save and restore of the router's configuration: file dialogs, the wait
// cursor and busy animation while the file is handled, and the outcome told to the user.
#include "tools/ConfigurationActions.h"

#include "app/BusyScope.h"
#include "platform/window/ErrorReporter.h"
#include "app/WizardFrame.h"
#include "model/ConfigurationFile.h"
#include "model/JobTexts.h"
#include "model/RegisterCache.h"
#include "model/RouterDevice.h"
#include "platform/window/FileDialog.h"
#include "platform/window/MessageBoxDialog.h"

namespace {

// Pairs of shown text and pattern, parted by bars and ended by two: "Configuration (*.cfg)" is
// shown and "*.cfg" does the matching.
constexpr const char* kFilter = "Configuration (*.cfg)|*.cfg|All Files (*.*)|*.*||";
constexpr const char* kExtension = "cfg"; // the dialog adds the dot
constexpr const char* kInitialName = "CV7.cfg";

// Runs the dialog and gives the chosen path. False when the user cancelled or the dialog
// failed, which is told with `failureText`.
bool ChoosePath(FileDialog& dialog, const char* failureText, std::string& path)
{
    int answer = dialog.DoModal();
    if (answer == kIdOk) {
        path = dialog.GetPathName();
        return true;
    }
    // A cancel stays silent; every other answer that is not OK counts as a failed dialog and is
    // reported with the last error.
    if (answer != kIdCancel) {
        ErrorReporter reporter;
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        reporter.Format("%s", failureText);
        reporter.ShowLastError(theFrame);
    }
    return false;
}

} // namespace

void SaveConfiguration(Window* page, Window* optionsPage, RouterDevice& device)
{
    ErrorReporter reporter;
    FileDialog dialog(false, kExtension, kInitialName, FileDialogFlag::kOverwritePrompt | FileDialogFlag::kHideReadOnly,
                      kFilter, page);
    std::string path;
    if (!ChoosePath(dialog, "Unable to create configuration file.", path))
        return;

    BusyScope busy;
    int error = 0;
    const ConfigurationFile::Outcome outcome = ConfigurationFile::Save(path, device.Registers(), error);
    if (outcome == ConfigurationFile::Outcome::Done) {
        MessageBoxDialog::Show(optionsPage, JobTexts::kSaved, "Save");
        return;
    }
    reporter.Format("%s", JobTexts::SaveFailure(outcome, path).c_str());
    reporter.ShowError(theFrame, error);
}

void RestoreConfiguration(Window* page, Window* optionsPage, RouterDevice& device)
{
    ErrorReporter reporter;
    RegisterCache scratch;
    FileDialog dialog(true, kExtension, "", FileDialogFlag::kFileMustExist | FileDialogFlag::kPathMustExist, kFilter,
                      page);
    std::string path;
    if (!ChoosePath(dialog, "Unable to open configuration file.", path))
        return;

    BusyScope busy;
    long line = 0;
    int error = 0;
    const ConfigurationFile::Outcome outcome = ConfigurationFile::Load(path, scratch, line, error);
    if (outcome == ConfigurationFile::Outcome::Done) {
        if (device.RestoreFrom(scratch)) {
            MessageBoxDialog::Show(optionsPage, JobTexts::kRestored, "Restore");
        } else {
            reporter.Format(JobTexts::kNotRestored, path.c_str());
            reporter.ShowLastError(theFrame);
        }
        return;
    }
    reporter.Format("%s", JobTexts::LoadFailure(outcome, path, line).c_str());
    // A line in error is the file's fault, which its load has set as the last error.
    if (outcome == ConfigurationFile::Outcome::LineInError)
        reporter.ShowLastError(theFrame);
    else
        reporter.ShowError(theFrame, error);
}
