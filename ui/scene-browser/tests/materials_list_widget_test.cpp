// The materials list's drag moves: what it accepts, and scrolling near its edges.
#include "materials_list_widget.h"

#include <QDragMoveEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Makes the protected handler public, so a test can call it without a running drag.
class ExposedList : public ListWidget
{
public:
    using ListWidget::dragMoveEvent;
};

class MaterialsListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 100; ++i)
            list.addItem(QString("Material %1").arg(i));
        list.resize(200, 120);
        list.show();
        list.doItemsLayout();
        // The rows are laid out at once so that the scroll bar has its range. The range must
        // exceed the highest position used below, or the bar itself would cut off a step.
        ASSERT_GT(list.verticalScrollBar()->maximum(), 40);
    }
    bool Move(int y, QMimeData* data)
    {
        QDragMoveEvent event(QPoint(20, y), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event as refused, so an accepted event on return can only be the list's
        // doing.
        event.ignore();
        list.dragMoveEvent(&event);
        return event.isAccepted();
    }

    ExposedList list;
};

} // namespace

TEST_F(MaterialsListTest, ADragNearAnEdgeScrollsByAStepFromWhereTheListIs)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.mtl")});
    struct Case
    {
        int start;
        int y;
        int expected;
    };
    const int h = list.height();
    // Within 5 pixels of an edge, or beyond it, a move scrolls by 10: from 20 to 30 at the bottom
    // and to 10 at the top. At 6 pixels nothing moves. From 5 the upward step would give -5, and
    // the bar stops at 0.
    const Case cases[] = {
        {20, h - 5, 30}, {20, h - 6, 20}, {20, h + 3, 30}, {20, 5, 10}, {20, 6, 20}, {20, 60, 20}, {5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " at y " << c.y);
        list.verticalScrollBar()->setValue(c.start);
        Move(c.y, &data);
        EXPECT_EQ(list.verticalScrollBar()->value(), c.expected);
    }
}

TEST_F(MaterialsListTest, AMoveIsAcceptedWithOneUrlUnderTheMaterialOrUrlListFormat)
{
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile("/tmp/a.mtl")});
    EXPECT_TRUE(Move(60, &one));
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile("/tmp/a.mtl"), QUrl::fromLocalFile("/tmp/b.mtl")});
    EXPECT_FALSE(Move(60, &two));
    QMimeData textFirst;
    // The text is set before the URL, so it comes first among the formats. One URL is then not
    // enough, while the material format in the same place is accepted below.
    textFirst.setText("a");
    textFirst.setUrls({QUrl::fromLocalFile("/tmp/a.mtl")});
    EXPECT_FALSE(Move(60, &textFirst));
    QMimeData material;
    material.setData("text/cartana-material", "<material/>");
    material.setUrls({QUrl::fromLocalFile("/tmp/a.mtl")});
    EXPECT_TRUE(Move(60, &material));
}
