// The host's file dialogs for saving and opening, as plug-ins use them.
#pragma once

#include <vorta/UserInterface.h>

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

class ISettings;

// One dialog object serves both interfaces. The kind (0 project, 1 open, 2 image, 3 export)
// picks the start folder and the folder remembered for the next time.
class FileDialog : public ISaveDialog, public IOpenDialog
{
public:
    enum Mode
    {
        SaveMode,
        OpenMode
    };

    FileDialog(Mode mode, int kind, QWidget* parent, ISettings* settings);

    void AddType(const QString& name, const QString& extension) override;
    // The chosen absolute path, or "" when cancelled. When saving, defaultExtension (or, when it
    // is empty, the extension of the chosen type) is appended to a name typed without one.
    QString Show(const QString& title, const QString& defaultExtension, const QString& fileName) override;

    Mode GetMode() const { return mode_; }
    int Kind() const { return kind_; }
    // The name filters in the order added ("SVG files (*.svg)"), then "All files (*)" when opening.
    QStringList NameFilters() const;

    static QString CompleteFileName(const QString& chosen, const QString& extension);
    // The settings key of the folder remembered for a kind.
    static QString LastFolderKey(int kind);
    // Where a kind starts when nothing is remembered.
    static QString DefaultFolder(int kind);

private:
    QString StartPath(const QString& fileName) const;

    Mode mode_;
    int kind_;
    QPointer<QWidget> parent_;
    ISettings* settings_;
    QList<QPair<QString, QString>> types_;
};
