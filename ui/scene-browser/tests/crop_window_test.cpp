// The crop window on a picture of the stand-in host: opening zoom, zoom steps, typed edges,
// mouse edge drags and panning, commit and cancel, the remembered window frame.
#include "scene_browser_fixture.h"

#include "crop_image_label.h"
#include "crop_window.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Settings.h>
#include <vortaui/Widgets.h>

#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// The tests build a window on a picture made here, drive it through its boxes, buttons or mouse
// events, and read the outcome from the label, the boxes or the emitted crop. Three scales meet:
// the crop is in fractions of the picture, the boxes count picture pixels, and the label's size
// and frame count zoomed pixels.
class CropWindowTest : public SceneBrowserTest
{
protected:
    // A host picture of that size, one reference for the caller.
    IImage* Picture(int width, int height)
    {
        // The size is part of the name, so pictures of different sizes within one test do not
        // overwrite each other.
        const QString path = folder.filePath(QString("p%1x%2.png").arg(width).arg(height));
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        image.save(path);
        return host.Context()->ImageManager()->LoadImage(path);
    }
    // A mouse move with these buttons held, as the label receives it.
    static void Move(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A Qt mouse move names no button of its own; the held ones go in the separate button set.
        // Sending the event directly runs the label's handler before Move returns, wherever the
        // real pointer is.
        QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(CropWindowTest, OpensAtTheFitZoomWithTheMaterialsCrop)
{
    struct Case
    {
        QSize picture;
        int zoom;
        QSize shown;
    };
    // Too much width or too much height alone lowers the zoom, and both sides shrink by the same
    // whole percent: 1620 x 0.41 = 664.2 is shown as 664, and 1100 x 0.41 = 451.
    const Case cases[] = {
        {{800, 700}, 100, {800, 700}}, {{1620, 500}, 41, {664, 205}}, {{500, 1100}, 41, {205, 451}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        IImage* picture = Picture(c.picture.width(), c.picture.height());
        ASSERT_TRUE(picture);
        CropWindow window(QRectF(0.5, 0.5, 0.5, 0.5), picture, nullptr);
        // The window is used after this release, so the test relies on it holding a reference of
        // its own.
        picture->Release();
        EXPECT_EQ(window.windowTitle(), "Crop Image");
        EXPECT_EQ(window.minimumSize(), QSize(810, 550));
        EXPECT_EQ(window.ZoomValue(), c.zoom);
        EXPECT_EQ(window.ZoomLabel()->text(), QString("%1%").arg(c.zoom));
        EXPECT_EQ(window.ImageLabel()->size(), c.shown);
        // The crop starts halfway and spans the second half, so for 1620 x 500 the left edge is
        // 810 and the bottom edge 500. The boxes give these picture pixels even though the label
        // is only 664 wide.
        EXPECT_EQ(window.LeftBox()->value(), c.picture.width() / 2);
        EXPECT_EQ(window.BottomBox()->value(), c.picture.height());
        EXPECT_EQ(window.RightBox()->maximum(), c.picture.width());
        EXPECT_EQ(window.BottomBox()->maximum(), c.picture.height());
    }
}

TEST_F(CropWindowTest, ZoomStepsStopAtTheBoundsAndKeepTheSpinBoxes)
{
    IImage* picture = Picture(40, 20);
    CropWindow window(QRectF(0.25, 0, 0.5, 1), picture, nullptr);
    picture->Release();
    for (int i = 0; i < 10; ++i)
        window.StepZoom(true);
    // Each step multiplies by 1.25 and rounds to a whole percent: 100, 125, 156, 195, 244, 305,
    // 381, 476, 595, 744, 930. The next one would give 1163 and is held at 1000.
    EXPECT_EQ(window.ZoomValue(), 930);
    window.StepZoom(true);
    EXPECT_EQ(window.ZoomValue(), 1000);
    window.StepZoom(true);
    EXPECT_EQ(window.ZoomValue(), 1000);
    window.StepZoom(false);
    // The way down does not mirror the way up: from the upper bound one step lands on 744, neither
    // on 930 nor on 1000 / 1.25 = 800.
    EXPECT_EQ(window.ZoomValue(), 744);
    EXPECT_EQ(window.ImageLabel()->size(), QSize(298, 149));
    // The frame follows the zoom; the spin boxes keep their picture pixels.
    EXPECT_EQ(window.LeftBox()->value(), 10);
    EXPECT_EQ(window.RightBox()->value(), 30);
    // The frame is widened to whole pixels: it starts at column 74, and its 150 columns end with
    // column 223, the one that contains the edge at 223.2.
    EXPECT_EQ(window.ImageLabel()->FrameInImage(), QRect(74, 0, 150, 149)); // 74.4 .. 223.2 and 0 .. 148.8

    // A wheel turn over the zoom value zooms and is consumed.
    QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The filter is called directly because its return value is what tells that the wheel event
    // was consumed. The negative angle zooms out: 744 / 1.25 = 595.2.
    EXPECT_TRUE(window.eventFilter(window.ZoomLabel(), &wheel));
    EXPECT_EQ(window.ZoomValue(), 595);
    QTest::mouseClick(window.PlusButton(), Qt::LeftButton);
    EXPECT_EQ(window.ZoomValue(), 744);
}

TEST_F(CropWindowTest, TypedEdgesAreAppliedOnlyInsideTheFrame)
{
    IImage* picture = Picture(200, 100);
    CropWindow window(QRectF(0, 0, 1, 1), picture, nullptr);
    picture->Release();
    CropImageLabel* label = window.ImageLabel();
    QSignalSpy committed(&window, &CropWindow::fireGetRect);

    // Setting a value in code does not emit editingFinished, so each edit here needs both lines:
    // the value, then the signal a user's Enter or loss of focus would cause.
    window.LeftBox()->setValue(50);
    emit window.LeftBox()->editingFinished();
    EXPECT_EQ(label->FrameInImage(), QRect(50, 0, 150, 100));

    // Right equal to left is refused: the edge goes back to where it was last reported.
    window.RightBox()->setValue(50);
    emit window.RightBox()->editingFinished();
    EXPECT_EQ(label->FrameInImage(), QRect(50, 0, 150, 100));

    // Right is applied now because 150 lies beyond the left edge at 50. With the bottom at 60 the
    // frame is 100 x 60 picture pixels, since at zoom 100 label and picture pixels agree.
    window.RightBox()->setValue(150);
    emit window.RightBox()->editingFinished();
    window.BottomBox()->setValue(60);
    emit window.BottomBox()->editingFinished();
    EXPECT_EQ(label->FrameInImage(), QRect(50, 0, 100, 60));

    window.commitCrop();
    ASSERT_EQ(committed.size(), 1);
    // The signal's single argument is the frame divided by the picture size of 200 x 100: 50 / 200
    // = 0.25, 100 / 200 = 0.5 and 60 / 100 = 0.6.
    const QRectF crop = committed.front().front().toRectF();
    EXPECT_FLOAT_EQ(crop.x(), 0.25f);
    EXPECT_FLOAT_EQ(crop.y(), 0.0f);
    EXPECT_FLOAT_EQ(crop.width(), 0.5f);
    EXPECT_FLOAT_EQ(crop.height(), 0.6f);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CropWindowTest, EdgesFollowTheMouseAndTheFrameNeverTurnsInsideOut)
{
    IImage* picture = Picture(200, 100);
    CropWindow window(QRectF(0, 0, 1, 1), picture, nullptr);
    picture->Release();
    window.show();
    CropImageLabel* label = window.ImageLabel();
    // The picture need not start at the label's corner, so every mouse position below is counted
    // from the picture's corner. It is read after show, when the label has its place in the
    // window.
    const QPoint origin = label->ImageRect().topLeft();
    ASSERT_EQ(label->Frame(), QRect(origin, QSize(200, 100)));

    struct Cursor
    {
        QPoint pos;
        Qt::CursorShape shape;
    };
    // A border is caught from a pixel or two inside and also just outside: x = 200 is one past the
    // last column. Where two borders meet, the diagonal cursor wins over the straight ones.
    const Cursor cursors[] = {
        {{1, 50}, Qt::SizeHorCursor},    {{200, 40}, Qt::SizeHorCursor}, {{100, 2}, Qt::SizeVerCursor},
        {{100, 98}, Qt::SizeVerCursor},  {{1, 1}, Qt::SizeFDiagCursor},  {{199, 99}, Qt::SizeFDiagCursor},
        {{199, 1}, Qt::SizeBDiagCursor}, {{1, 99}, Qt::SizeBDiagCursor}, {{100, 50}, Qt::OpenHandCursor},
    };
    for (const Cursor& c : cursors) {
        SCOPED_TRACE(testing::Message() << c.pos.x() << "," << c.pos.y());
        Move(label, origin + c.pos);
        EXPECT_EQ(label->cursor().shape(), c.shape);
    }

    // Take the left edge and drag it to x = 60.
    QSignalSpy reports(label, &CropImageLabel::frameResize);
    Move(label, origin + QPoint(1, 50));
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, origin + QPoint(1, 50));
    Move(label, origin + QPoint(60, 50), Qt::LeftButton);
    EXPECT_EQ(label->FrameInImage(), QRect(60, 0, 140, 100));
    EXPECT_EQ(window.LeftBox()->value(), 60);
    // Past the middle of the frame the right edge moves instead.
    Move(label, origin + QPoint(150, 50), Qt::LeftButton);
    EXPECT_EQ(label->FrameInImage(), QRect(60, 0, 90, 100));
    EXPECT_EQ(window.RightBox()->value(), 150);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, origin + QPoint(150, 50));
    // Two drag moves changed the frame, so at least two reports are due; more are allowed.
    EXPECT_GE(reports.size(), 2);

    // Away from the edges a held button pans, showing a closed hand.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, origin + QPoint(100, 50));
    // The press at x = 100 is 40 pixels from the left edge and 50 from the right, so no edge is
    // taken and the frame keeps its place in the picture.
    Move(label, origin + QPoint(105, 50), Qt::LeftButton);
    EXPECT_EQ(label->cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(label->FrameInImage(), QRect(60, 0, 90, 100));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, origin + QPoint(105, 50));
}

TEST_F(CropWindowTest, TheWindowFrameIsRememberedInTheSettings)
{
    ISettings* settings = host.Context()->Settings();
    IImage* picture = Picture(20, 20);
    {
        CropWindow window(QRectF(0, 0, 1, 1), picture, nullptr);
        window.setGeometry(QRect(40, 50, 900, 600));
    }
    // The first window has been destroyed at the end of its block, and the frame must be in the
    // settings by then. The picture's reference is kept until the second window exists.
    EXPECT_EQ(settings->Value(CropWindow::kFrameSettingsKey).toRect(), QRect(40, 50, 900, 600));
    CropWindow again(QRectF(0, 0, 1, 1), picture, nullptr);
    picture->Release();
    // Brought onto the screens, but never below the window's minimum size.
    const QRect adjusted = AdjustWindowRectToScreens(QRect(40, 50, 900, 600));
    EXPECT_EQ(again.geometry(), QRect(adjusted.topLeft(), adjusted.size().expandedTo(QSize(810, 550))));
}
