// The sample pair loader and the picture tile.
#include "file_res.h"
#include "view_item.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Atomic because the handler counts on whichever thread emits the signal while the test reads on
// its own.
struct Loads
{
    QAtomicInt count;
    QAtomicInt onGuiThread;
};

// The direct connection runs the handler on the emitting thread. A queued one would run it on the
// resource's own thread, the GUI thread, and onGuiThread would no longer tell where the load ran.
void Count(FileRes* resource, Loads* loads)
{
    QObject::connect(
        resource, &FileRes::imageLoaded, resource,
        [loads, resource](FileRes* sender) {
            loads->count.fetchAndAddOrdered(1);
            if (QThread::currentThread() == qApp->thread())
                loads->onGuiThread.fetchAndAddOrdered(1);
            EXPECT_EQ(sender, resource);
        },
        Qt::DirectConnection);
}

// Keeps the event loop running while it polls, and gives up after ten seconds with false instead
// of hanging the test.
bool WaitForLoads(const Loads& loads, int expected)
{
    QElapsedTimer clock;
    clock.start();
    while (loads.count.loadAcquire() < expected && clock.elapsed() < 10000)
        QTest::qWait(5);
    return loads.count.loadAcquire() >= expected;
}

struct FileResFixture : ::testing::Test
{
    void SetUp() override
    {
        // 64 by 32 differs from the 48 by 48 placeholder and the 11 by 11 error picture, so the
        // size alone tells which image a resource holds.
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(dir.filePath("one.png")));
    }
    QTemporaryDir dir;
};

TEST_F(FileResFixture, PlaceholderUntilThePictureLoadsOnAWorker)
{
    FileRes resource(dir.path(), "one");
    EXPECT_EQ(resource.Name(), "one");
    EXPECT_EQ(resource.ProjectPath(), dir.path() + "/one.cartana");
    const QImage placeholder(":/wizard/wizard-loading.png");
    ASSERT_EQ(placeholder.size(), QSize(48, 48));
    EXPECT_EQ(resource.Image(), placeholder);

    Loads loads;
    Count(&resource, &loads);
    resource.StartLoading();
    ASSERT_TRUE(WaitForLoads(loads, 1));
    EXPECT_EQ(loads.onGuiThread.loadAcquire(), 0);
    EXPECT_EQ(resource.Image().size(), QSize(64, 32));
    EXPECT_EQ(resource.Image().pixelColor(10, 10), QColor(Qt::green));

    // Loaded once: a later start reads nothing again.
    resource.StartLoading();
    // Gives an unwanted second load time to show up before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(loads.count.loadAcquire(), 1);
}

TEST_F(FileResFixture, MissingPictureEndsWithTheErrorPicture)
{
    FileRes resource(dir.path(), "absent");
    Loads loads;
    Count(&resource, &loads);
    resource.StartLoading();
    // A second start while the first may still run starts nothing.
    resource.StartLoading();
    ASSERT_TRUE(WaitForLoads(loads, 1));
    QTest::qWait(20);
    EXPECT_EQ(loads.count.loadAcquire(), 1);
    EXPECT_EQ(resource.Image(), QImage(":/wizard/wizard-loading-error.png"));
    EXPECT_EQ(resource.Image().size(), QSize(11, 11));
}

// The count is checked right after delete without waiting, so it is exact only if the destructor
// blocks until the worker has reported: 1 after the first round, 20 after the last. The counters
// are declared outside the loop and outlive each resource.
TEST_F(FileResFixture, DestroyingWaitsForTheLoad)
{
    Loads loads;
    for (int i = 0; i < 20; ++i) {
        auto* resource = new FileRes(dir.path(), "one");
        Count(resource, &loads);
        resource->StartLoading();
        delete resource;
        // The load ended (and reported) before the object went.
        EXPECT_EQ(loads.count.loadAcquire(), i + 1);
    }
}

TEST(ViewItemTest, PictureIsSqueezedIntoASquareInTheMiddle)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ViewItem tile(picture);
    tile.resize(100, 80);
    // The square is 40 pixels wide, so it starts at (100 - 40) / 2 = 30 and (80 - 40) / 2 = 20.
    // The 100 by 50 picture loses its aspect in it.
    EXPECT_EQ(ViewItem::PictureRect(QSize(100, 80)), QRect(30, 20, 40, 40));
    auto render = [&tile] {
        QImage shot(tile.size(), QImage::Format_RGB32);
        shot.fill(Qt::magenta);
        // Empty render flags leave out the window background and child widgets, so the picture
        // holds only what the tile itself paints.
        tile.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
        return shot;
    };
    QImage shot = render();
    // The square covers columns 30 to 69 and rows 20 to 59; the white samples lie one pixel
    // outside each side.
    EXPECT_EQ(shot.pixelColor(30, 20), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(69, 59), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(29, 40), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(70, 40), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(50, 19), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(50, 60), QColor(Qt::white));
    tile.setSelected(true);
    shot = render();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(50, 40), QColor(Qt::red));

    ViewItem plain;
    // A tile built without a picture holds a null image, and with no style sheet applied its
    // colour property is not valid.
    EXPECT_TRUE(plain.Picture().isNull());
    EXPECT_FALSE(plain.property("backgroundDefault").value<QColor>().isValid());
}

} // namespace
