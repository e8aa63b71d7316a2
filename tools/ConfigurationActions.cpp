// The tools page's save and restore of the router's configuration: file dialogs, the wait
// cursor and busy animation while the file is handled, and the outcome told to the user.
#include "tools/ConfigurationActions.h"

#include "app/BusyScope.h"
#include "platform/window/ErrorReporter.h"
#include "app/WizardFrame.h"
#include "model/ConfigurationFile.h"
#include "model/RegisterCache.h"
#include "model/RouterDevice.h"
#include "platform/window/FileDialog.h"
#include "platform/window/MessageBoxDialog.h"

namespace {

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
    if (answer != kIdCancel) {
        ErrorReporter reporter;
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
    switch (ConfigurationFile::Save(path, device.Registers(), error)) {
    case ConfigurationFile::Outcome::Done:
        MessageBoxDialog::Show(optionsPage, "Configuration settings successfully saved.", "Save");
        break;
    case ConfigurationFile::Outcome::CannotCreate:
        reporter.Format("Error creating configuration file %s.", path.c_str());
        reporter.ShowError(theFrame, error);
        break;
    default:
        reporter.Format("Error writing configuration file %s.", path.c_str());
        reporter.ShowError(theFrame, error);
        break;
    }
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
    switch (ConfigurationFile::Load(path, scratch, line, error)) {
    case ConfigurationFile::Outcome::Done:
        if (device.RestoreFrom(scratch)) {
            MessageBoxDialog::Show(optionsPage, "Configuration settings successfully restored.", "Restore");
        } else {
            reporter.Format("Unable to completely restore Corvane configuration\nfrom file %s.", path.c_str());
            reporter.ShowLastError(theFrame);
        }
        break;
    case ConfigurationFile::Outcome::CannotOpen:
        reporter.Format("Error opening configuration file %s.", path.c_str());
        reporter.ShowError(theFrame, error);
        break;
    case ConfigurationFile::Outcome::LineInError:
        reporter.Format("Configuration file %s has an error at line %ld.", path.c_str(), line);
        reporter.ShowLastError(theFrame);
        break;
    default:
        reporter.Format("Error reading configuration file %s.", path.c_str());
        reporter.ShowError(theFrame, error);
        break;
    }
}
