// The host's save and open dialogs.
#include "file_dialog_answers.h"
#include "qt_printers.h"

#include <hostui/file_dialog.h>

#include <vortatest/memory_settings.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the host's FileDialog at two levels: name completion and the filter list are compared as
// plain values, while the Show tests run a real modal dialog. Show returns only once that dialog
// has closed, so those tests queue their answer first and read the result afterwards. The
// remembered folder lives in the settings object given to the constructor, under a key made from
// the dialog's number.
TEST(FileDialog, CompleteFileNameAppendsTheExtensionOnlyWhenNoneWasTyped)
{
    struct Case
    {
        const char* chosen;
        const char* extension;
        const char* result;
    };
    // Only the last path component decides whether an extension was typed: /tmp/a.b/profile has a
    // dot in its folder and still gets .svg. A different extension such as .xml is kept, a default
    // given as .png does not double the dot, and an empty name stays empty.
    const Case cases[] = {
        {"/tmp/profile", "svg", "/tmp/profile.svg"},
        {"/tmp/profile.svg", "svg", "/tmp/profile.svg"},
        {"/tmp/profile.xml", "svg", "/tmp/profile.xml"},
        {"/tmp/profile", ".png", "/tmp/profile.png"},
        {"/tmp/profile", "", "/tmp/profile"},
        {"", "svg", ""},
        {"/tmp/a.b/profile", "svg", "/tmp/a.b/profile.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(FileDialog::CompleteFileName(QString::fromUtf8(c.chosen), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.result));
    }
}

TEST(FileDialog, NameFiltersInTheOrderAdded)
{
    FileDialog save(FileDialog::SaveMode, 2, nullptr, nullptr);
    save.AddType(QStringLiteral("PNG Image"), QStringLiteral("png"));
    save.AddType(QStringLiteral("JPEG Image"), QStringLiteral(".jpg"));
    EXPECT_EQ(save.NameFilters(), (QStringList{"PNG Image (*.png)", "JPEG Image (*.jpg)"}));

    FileDialog open(FileDialog::OpenMode, 1, nullptr, nullptr);
    open.AddType(QStringLiteral("Cartana Project"), QStringLiteral("cartana"));
    // The catch-all entry belongs to the open dialog; the save dialog above lists its own types
    // and nothing else.
    EXPECT_EQ(open.NameFilters(), (QStringList{"Cartana Project (*.cartana)", "All files (*)"}));
}

TEST(FileDialog, SavingAppendsTheDefaultExtensionAndRemembersTheFolder)
{
    QTemporaryDir folder;
    MemorySettings settings;
    FileDialog dialog(FileDialog::SaveMode, 3, nullptr, &settings);
    dialog.AddType(QStringLiteral("SVG files"), QStringLiteral("svg"));
    const QString typed = folder.filePath(QStringLiteral("profile"));
    AnswerNextFileDialog([typed](QFileDialog* d) { ChooseFile(d, typed); });
    EXPECT_EQ(dialog.Show(QStringLiteral("Export profile"), QStringLiteral("svg"), QString()),
              QFileInfo(typed).absoluteFilePath() + QStringLiteral(".svg"));
    EXPECT_EQ(settings.Value(FileDialog::LastFolderKey(3)).toString(), QFileInfo(typed).absolutePath());

    // The next dialog of that kind starts there.
    FileDialog again(FileDialog::SaveMode, 3, nullptr, &settings);
    QString started;
    // Writes started by reference, which works because the answer runs inside Show, while this
    // frame is still alive.
    AnswerNextFileDialog([&started](QFileDialog* d) {
        started = d->directory().absolutePath();
        d->reject();
    });
    // A rejected dialog gives an empty string, even though a name was suggested.
    EXPECT_EQ(again.Show(QStringLiteral("Export profile"), QStringLiteral("svg"), QStringLiteral("next")),
              QString());
    EXPECT_EQ(started, QDir(folder.path()).absolutePath());
}

TEST(FileDialog, OpeningGivesTheChosenFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("box.cartana"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FileDialog dialog(FileDialog::OpenMode, 1, nullptr, nullptr);
    dialog.AddType(QStringLiteral("Cartana Project"), QStringLiteral("cartana"));
    AnswerNextFileDialog([path](QFileDialog* d) { ChooseFile(d, path); });
    EXPECT_EQ(dialog.Show(QStringLiteral("Open"), QString(), QString()), QFileInfo(path).absoluteFilePath());
}

} // namespace
