// The task list's rows painted into a picture, checked by the colours at known places.
#include "my_delegate.h"
#include "task_list_items.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

namespace {

// Paints single task-list rows through the delegate into an off-screen picture and compares pixels
// with expected colours. A helper puts a record on a list item, paints it over grey and returns
// the picture; the tests vary the status, selection and progress in that record. Grey is not a
// colour the rows are expected to have, so a pixel that is still grey was not painted. The
// positions tested depend on a row of 600 by 30 pixels.
const int kWidth = 600;
const int kHeight = 30;

struct Painted
{
    QImage image;
};

// One row of the given record painted at the top left of a grey picture.
QImage PaintRow(const QVariantHash& record, const QString& text, bool selected)
{
    QListWidget list;
    MyDelegate delegate(&list, true);
    // Passing the list to the constructor appends the item and gives the list ownership, so it
    // becomes row 0, the index painted below.
    auto* item = new QListWidgetItem(text, &list);
    TaskItem::SetRecord(item, record);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(QColor("#808080"));
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, kHeight);
    // The state is assigned as a whole, so no other style flag, such as enabled or focus, takes
    // part in the painting.
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    delegate.paint(&painter, option, list.model()->index(0, 0));
    painter.end();
    return image;
}

// Leaves out "Progress", so a test that wants the bar must insert it.
QVariantHash Task(int status)
{
    return {{"TaskName", "t"}, {"IsTask", true}, {"RenderingStatus", status}, {"TaskDir", "d"}};
}

} // namespace

TEST(TaskPainting, RowSizeIsFixed)
{
    QListWidget list;
    MyDelegate delegate(&list, true);
    // An invalid index is enough, since the size must not depend on the row's content.
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(100, 30));
}

struct BandCase
{
    const char* what;
    bool task;
    int status;
    bool selected;
    const char* band;
};

class TaskBandTest : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(TaskBandTest, BandHasTheColourOfItsState)
{
    const BandCase& c = GetParam();
    // A job's record carries no rendering status at all, so the zeros in the job rows of the table
    // are only placeholders.
    QVariantHash record =
        c.task ? Task(c.status) : QVariantHash{{"TaskName", "job"}, {"IsTask", false}, {"TaskDir", "d"}};
    const QImage image = PaintRow(record, "", c.selected);
    // Inside the band, away from icon and labels; the inset edges stay unpainted.
    EXPECT_EQ(image.pixelColor(300, 3).name(), QString(c.band));
    // Grey at x = 4 and the band's colour at x = 8 put the left edge between them; on the right, x
    // = 596 must still be grey.
    EXPECT_EQ(image.pixelColor(4, 15).name(), QString("#808080"));
    EXPECT_EQ(image.pixelColor(kWidth - 4, 15).name(), QString("#808080"));
    EXPECT_EQ(image.pixelColor(8, 15).name(), QString(c.band));
}

// Selection outranks status: a done task is #eff3e2, but once selected it gets the same #e04718 as
// a selected job.
INSTANTIATE_TEST_SUITE_P(Table, TaskBandTest,
                         ::testing::Values(BandCase{"job", false, 0, false, "#faf9f5"},
                                           BandCase{"selected job", false, 0, true, "#e04718"},
                                           BandCase{"not done", true, 0, false, "#ffffff"},
                                           BandCase{"waiting", true, 1, false, "#ffffff"},
                                           BandCase{"rendering", true, 2, false, "#ffffff"},
                                           BandCase{"done", true, 3, false, "#eff3e2"},
                                           BandCase{"error", true, 4, false, "#f3e9e2"},
                                           BandCase{"cancelled", true, 5, false, "#ffffff"},
                                           BandCase{"selected done", true, 3, true, "#e04718"}));

TEST(TaskPainting, RenderingTaskAtHalfWayFillsNinetyPixelsOfTheBar)
{
    QVariantHash record = Task(TASK_RENDERING);
    record.insert("Progress", 50);
    const QImage image = PaintRow(record, "", false);
    // The band ends at 591; the bar ends 20 pixels before it and is 180 wide: 392..571.
    const int y = 15;
    // Half of 180 is 90 pixels, so the filled part covers 392 to 481 and the empty part 482 to
    // 571. Each boundary is tested on both sides, which catches a shift of a single pixel.
    EXPECT_EQ(image.pixelColor(392, y).name(), QString("#ae3712"));
    EXPECT_EQ(image.pixelColor(481, y).name(), QString("#ae3712"));
    EXPECT_EQ(image.pixelColor(482, y).name(), QString("#e9e8e4"));
    EXPECT_EQ(image.pixelColor(571, y).name(), QString("#e9e8e4"));
    EXPECT_EQ(image.pixelColor(572, y).name(), QString("#ffffff"));
    EXPECT_EQ(image.pixelColor(391, y).name(), QString("#ffffff"));
    // 12 pixels high, centred.
    EXPECT_EQ(image.pixelColor(520, 9).name(), QString("#e9e8e4"));
    // Centring 12 pixels in a row of 30 leaves (30 - 12) / 2 = 9 above, so the bar covers y = 9 to
    // 20. At x = 520 the bar is in its empty half, hence the pale colour.
    EXPECT_EQ(image.pixelColor(520, 20).name(), QString("#e9e8e4"));
    EXPECT_EQ(image.pixelColor(520, 8).name(), QString("#ffffff"));
    EXPECT_EQ(image.pixelColor(520, 21).name(), QString("#ffffff"));
}

TEST(TaskPainting, RenderingTaskWithoutProgressHasNoBar)
{
    const QImage image = PaintRow(Task(TASK_RENDERING), "", false);
    // With progress at 50 this pixel would lie in the filled part, so white here means that no bar
    // was drawn.
    EXPECT_EQ(image.pixelColor(450, 15).name(), QString("#ffffff"));
}

TEST(TaskPainting, CancelledLooksLikeNotDone)
{
    // QImage compares the pixels, so the whole rows must match, icon and label included. Waiting
    // has the same white band as not done, so the difference must come from something else in the
    // row.
    EXPECT_EQ(PaintRow(Task(TASK_CANCELLED), "name", false), PaintRow(Task(TASK_NOT_DONE), "name", false));
    EXPECT_NE(PaintRow(Task(TASK_WAITING), "name", false), PaintRow(Task(TASK_NOT_DONE), "name", false));
}

TEST(TaskPainting, EveryStatusHasItsIcon)
{
    for (int status = 0; status <= 5; ++status) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(MyDelegate::IconPath(status, selected).toStdString());
            // QPixmap is null when the path cannot be loaded, so this catches an icon missing from
            // the resources for any of the twelve combinations.
            EXPECT_FALSE(QPixmap(MyDelegate::IconPath(status, selected)).isNull());
        }
    }
    EXPECT_EQ(MyDelegate::IconPath(TASK_CANCELLED, false), ":/job_manager/task-notdone-u.png");
    // A status outside 0 to 5 gives an empty path instead of borrowing another status's icon.
    EXPECT_TRUE(MyDelegate::IconPath(9, false).isEmpty());
}
