// The welcome dialog under its style sheet: the rules reach the panels' widgets by class and
// object name. Pictures of the three panels go to test-artifacts.
#include "button2.h"
#include "guide_panel.h"
#include "mru_button.h"
#include "presets_panel.h"
#include "start_panel.h"
#include "wizard_dialog.h"
#include "wizard_fixture.h"

#include <vorta/Functions.h>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills the image with magenta first, so a pixel that the widget leaves unpainted shows a colour
// the tests do not expect.
QImage Shoot(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// Saves nothing unless CARTANA_BINARY_DIR is set; the checks do not depend on the saved files.
void Keep(const QImage& image, const QString& name)
{
    const QString binary = qEnvironmentVariable("CARTANA_BINARY_DIR");
    if (binary.isEmpty())
        return;
    QDir folder(binary + "/test-artifacts/welcomer");
    folder.mkpath(".");
    image.save(folder.filePath(name));
}

struct StyledDialog : ::testing::Test
{
    void SetUp() override
    {
        // Stored before the dialog is made, because the start panel reads the recent list only in
        // its constructor.
        scope.application.settings.SetValue("mru",
                                            QStringList{"/projects/one.cartana", "/scripts/two.cartanajs"});
        dialog = std::make_unique<WizardDlg>(&scope.application.settings);
        dialog->setStyleSheet(QString::fromLatin1(ReadAllFile(":/wizard/styles.css")));
        dialog->show();
        // A fatal failure in SetUp keeps the test body from running, so no test measures a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Declared before the dialog and so destroyed after it, as the dialog was given a pointer to
    // the settings held here.
    WizardContextScope scope;
    std::unique_ptr<WizardDlg> dialog;
};

TEST_F(StyledDialog, StartPanelTakesItsColoursAndSizesFromTheStyleSheet)
{
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage shot = Shoot(dialog.get());
    Keep(shot, "start_panel.png");
    auto* start = qobject_cast<StartPanel*>(dialog->CurrentPanel());
    ASSERT_NE(start, nullptr);
    auto* btn2 = start->findChild<Button2*>("btn2");
    // 60 pixels of content under a 1-pixel line, as high as the button pictures.
    EXPECT_EQ(btn2->height(), 61);
    EXPECT_EQ(start->findChild<Button2*>("btn4")->height(), 62);
    // The right column is white with a grey line on its left.
    QWidget* mru = start->findChild<QWidget*>("leftMru");
    // The picture shows the whole dialog, so the column's corner is converted to dialog
    // coordinates. Offset 0 hits the line on the left edge and offset 150 lies inside the
    // 305-pixel column.
    const QPoint mruTopLeft = mru->mapTo(dialog.get(), QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(mruTopLeft + QPoint(0, 5)), QColor(0xb6, 0xb6, 0xb6));
    EXPECT_EQ(shot.pixelColor(mruTopLeft + QPoint(150, 5)), QColor(Qt::white));
    // The tiles take their colours from the sheet's properties and their 46-pixel height.
    auto tiles = start->RecentView()->findChildren<MRUButton*>();
    // Without this check an empty list would pass the loop with nothing tested.
    ASSERT_FALSE(tiles.isEmpty());
    for (MRUButton* tile : tiles) {
        EXPECT_EQ(tile->property("backgroundSelected").value<QColor>(), QColor(0xf6, 0x8d, 0x1f));
        EXPECT_EQ(tile->property("textColor2").value<QColor>(), QColor(0xb3, 0xb3, 0xb3));
        EXPECT_EQ(tile->height(), 46);
    }
}

TEST_F(StyledDialog, GalleryAndGuideOpenFromTheStartPanelAndBackReturnsToIt)
{
    auto* start = qobject_cast<StartPanel*>(dialog->CurrentPanel());
    ASSERT_NE(start, nullptr);
    const bool checked = start->ShowOnStartup()->isChecked();

    // click() runs the connected slot before it returns, so the new panel can be checked on the
    // next line.
    start->findChild<QPushButton*>("btn2")->click();
    auto* gallery = qobject_cast<PresetsPanel*>(dialog->CurrentPanel());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Sample Projects");
    EXPECT_EQ(dialog->size(), QSize(800, 540));
    QApplication::processEvents();
    const QImage galleryShot = Shoot(dialog.get());
    Keep(galleryShot, "presets_panel.png");
    auto* open = gallery->OpenButton();
    // Samples the button five pixels above its centre, converted to the dialog's coordinates.
    EXPECT_EQ(galleryShot.pixelColor(open->mapTo(dialog.get(), open->rect().center()) + QPoint(0, -5)),
              QColor(0xd9, 0xd8, 0xd7));
    // The panel has no accessor for its Back button, so the button is found by its text.
    for (QPushButton* button : gallery->findChildren<QPushButton*>())
        if (button->text() == "Back")
            button->click();
    // Compares pointers: the very same start panel returns, with its check box and recent list as
    // they were, rather than a newly built one.
    EXPECT_EQ(dialog->CurrentPanel(), start);
    EXPECT_EQ(dialog->windowTitle(), "Welcome to Cartana");
    EXPECT_EQ(start->ShowOnStartup()->isChecked(), checked);
    EXPECT_EQ(start->RecentFiles().size(), 2);

    start->findChild<QPushButton*>("btn3")->click();
    auto* guide = qobject_cast<GuidePanel*>(dialog->CurrentPanel());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Quick Start Guide");
    QApplication::processEvents();
    Keep(Shoot(dialog.get()), "guide_panel.png");
    guide->BackButton()->click();
    EXPECT_EQ(dialog->CurrentPanel(), start);
}

} // namespace
