// The canvas's grid and the ticks it sends the rulers, and the rulers drawing them.
#include "editor_test_support.h"

#include <vorta/Functions.h>

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class EditorGridTicks : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qRegisterMetaType<QVector<CoordUnit>>(); }

    // The ticks the next full background paint sends, horizontal ruler then vertical.
    std::pair<QVector<CoordUnit>, QVector<CoordUnit>> Paint(Canvas& canvas)
    {
        QSignalSpy h(canvas.grid(), &EditorGrid::visibleHUnits);
        QSignalSpy v(canvas.grid(), &EditorGrid::visibleVUnits);
        canvas.grid()->viewport()->repaint();
        if (h.isEmpty() || v.isEmpty())
            return {};
        return {h.last().at(0).value<QVector<CoordUnit>>(), v.last().at(0).value<QVector<CoordUnit>>()};
    }
};

bool Multiple(double value, double of)
{
    return std::fabs(value / of - std::round(value / of)) < 1e-6;
}

TEST_F(EditorGridTicks, AtFullSizeLinesEveryTenMillimetresMajorEveryFifty)
{
    Canvas canvas;
    canvas.grid()->centerOn(canvas.Scene({0, 0}));
    canvas.grid()->invalidateUnits();
    const auto [horizontal, vertical] = Paint(canvas);
    // A line every 10 mm across the view.
    const double linesAcross =
        canvas.grid()->viewport()->width() / double(mmToPixels(10.0f, canvas.grid()->physicalDpiX()));
    EXPECT_NEAR(horizontal.size(), linesAcross, 3.0);
    ASSERT_GT(vertical.size(), 5);
    for (const QVector<CoordUnit>& ticks : {horizontal, vertical}) {
        bool axis = false;
        for (const CoordUnit& tick : ticks) {
            SCOPED_TRACE(tick.value);
            EXPECT_TRUE(Multiple(tick.value, 10));
            EXPECT_EQ(tick.major, Multiple(tick.value, 50));
            EXPECT_GE(tick.value, -1000);
            EXPECT_LE(tick.value, 1000);
            axis = axis || (tick.value == 0 && tick.major);
        }
        EXPECT_TRUE(axis);
    }
    // The ticks sit under the grid lines: the axis tick at the scene's middle, on screen.
    for (const CoordUnit& tick : horizontal) {
        if (tick.value == 0) {
            const QPoint view = canvas.grid()->viewport()->mapFromGlobal(tick.pos);
            EXPECT_NEAR(canvas.grid()->mapToScene(view).x(), canvas.grid()->sceneWidth() / 2, 1.0);
        }
    }
}

TEST_F(EditorGridTicks, SentOnlyAfterTheViewChanged)
{
    Canvas canvas;
    canvas.grid()->centerOn(canvas.Scene({0, 0}));
    canvas.grid()->invalidateUnits();
    ASSERT_FALSE(Paint(canvas).first.isEmpty());
    // A repaint of the same view (a hover, an item moving) sends nothing.
    QSignalSpy h(canvas.grid(), &EditorGrid::visibleHUnits);
    canvas.grid()->viewport()->repaint(QRect(10, 10, 30, 30));
    canvas.grid()->viewport()->repaint();
    EXPECT_EQ(h.count(), 0);
    // Scrolling sends both lists again.
    canvas.grid()->horizontalScrollBar()->setValue(canvas.grid()->horizontalScrollBar()->value() + 120);
    const auto [horizontal, vertical] = Paint(canvas);
    EXPECT_FALSE(horizontal.isEmpty());
    EXPECT_FALSE(vertical.isEmpty());
    // So does zooming.
    canvas.grid()->zoomIn();
    EXPECT_FALSE(Paint(canvas).first.isEmpty());
}

TEST_F(EditorGridTicks, NothingBeyondTheDrawingArea)
{
    Canvas canvas;
    // Looking at the left edge of the area: the margin shows, but no line is drawn there.
    canvas.grid()->centerOn(canvas.Scene({-100, 0}));
    canvas.grid()->invalidateUnits();
    const QVector<CoordUnit> horizontal = Paint(canvas).first;
    ASSERT_FALSE(horizontal.isEmpty());
    double least = 1e9;
    for (const CoordUnit& tick : horizontal)
        least = std::min(least, tick.value);
    EXPECT_NEAR(least, -1000, 1e-6);
}

TEST_F(EditorGridTicks, GridStepFollowsTheZoom)
{
    struct Case
    {
        double scale;
        double step;
    };
    const Case cases[] = {{0.2, 10}, {0.5, 10}, {0.51, 5},   {1.0, 5}, {1.79, 5},
                          {1.8, 1},  {4.0, 1},  {4.01, 0.5}, {19, 0.5}};
    Canvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        canvas.grid()->setTransform(QTransform::fromScale(c.scale, c.scale));
        EXPECT_EQ(canvas.grid()->gridStepMm(), c.step);
    }
}

// The colour of a pixel of a widget drawn into an image.
QColor Pixel(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

TEST(Rulers, TicksAndLabels)
{
    RulerWidget ruler(0);
    ruler.resize(240, 28);
    ruler.show();
    QApplication::processEvents();
    EXPECT_TRUE(ruler.isHorizontal());
    EXPECT_TRUE(ruler.property("isHorizontal").toBool());
    const QColor background(9, 76, 157), tick(84, 131, 187);

    ruler.onVisibleUnits({});
    QImage image = ruler.grab().toImage();
    for (int x = 0; x < image.width(); x += 7)
        for (int y = 0; y < image.height(); y += 3)
            ASSERT_EQ(Pixel(image, x, y), background) << x << "," << y;

    CoordUnit minor{ruler.mapToGlobal(QPoint(40, 0)), 10, false};
    CoordUnit major{ruler.mapToGlobal(QPoint(120, 0)), -1000, true};
    ruler.onVisibleUnits({minor, major});
    ASSERT_EQ(ruler.ticks().size(), 2);
    EXPECT_EQ(ruler.ticks()[0].pos, QPoint(40, 0));
    image = ruler.grab().toImage();
    const int h = image.height();
    // A minor tick is 4 pixels long, a major one 7.
    for (int y = h - 4; y < h; ++y)
        EXPECT_EQ(Pixel(image, 40, y), tick) << y;
    EXPECT_EQ(Pixel(image, 40, h - 5), background);
    for (int y = h - 7; y < h; ++y)
        EXPECT_EQ(Pixel(image, 120, y), tick) << y;
    EXPECT_EQ(Pixel(image, 120, h - 8), background);
    // Only the major tick is labelled, in white, centred over it.
    auto whiteColumns = [&image, h](int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < h - 8; ++y)
                if (QColor(image.pixel(x, y)).lightness() > 200) {
                    ++count;
                    break;
                }
        return count;
    };
    EXPECT_EQ(whiteColumns(25, 55), 0);
    EXPECT_GT(whiteColumns(100, 140), 10);
}

TEST(Rulers, VerticalRulerAndEdges)
{
    RulerWidget ruler(1);
    ruler.resize(28, 200);
    ruler.setEdges(false, false, true, false);
    ruler.show();
    QApplication::processEvents();
    EXPECT_FALSE(ruler.isHorizontal());
    ruler.onVisibleUnits({CoordUnit{ruler.mapToGlobal(QPoint(0, 60)), 50, true}});
    const QImage image = ruler.grab().toImage();
    const int w = image.width();
    // The tick runs in from the right edge; the right edge line is drawn with the tick.
    EXPECT_EQ(Pixel(image, w - 7, 60), QColor(84, 131, 187));
    EXPECT_EQ(Pixel(image, w - 1, 150), QColor(84, 131, 187));
    EXPECT_EQ(Pixel(image, w - 9, 150), QColor(9, 76, 157));
    bool edges[4];
    ruler.edges(edges[0], edges[1], edges[2], edges[3]);
    EXPECT_TRUE(edges[2] && !edges[0] && !edges[1] && !edges[3]);
}

TEST(Rulers, TheCornerPiece)
{
    TopLeftWodget corner;
    corner.resize(28, 28);
    const QImage image = corner.grab().toImage();
    EXPECT_EQ(Pixel(image, 5, 5), QColor(9, 76, 157));
    EXPECT_EQ(Pixel(image, 5, 27), QColor(84, 131, 187));
    EXPECT_EQ(Pixel(image, 27, 5), QColor(84, 131, 187));
}

} // namespace
