// The shapes panel over the host's generator registry: its parts, its list and filter, its
// menu commands, the drag payload and adding shapes by activating tiles.
#include "shapes_fixture.h"

#include "filter_edit.h"
#include "new_object_creator.h"
#include "view_item.h"

#include <vortaui/Widgets.h>
#include <vorta/Functions.h>

#include <hostcore/document_undo.h>

#include <QUndoStack>

#include <QAction>
#include <QLayout>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Puts a NewObjectCreator on the fixture's document and follows a shape from the generator
// registry to the scene. The registry, narrowed by the search text, gives the panel's list;
// positions in that list are what tiles, selections and drag payloads refer to. Activating a
// selection adds nodes under the scene's root and reports failures to the recording window. The
// list is rebuilt when the search text changes, not when a generator is registered, so tests that
// register one set the text afterwards.
const char* const kMime = "text/cartana-shape";

// The panel is a member of the derived class, so it is destroyed before the base's host and
// document. TearDown runs earlier still, so the plug-in context is already null when the panel's
// destructor runs.
class ShapesPanelTest : public ShapesTest
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the document that the panel is built on and sets the plug-in
        // context.
        ShapesTest::SetUp();
        panel = std::make_unique<NewObjectCreator>(document, kMime);
    }

    QStringList ItemNames() const
    {
        QStringList names;
        for (const GeneratorInfo& item : panel->Items())
            names << item.name;
        return names;
    }
    // Positions shift with the filter, and a name that is not listed gives -1, so look a position
    // up after the last change of the text.
    int IndexOf(const QString& name) const { return ItemNames().indexOf(name); }
    void SelectTiles(std::initializer_list<int> positions)
    {
        // Section 0 holds all the tiles used here; the position is the index into the panel's
        // current list.
        CollectionSelection selection;
        for (int position : positions)
            selection.insert(CollectionViewIndex{0, position});
        panel->View()->setSelection(selection);
    }

    std::unique_ptr<NewObjectCreator> panel;
};

TEST_F(ShapesPanelTest, ATitledPaneWithItsSearchFieldAndTiles)
{
    EXPECT_EQ(panel->windowTitle(), "Shapes");
    EXPECT_EQ(panel->property("buttonId").toString(), "shapes");
    QLayout* layout = panel->layout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    ASSERT_EQ(layout->count(), 4);
    auto* title = qobject_cast<Label*>(layout->itemAt(0)->widget());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Shapes");
    EXPECT_EQ(title->objectName(), "panelTitle");
    auto* search = qobject_cast<FilterEdit*>(layout->itemAt(1)->widget());
    // Comparing with Filter() also catches a widget of another type, for which the cast gives
    // null.
    ASSERT_EQ(search, panel->Filter());
    EXPECT_FALSE(search->hasFrame());
    EXPECT_FALSE(search->testAttribute(Qt::WA_MacShowFocusRect));
    EXPECT_TRUE(qobject_cast<SeparatorLine*>(layout->itemAt(2)->widget()));
    ASSERT_EQ(layout->itemAt(3)->widget(), panel->View());
    EXPECT_EQ(panel->View()->tileSize(), QSize(100, 99));
    EXPECT_EQ(panel->View()->columnCount(), 2);
    EXPECT_TRUE(panel->View()->dragEnabled());
    EXPECT_EQ(panel->View()->selectionType(), 1);
    EXPECT_EQ(panel->MimeType(), kMime);
}

TEST_F(ShapesPanelTest, ListsTheRegisteredGeneratorsThenTheImportThenTheLight)
{
    EXPECT_EQ(ItemNames(), (QStringList{"Box: Rounded", "Box: Simple", "Box: Sliding", "Box: Tagged",
                                        QString::fromUtf8("Import Model\u2026"), "Light"}));
    // The first count comes from the panel as the source of the items, the second from the view
    // that shows them; a view that was not told of a change would differ.
    EXPECT_EQ(panel->ItemCount(panel->View(), 0), 6);
    EXPECT_EQ(panel->View()->itemCount(0), 6);
}

TEST_F(ShapesPanelTest, TypingNarrowsTheListAndClearingBringsItBack)
{
    panel->show();
    // Keys add to the text already there, so the filter goes from "LI" to "LIght" to "LIghts". The
    // first finds "Sliding" and "Light" whatever the case, the second the light alone, the third
    // nothing.
    QTest::keyClicks(panel->Filter(), "LI");
    EXPECT_EQ(ItemNames(), (QStringList{"Box: Sliding", "Light"}));
    EXPECT_EQ(panel->View()->itemCount(0), 2);
    QTest::keyClicks(panel->Filter(), "ght");
    EXPECT_EQ(ItemNames(), QStringList{"Light"});
    QTest::keyClicks(panel->Filter(), "s");
    EXPECT_TRUE(ItemNames().isEmpty());
    EXPECT_EQ(panel->View()->itemCount(0), 0);
    QTest::mouseClick(panel->Filter()->ClearButton(), Qt::LeftButton);
    EXPECT_EQ(ItemNames().size(), 6);
}

TEST_F(ShapesPanelTest, GeneratorsRegisteredLaterShowAtTheNextSearch)
{
    host.Context()->Generators()->RegisterGenerator("generator.test.Apple", "Apple", QPixmap());
    // Registering alone leaves the shown list as it was: six entries, without the apple.
    EXPECT_EQ(ItemNames().size(), 6);
    // The new text makes the panel read the registry again. "p" is in "Apple", "Simple" and
    // "Import", and the import still comes last although it sorts between the others' names or
    // after them.
    panel->Filter()->setText("p");
    EXPECT_EQ(ItemNames(), (QStringList{"Apple", "Box: Simple", QString::fromUtf8("Import Model\u2026")}));
}

TEST_F(ShapesPanelTest, TilesCarryTheItemsIdNameAndIcon)
{
    const int simple = IndexOf("Box: Simple");
    // A tile from ItemAt has no parent yet, so whoever asks for it owns it; here the test deletes
    // it, otherwise the view would take it over.
    auto* tile = qobject_cast<ViewItem*>(panel->ItemAt(nullptr, CollectionViewIndex{0, simple}));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->id(), "generator.Boxes.Box");
    EXPECT_EQ(tile->name(), "Box: Simple");
    EXPECT_EQ(tile->toolTip(), "Box: Simple");
    EXPECT_FALSE(tile->icon().isNull());
    EXPECT_EQ(tile->parent(), nullptr);
    delete tile;

    // The view's shown tiles are the panel's.
    panel->resize(240, 600);
    // Two columns put the six tiles in three rows of 99, 297 pixels in all, so the light at
    // position 5 fits in a panel 600 high and has a widget to look at.
    panel->show();
    QApplication::processEvents();
    auto* shown = qobject_cast<ViewItem*>(panel->View()->itemWidget(CollectionViewIndex{0, 5}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->id(), "node.light");
}

TEST_F(ShapesPanelTest, TheDragPayloadListsIdAndNameOfEachTile)
{
    const int light = IndexOf("Light");
    const int simple = IndexOf("Box: Simple");
    // The light is named first but comes out last: the payload follows the tile positions, 1 for
    // "Box: Simple" and 5 for the light, not the order of picking.
    std::unique_ptr<QMimeData> data(
        panel->DragData(panel->View(), CollectionSelection{{0, light}, {0, simple}}));
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->hasFormat(kMime));
    // An entry is the id, a comma and the name, closed by a semicolon, the last entry included.
    EXPECT_EQ(data->data(kMime), QByteArray("generator.Boxes.Box,Box: Simple;node.light,Light;"));

    // An empty selection still gives a data object with the format set, just without bytes, so
    // callers need not expect null here.
    std::unique_ptr<QMimeData> none(panel->DragData(panel->View(), CollectionSelection{}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->hasFormat(kMime));
    EXPECT_TRUE(none->data(kMime).isEmpty());

    // Names travel as UTF-8.
    host.Context()->Generators()->RegisterGenerator("generator.test.Cup",
                                                    QString::fromUtf8("Tasse \u00e0 caf\u00e9"), QPixmap());
    // Setting the text brings the new generator into the list and leaves it as the single match,
    // which is why position 0 is the cup below.
    panel->Filter()->setText("caf");
    std::unique_ptr<QMimeData> cup(panel->DragData(panel->View(), CollectionSelection{{0, 0}}));
    EXPECT_EQ(QString::fromUtf8(cup->data(kMime)),
              QString::fromUtf8("generator.test.Cup,Tasse \u00e0 caf\u00e9;"));
}

TEST_F(ShapesPanelTest, ActivatedTilesAreAddedInOrderWithTheirOwnCount)
{
    const QStringList before = RootNames();
    // Picked out of order on purpose: the nodes must appear in list order, Rounded, Simple, Light.
    SelectTiles({IndexOf("Light"), IndexOf("Box: Simple"), IndexOf("Box: Rounded")});
    panel->ItemsActivated(panel->View());
    // The light is the host's to add; the boxes take the panel's numbers in tile order.
    EXPECT_EQ(RootNames(), (before + QStringList{"Box: Rounded_0", "Box: Simple_1", "Light 1"}));
    // The count carries on from one activation to the next. The boxes took 0 and 1 and the light
    // took none, so this box gets 2.
    SelectTiles({IndexOf("Box: Simple")});
    panel->ItemsActivated(panel->View());
    EXPECT_EQ(RootNames().last(), "Box: Simple_2");
    // New nodes are appended, so the last child is the one just added.
    auto* mesh = qobject_cast<IMeshNode*>(scene->GetRoot()->GetChildren().back());
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->GetGenerator());
    EXPECT_FALSE(mesh->GetMeshes().empty());
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(ShapesPanelTest, AnActivatedShapeStandsOnTheFloorAndOneUndoRemovesIt)
{
    const QStringList before = RootNames();
    SelectTiles({IndexOf("Box: Simple")});
    panel->ItemsActivated(panel->View());
    INode* node = scene->GetRoot()->GetChildren().back();
    auto* mesh = qobject_cast<IMeshNode*>(node);
    ASSERT_TRUE(mesh);
    // Built around its centre, it is lifted onto the floor.
    ASSERT_LT(mesh->GetBBox().min.z, 0.0f);
    // The mesh's own box reaches below zero, so it is the node's placement that brings the lower
    // edge to the floor.
    EXPECT_NEAR(ComputeNodeBBox(node).min.z, 0.0f, 1e-4f);
    // A single step back has to take away both the node and its lift. Were they separate steps,
    // the node would still be there after this undo.
    static_cast<HostScene*>(scene)->Undo()->Stack()->undo();
    EXPECT_EQ(RootNames(), before);
}

TEST_F(ShapesPanelTest, AShapeTheHostCannotMakeStopsTheActivationWithAMessage)
{
    // Registered for the palette, but no class behind the ids.
    host.Context()->Generators()->RegisterGenerator("generator.test.Broken", "Box: Broken", QPixmap());
    host.Context()->Generators()->RegisterGenerator("generator.test.Last", "Box: Zzz", QPixmap());
    // The new text reads in the two late generators and hides the import and the light, which
    // leaves the fixed positions used below: 0 is "Box: Broken", 1 Rounded, 2 Simple and 5 "Box:
    // Zzz".
    panel->Filter()->setText("Box");
    ASSERT_EQ(ItemNames(), (QStringList{"Box: Broken", "Box: Rounded", "Box: Simple", "Box: Sliding",
                                        "Box: Tagged", "Box: Zzz"}));
    const QStringList before = RootNames();

    // The failing tile comes first: the tiles after it are not added.
    SelectTiles({0, 1, 2});
    panel->ItemsActivated(panel->View());
    EXPECT_EQ(RootNames(), before);
    // One message for the whole activation; its wording is left open, but it must not be empty.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_FALSE(ui->messages[0].isEmpty());

    // The failing tile comes last: the tiles before it stay. The failed one used up its number.
    SelectTiles({1, 2, 5});
    panel->ItemsActivated(panel->View());
    // "Box: Broken" took 0 in the first activation, which ended there, so Rounded gets 1 and
    // Simple 2 before "Box: Zzz" fails.
    EXPECT_EQ(RootNames(), (before + QStringList{"Box: Rounded_1", "Box: Simple_2"}));
    EXPECT_EQ(ui->messages.size(), 2);
}

TEST_F(ShapesPanelTest, CreateMenuAddsALightAndAGroup)
{
    // This local hides the fixture's scene, which is why the root is reached through this->scene
    // further down.
    const auto scene = ui->ActionsAt("Scene");
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0].text, "Create");
    EXPECT_EQ(scene[0].priority, 10);
    const auto create = ui->ActionsAt("Scene/Create");
    ASSERT_EQ(create.size(), 2u);
    EXPECT_EQ(create[0].text, "Light");
    EXPECT_EQ(create[1].text, "Group");
    EXPECT_EQ(create[0].priority, 0);
    EXPECT_EQ(create[1].priority, 0);

    // The number of children before the commands is also the index of the first node they add: the
    // light lands at count and the group at count + 1.
    const int count = RootNames().size();
    create[0].action->trigger();
    create[1].action->trigger();
    const NodeList children = this->scene->GetRoot()->GetChildren();
    ASSERT_EQ(int(children.size()), count + 2);
    EXPECT_EQ(children[count]->GetType(), NODE_TYPE_LIGHT);
    // The host numbers the objects the commands add.
    EXPECT_EQ(children[count]->GetName(), "Light 1");
    EXPECT_EQ(children[count + 1]->GetType(), NODE_TYPE_GROUP);
    EXPECT_EQ(children[count + 1]->GetName(), "Group 1");
}

} // namespace
