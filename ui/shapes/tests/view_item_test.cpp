// A tile of the shapes panel: where its icon and name go, and the colours it paints them in.
#include "view_item.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Paints tiles into images without showing them and reads single pixels back. IconRect and
// LabelRect tell where the icon and name should be, and the pixels in and just around those areas
// show whether the painting agrees. Colours come from the tile's properties, set in code or by a
// style sheet, and from the palette when they are unset.
QPixmap Filled(int w, int h, const QColor& colour)
{
    QPixmap pixmap(w, h);
    pixmap.fill(colour);
    return pixmap;
}

// The fixed format keeps the colours read back comparable with the ones that were set.
QImage Paint(ViewItem& tile)
{
    return tile.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

class ViewItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rectangles expected below depend on this size, which is also the panel's tile size.
        // The colours all differ, so a pixel tells which part was painted there.
        tile.resize(100, 99);
        tile.setBackgroundDefault(QColor(10, 20, 30));
        tile.setBackgroundSelected(QColor(200, 100, 0));
        tile.setTextColor(QColor(250, 250, 250));
        tile.setTextColorSelected(QColor(0, 0, 0));
    }

    ViewItem tile;
};

TEST_F(ViewItemTest, StartsEmptyWithItsColoursUnset)
{
    ViewItem fresh;
    EXPECT_TRUE(fresh.id().isEmpty());
    EXPECT_TRUE(fresh.name().isEmpty());
    EXPECT_TRUE(fresh.icon().isNull());
    for (const char* property : {"backgroundDefault", "backgroundSelected", "textColor", "textColorSelected"})
        EXPECT_FALSE(fresh.property(property).value<QColor>().isValid()) << property;
    EXPECT_EQ(fresh.property("font").value<QFont>(), QFont());
}

TEST_F(ViewItemTest, TheHostsStyleSheetSetsTheColours)
{
    ViewItem styled;
    styled.setStyleSheet(
        "ViewItem { qproperty-backgroundDefault: #102030; qproperty-backgroundSelected: #405060;"
        " qproperty-textColor: #708090; qproperty-textColorSelected: #a0b0c0; }");
    // Style sheet properties are applied when a widget is polished, which would otherwise wait
    // until it is shown.
    styled.ensurePolished();
    EXPECT_EQ(styled.backgroundDefault(), QColor("#102030"));
    EXPECT_EQ(styled.backgroundSelected(), QColor("#405060"));
    EXPECT_EQ(styled.textColor(), QColor("#708090"));
    EXPECT_EQ(styled.textColorSelected(), QColor("#a0b0c0"));
}

TEST_F(ViewItemTest, IconsAreCentredAboveTheNameAndLargeOnesScaledTo48)
{
    struct Case
    {
        QSize icon;
        QRect rect;
    };
    // The centre is ((100 - 1) / 2, (99 - 36) / 2) = (49, 31).
    const Case cases[] = {
        {{48, 48}, {25, 7, 48, 48}},  {{128, 64}, {25, 7, 48, 48}}, {{16, 16}, {41, 23, 16, 16}},
        {{40, 20}, {29, 21, 40, 20}}, {{16, 60}, {25, 7, 48, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.icon.width() << "x" << c.icon.height());
        tile.setIcon(Filled(c.icon.width(), c.icon.height(), QColor(0, 255, 0)));
        EXPECT_EQ(tile.IconRect(), c.rect);
        const QImage image = Paint(tile);
        EXPECT_EQ(image.pixelColor(c.rect.center()), QColor(0, 255, 0));
        // One pixel to either side is background again, so the icon is painted no wider than its
        // rectangle.
        EXPECT_EQ(image.pixelColor(c.rect.left() - 1, c.rect.center().y()), QColor(10, 20, 30));
        EXPECT_EQ(image.pixelColor(c.rect.right() + 1, c.rect.center().y()), QColor(10, 20, 30));
    }
}

TEST_F(ViewItemTest, TheNameSitsOnALabelAtTheBottomThatShowsTheSelection)
{
    tile.setName("Box");
    const int lineHeight = QFontMetrics(tile.font()).height();
    const QRect label = tile.LabelRect();
    // Top-aligned in the box from y = 99 - 10 - 2 lines, four pixels wider on each side and
    // four longer at the bottom than the text, centred between x = 10 and x = 89.
    EXPECT_EQ(label.top(), 99 - 10 - 2 * lineHeight);
    EXPECT_EQ(label.height(), lineHeight + 4);
    // The sum of the edges is twice the centre; the 1 allows for a width that cannot be centred
    // evenly.
    EXPECT_LE(std::abs((label.left() + label.right()) - (10 + 89)), 1);
    // The margins alone make 8, so a wider label has room for text.
    EXPECT_GT(label.width(), 8);

    QImage image = Paint(tile);
    EXPECT_EQ(image.pixelColor(label.left() + 1, label.top() + 1), QColor(10, 20, 30));
    tile.setSelected(true);
    image = Paint(tile);
    // This pixel lies in the label's margin, clear of the letters, so it shows the label's
    // background. The one two pixels left of the label keeps the default colour: selecting does
    // not recolour the whole tile.
    EXPECT_EQ(image.pixelColor(label.left() + 1, label.top() + 1), QColor(200, 100, 0));
    EXPECT_EQ(image.pixelColor(label.left() - 2, label.top() + 1), QColor(10, 20, 30));
    // Some text in the selected text colour.
    bool textShown = false;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            textShown = textShown || image.pixelColor(x, y) == QColor(0, 0, 0);
    EXPECT_TRUE(textShown);
}

TEST_F(ViewItemTest, ALineFeedInTheNameShowsAsASpace)
{
    tile.setName("Box:\nSimple");
    Paint(tile);
    // The stored name has the space as well, not just the painted text.
    EXPECT_EQ(tile.name(), "Box: Simple");
}

TEST_F(ViewItemTest, WithoutStyleTheTileUsesThePalette)
{
    ViewItem plain;
    plain.resize(100, 99);
    plain.setName("Light");
    const QImage image = Paint(plain);
    // The corner is clear of both icon and label, so it shows the tile's plain background.
    EXPECT_EQ(image.pixelColor(1, 1), plain.palette().color(QPalette::Base));
}

} // namespace
