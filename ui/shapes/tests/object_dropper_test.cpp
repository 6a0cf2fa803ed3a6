// The shape drop: payloads from the shapes panel become nodes under the scene's root.
#include "shapes_fixture.h"

#include "object_dropper.h"

#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

// Feeds hand-made payloads to an ObjectDropper, directly and through the window's recorded event
// dispatch, and checks the nodes under the scene's root. The MIME type given to the dropper
// decides whether data is taken at all. Entries are then handled in order, and the first one that
// the host cannot make ends the drop with false and a message, while the nodes before it stay.
const char* const kMime = "text/cartana-shape";

class ShapeDropTest : public ShapesTest
{
protected:
    void SetUp() override
    {
        ShapesTest::SetUp();
        dropper = std::make_unique<ObjectDropper>(document, kMime);
    }
    static std::unique_ptr<QMimeData> Payload(const QByteArray& text)
    {
        auto data = std::make_unique<QMimeData>();
        // The format has to be the string the dropper was built with, or the payload is refused
        // like any foreign data.
        data->setData(kMime, text);
        return data;
    }

    std::unique_ptr<ObjectDropper> dropper;
};

TEST_F(ShapeDropTest, IsAskedFirstAndLeavesTheViewWithItsDestructor)
{
    EXPECT_EQ(dropper->GetPriority(), 10);
    ASSERT_EQ(ui->events.Listeners().size(), 1u);
    // A listener that stayed registered after its destructor would leave the window calling a dead
    // object.
    dropper.reset();
    EXPECT_TRUE(ui->events.Listeners().empty());
}

TEST_F(ShapeDropTest, OnlyShapesAreTaken)
{
    QMimeData text;
    // The content looks like a shape entry but travels as plain text: the format decides, not the
    // text.
    text.setText("generator.Boxes.Box,Box");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/box.cartana")});
    const QStringList before = RootNames();
    for (const QMimeData* data :
         {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(&files)}) {
        EXPECT_FALSE(dropper->OnDragMove(data));
        // The dispatch returns the listener that took the data, so null means that none did.
        EXPECT_EQ(ui->events.DragMove(data), nullptr);
        EXPECT_FALSE(dropper->OnDrop(QPoint(5, 5), data));
    }
    EXPECT_FALSE(dropper->OnDragMove(nullptr));
    EXPECT_EQ(RootNames(), before);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(dropper->OnDragMove(Payload("node.light,Light;").get()));
}

TEST_F(ShapeDropTest, EachEntryBecomesANode)
{
    const QStringList before = RootNames();
    auto data =
        Payload("generator.Boxes.Box,Box: Simple;node.light,Light;generator.Boxes.RoundedBox,Rounded;");
    EXPECT_EQ(ui->events.Drop(QPoint(100, 100), data.get()), dropper.get());
    // The boxes get the payload's names as they are, without a number; the light's name in the
    // payload is not used, as the host names it "Light 1".
    EXPECT_EQ(RootNames(), (before + QStringList{"Box: Simple", "Light 1", "Rounded"}));
    const NodeList children = scene->GetRoot()->GetChildren();
    EXPECT_EQ(children[before.size()]->GetType(), NODE_TYPE_MESH);
    EXPECT_EQ(children[before.size() + 1]->GetType(), NODE_TYPE_LIGHT);
    EXPECT_TRUE(ui->messages.isEmpty());

    // An empty payload adds nothing and is still taken.
    EXPECT_TRUE(dropper->OnDrop(QPoint(), Payload("").get()));
    // The three nodes are those of the drop above.
    EXPECT_EQ(RootNames().size(), before.size() + 3);
}

TEST_F(ShapeDropTest, AFailureKeepsWhatCameBeforeAndTellsTheUser)
{
    const QStringList before = RootNames();
    // The light at the end could be made on its own, so its absence shows that the drop stopped at
    // the second entry.
    auto data = Payload("generator.Boxes.Box,First;generator.test.Missing,Broken;node.light,Third;");
    EXPECT_FALSE(dropper->OnDrop(QPoint(), data.get()));
    EXPECT_EQ(RootNames(), (before + QStringList{"First"}));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_FALSE(ui->messages[0].isEmpty());
}

} // namespace
