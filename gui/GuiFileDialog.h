#pragma once

#include "platform/window/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

// Qt's own file dialog set up for a file dialog of the window model: open or save, the filters
// (matching names case-insensitively, "*.*" also matching names without a dot), the default
// extension, must-exist and the overwrite prompt. Qt's own dialog rather than the system's, so
// that it looks and behaves the same everywhere.
class GuiFileDialog {
public:
    // A window-modal dialog over `parent`, not yet shown.
    static QFileDialog* Create(const FileDialog& model, QWidget* parent);
    // The filters in Qt's form, "Config Files (*.cfg)".
    static QStringList NameFilters(const std::vector<FileDialog::Filter>& filters);
};
