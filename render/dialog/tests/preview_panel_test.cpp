// The picture area: the placeholder, fitting without enlarging, fast scaling, and the click
// that toggles actual size with scroll bars.
#include "preview_panel.h"

#include <vortaui/Widgets.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Columns alternately black and white: any blending shows as grey.
QImage Stripes(int width, int height)
{
    // This format stores the 32 bits of a pixel as they are set, so the tests can compare exact
    // values: even columns are 0xFF000000, odd ones 0xFFFFFFFF.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return image;
}

// Widgets released with deleteLater go only when their event is delivered. A test that looks for a
// widget that should be gone has to deliver those events itself first.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PreviewPanel, ThePlaceholderGivesWayToTheViewer)
{
    PreviewPanel panel;
    auto* placeholder = panel.findChild<Label*>(QStringLiteral("nopreview"));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->text(), "Rendering, please wait");
    // There is no viewer until the first SetImage, so the pointer is null here.
    EXPECT_EQ(panel.Viewer(), nullptr);
    panel.resize(400, 300);
    panel.SetImage(Stripes(10, 10));
    FlushDeletes();
    EXPECT_EQ(panel.findChild<Label*>(QStringLiteral("nopreview")), nullptr);
    ASSERT_TRUE(panel.Viewer());
    EXPECT_EQ(panel.Viewer()->objectName(), "picture");
}

TEST(PreviewPanel, PicturesFitTheAreaWithoutBeingEnlarged)
{
    struct
    {
        QSize picture;
        // The scale is the smaller of 400 / width and 300 / height, but at most 1. For 800 x 300
        // that is min(0.5, 1) = 0.5, giving 400 x 150; for 300 x 600 it is min(1.33, 0.5) = 0.5,
        // giving 150 x 300.
        QSize shown;
    } cases[] = {
        {{200, 100}, {200, 100}},
        {{400, 300}, {400, 300}},
        // Scaled down into 400 x 300, proportions kept.
        {{800, 300}, {400, 150}},
        {{300, 600}, {150, 300}},
        {{1600, 1200}, {400, 300}},
    };
    PreviewPanel panel;
    panel.resize(400, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        panel.SetImage(Stripes(c.picture.width(), c.picture.height()));
        EXPECT_EQ(panel.Viewer()->size(), c.shown);
        EXPECT_EQ(panel.Viewer()->image().size(), c.shown);
        // The viewer holds the scaled copy, while the panel must still give out the picture at its
        // full size.
        EXPECT_EQ(panel.CurrentImage().size(), c.picture);
    }
    // Fast scaling keeps pure source colours.
    panel.SetImage(Stripes(800, 300));
    const QImage shown = panel.Viewer()->image();
    for (int x = 0; x < shown.width(); ++x) {
        // Row 75 is the middle of the 150 rows shown. Halving the width by averaging would mix a
        // black column with a white one; picking single source pixels cannot make grey.
        const QRgb pixel = shown.pixel(x, 75);
        ASSERT_TRUE(pixel == 0xFFFFFFFFu || pixel == 0xFF000000u) << x;
    }
}

TEST(PreviewPanel, AClickTogglesActualSizeAndADragDoesNot)
{
    PreviewPanel panel;
    panel.resize(400, 300);
    panel.show();
    panel.SetImage(Stripes(800, 600));
    ImageViewer* viewer = panel.Viewer();
    // Twice the area in both directions, so the size alone tells the two modes apart: 400 x 300
    // fitted, 800 x 600 actual.
    ASSERT_EQ(viewer->size(), QSize(400, 300));

    // Pressed and released apart: no toggle.
    QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
    EXPECT_FALSE(panel.IsActualSize());

    QTest::mouseClick(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(panel.IsActualSize());
    EXPECT_EQ(viewer->size(), QSize(800, 600));
    auto* area = panel.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    // The same viewer is moved into the scroll area, not replaced by a second one, so the pointer
    // taken above stays good in both modes.
    EXPECT_EQ(area->widget(), viewer);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    ASSERT_TRUE(area->cornerWidget());
    EXPECT_EQ(area->cornerWidget()->objectName(), "corner");
    // A release without its own press does not toggle again.
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(panel.IsActualSize());

    QTest::mouseClick(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_FALSE(panel.IsActualSize());
    FlushDeletes();
    EXPECT_EQ(panel.findChild<QScrollArea*>(), nullptr);
    // A QScrollArea deletes the widget it holds. The viewer must be back under the panel before
    // the area goes, or it would be destroyed along with it.
    EXPECT_EQ(viewer->parent(), &panel);
    EXPECT_EQ(viewer->size(), QSize(400, 300));
    // Other buttons do nothing.
    QTest::mouseClick(viewer, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_FALSE(panel.IsActualSize());
}

} // namespace
