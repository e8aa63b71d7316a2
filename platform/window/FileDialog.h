#pragma once

#include "platform/window/Window.h"

#include <cstdint>
#include <string>
#include <vector>

// Option flags of a file dialog (the values the desktop platform gave them).
namespace FileDialogFlag {
constexpr uint32_t kReadOnly = 0x1;
constexpr uint32_t kOverwritePrompt = 0x2;
constexpr uint32_t kHideReadOnly = 0x4;
constexpr uint32_t kNoChangeDir = 0x8;
constexpr uint32_t kPathMustExist = 0x800;
constexpr uint32_t kFileMustExist = 0x1000;
}

// A file open or save dialog. It is modal to its parent's top-level window; the desktop shows it
// (the Qt desktop as a real file dialog, the headless desktop as a question to the script) and
// answers it through Complete. DoModal returns kIdOk (1) with a path, kIdCancel (2), or 0 when
// the dialog failed (last error set).
class FileDialog {
public:
    struct Filter {
        std::string description; // "Config Files (*.cfg)"
        std::vector<std::string> patterns; // {"*.cfg"}
    };

    // `filter` in the desktop platform's form: "Config Files (*.cfg)|*.cfg|All Files (*.*)|*.*||".
    FileDialog(bool openDialog, const std::string& defaultExtension, const std::string& fileName,
        uint32_t flags, const std::string& filter, Window* parentWindow = nullptr);

    int DoModal();

    // Ends the dialog (from a backend or the script): result kIdOk with a path, kIdCancel, or 0
    // with an error code that becomes the program's last error. For kIdOk the default extension
    // is added to a name without one, and with kFileMustExist a path that does not exist is
    // refused (returns false; the dialog stays open). False as well when the dialog is not open.
    bool Complete(int result, const std::string& path = {}, int error = 0);
    bool IsOpen() const { return open; }

    bool IsOpenDialog() const { return openDialog; }
    const std::string& DefaultExtension() const { return defaultExtension; }
    const std::string& InitialFileName() const { return initialName; }
    uint32_t Flags() const { return flags; }
    const std::vector<Filter>& Filters() const { return filters; }
    Window* Parent() const { return parent; }

    // The answer: full path, file name with extension, extension without the dot.
    std::string GetPathName() const { return path; }
    std::string GetFileName() const;
    std::string GetFileExt() const;

    static std::vector<Filter> ParseFilter(const std::string& filter);

private:
    bool openDialog;
    std::string defaultExtension;
    std::string initialName;
    uint32_t flags;
    std::vector<Filter> filters;
    Window* parent; // not owned
    bool open = false;
    bool answered = false;
    int result = 0;
    int failure = 0;
    std::string path;
};
