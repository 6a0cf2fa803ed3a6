/*
 * Asks the user for a file path through a Qt file dialog and remembers the folder of the last
 * accepted file for each kind. Types have to be added before Show is called, because Show turns
 * them into the filter list and later maps the chosen filter back to a type by its position. An
 * empty result means that nothing was chosen; any other result is an absolute path.
 */
#include <hostui/file_dialog.h>

#include <vorta/Settings.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

FileDialog::FileDialog(Mode mode, int kind, QWidget* parent, ISettings* settings)
    : mode_(mode), kind_(kind), parent_(parent), settings_(settings)
{
}

void FileDialog::AddType(const QString& name, const QString& extension)
{
    // Leading dots go because NameFilters puts its own "*." in front: " .obj" is stored as "obj".
    // An empty extension stays and matches every file.
    QString ext = extension.trimmed();
    while (ext.startsWith(QLatin1Char('.'))) {
        ext.remove(0, 1);
    }
    types_.append(qMakePair(name, ext));
}

QStringList FileDialog::NameFilters() const
{
    QStringList filters;
    for (const auto& type : types_) {
        const QString pattern =
            type.second.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.") + type.second;
        filters.append(QStringLiteral("%1 (%2)").arg(type.first, pattern));
    }
    // Goes last so that a filter's index stays equal to its type's index in types_; Show depends
    // on that.
    if (mode_ == OpenMode || filters.isEmpty()) {
        filters.append(QStringLiteral("All files (*)"));
    }
    return filters;
}

QString FileDialog::CompleteFileName(const QString& chosen, const QString& extension)
{
    if (chosen.isEmpty()) {
        return QString();
    }
    QString ext = extension.trimmed();
    while (ext.startsWith(QLatin1Char('.'))) {
        ext.remove(0, 1);
    }
    // A suffix that is already there wins: with "stl", "part" becomes "part.stl" but "part.obj" is
    // kept.
    const QFileInfo info(chosen);
    if (ext.isEmpty() || !info.suffix().isEmpty()) {
        return info.absoluteFilePath();
    }
    return info.absoluteFilePath() + QLatin1Char('.') + ext;
}

QString FileDialog::LastFolderKey(int kind)
{
    return QStringLiteral("FileDialog/LastFolder%1").arg(kind);
}

QString FileDialog::DefaultFolder(int kind)
{
    const QStandardPaths::StandardLocation location =
        kind == 2 ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation;
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString FileDialog::StartPath(const QString& fileName) const
{
    if (!fileName.isEmpty() && QFileInfo(fileName).isAbsolute()) {
        return fileName;
    }
    QString folder = settings_ ? settings_->Value(LastFolderKey(kind_)).toString() : QString();
    // The remembered folder may have been removed or renamed since it was stored.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = DefaultFolder(kind_);
    }
    return fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
}

QString FileDialog::Show(const QString& title, const QString& defaultExtension, const QString& fileName)
{
    QFileDialog dialog(parent_, title, StartPath(fileName));
    const QStringList filters = NameFilters();
    dialog.setNameFilters(filters);
    if (mode_ == SaveMode) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    QString path = dialog.selectedFiles().first();
    if (mode_ == SaveMode) {
        QString ext = defaultExtension;
        if (ext.isEmpty()) {
            // With no types the only filter is "All files" at index 0, which is not below a size
            // of 0, so no extension is added.
            const int chosenType = filters.indexOf(dialog.selectedNameFilter());
            if (chosenType >= 0 && chosenType < types_.size()) {
                ext = types_[chosenType].second;
            }
        }
        path = CompleteFileName(path, ext);
    } else {
        path = QFileInfo(path).absoluteFilePath();
    }
    // Reached only after an accepted dialog, so cancelling leaves the remembered folder alone.
    if (settings_) {
        settings_->SetValue(LastFolderKey(kind_), QFileInfo(path).absolutePath());
    }
    return path;
}
