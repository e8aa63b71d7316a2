#include "gui/GuiFileDialog.h"

#include <QDir>

namespace {

// "*.*" means every file on the desktop we stand in for, also one whose name has no dot.
QString QtPattern(const std::string& pattern)
{
    return pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(pattern);
}

// The description without its trailing pattern list: "Config Files (*.cfg)" -> "Config Files".
QString Label(const std::string& description)
{
    QString label = QString::fromStdString(description).trimmed();
    if (label.endsWith(')')) {
        qsizetype open = label.lastIndexOf('(');
        if (open > 0)
            label = label.left(open).trimmed();
    }
    return label;
}

} // namespace

QStringList GuiFileDialog::NameFilters(const std::vector<FileDialog::Filter>& filters)
{
    QStringList result;
    for (const FileDialog::Filter& filter : filters) {
        QStringList patterns;
        for (const std::string& pattern : filter.patterns)
            patterns << QtPattern(pattern);
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        QString label = Label(filter.description);
        if (label.isEmpty())
            label = patterns.join(' ');
        result << QStringLiteral("%1 (%2)").arg(label, patterns.join(' '));
    }
    return result;
}

QFileDialog* GuiFileDialog::Create(const FileDialog& model, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    bool open = model.IsOpenDialog();
    dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setWindowTitle(open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    bool mustExist = (model.Flags() & FileDialogFlag::kFileMustExist) != 0;
    dialog->setFileMode(open && mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!(model.Flags() & FileDialogFlag::kOverwritePrompt))
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // Matching ignores case: names from the other desktop often come in capitals (CV7.CFG).
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    QStringList filters = NameFilters(model.Filters());
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    // The suffix goes on before Qt checks for an existing file, so the overwrite prompt sees the
    // name that will be written.
    if (!model.DefaultExtension().empty())
        dialog->setDefaultSuffix(QString::fromStdString(model.DefaultExtension()));
    dialog->setDirectory(QDir::currentPath());
    if (!model.InitialFileName().empty())
        dialog->selectFile(QString::fromStdString(model.InitialFileName()));
    return dialog;
}
