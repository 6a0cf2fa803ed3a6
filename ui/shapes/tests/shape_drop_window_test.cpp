// The shapes panel in a real document window: a tile dragged from it onto the OpenGL view adds
// the shape to the scene, and the search field narrows the tiles.
#define QTEST_QPA_MOUSE_HANDLING

#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>
#include <hostcore/host_scene.h>
#include <hostui/main_window.h>
#include <hostui/window_layer.h>
#include <vortatest/test_host.h>

#include <vorta/Display.h>
#include <vorta/Generators.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vortaui/CollectionView.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the built plug-ins in a real HostApplication and window, so that a shape passes through the
// actual panel, drag, OpenGL view and scene. SetUp creates the host, the window layer and the
// document in that order and then looks up the panel and its widgets; TearDown goes the other way.
// Between steps, Settle runs the event queue several times, since handling one event can post
// others, and sends deferred deletions itself because processEvents leaves those out. Skipping it
// would leave layout, painting or deletion pending when the next check reads the result.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class ShapeDropWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (BuiltPlugin* p : {&vistagl, &cartonry, &shapedrop})
            ASSERT_TRUE(p->plugin) << p->loader.errorString().toStdString();
        host = std::make_unique<HostApplication>(TestHost::DefaultOptions());
        layer = std::make_unique<WindowLayer>(host.get(), host->DocumentsList());
        // The layer holds the documents' windows, so it is installed before the document is made
        // and its window asked for.
        host->DocumentsList()->SetWindowLayer(layer.get());
        host->InitializePlugins({vistagl.plugin, cartonry.plugin, shapedrop.plugin});
        document = host->DocumentsList()->NewDocument(true);
        window = layer->WindowOf(document);
        ASSERT_TRUE(window);
        // The frames compared later are grabbed from this driver, so a fall back to another one
        // should show here and not as an odd pixel.
        ASSERT_EQ(window->DriverId(), "drivers.display.gl.advanced");
        window->resize(1100, 760);
        window->show();
        // The view needs a window that is really on screen before it can be drawn and grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        Settle();
        // The panel's class lives in the plug-in and its header is not included here, so the panel
        // is found by class name.
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->inherits("NewObjectCreator"))
                panel = widget;
        ASSERT_TRUE(panel);
        tiles = panel->findChild<CollectionView*>();
        search = panel->findChild<QLineEdit*>();
        ASSERT_TRUE(tiles && search);
        ASSERT_TRUE(panel->isVisible()) << "the shapes panel is the one in front";
    }
    void TearDown() override
    {
        host->Shutdown();
        // The documents list must let go of the layer before the layer is deleted, and the layer
        // goes before the host it was built with. The last Settle carries out the deletions that
        // this leaves in the queue.
        host->DocumentsList()->SetWindowLayer(nullptr);
        layer.reset();
        host.reset();
        Settle();
    }

    QStringList TileNames() const
    {
        QStringList names;
        for (qint64 i = 0; i < tiles->itemCount(0); ++i) {
            // A tile outside the visible part may have no widget, so each one is scrolled into
            // view and given time to appear. Should it still be missing, an empty name keeps its
            // place and the comparison fails in a readable way.
            tiles->scrollTo(CollectionViewIndex{0, i});
            QApplication::processEvents();
            CollectionViewItem* tile = tiles->itemWidget(CollectionViewIndex{0, i});
            // The tool tip stands in for the name, because the base class of the tiles is all this
            // test knows of them.
            names << (tile ? tile->toolTip() : QString());
        }
        return names;
    }
    QImage Frame() const
    {
        IImage* image = window->Driver()->GrabImage();
        if (!image)
            return QImage();
        // This QImage merely points into the grabbed buffer, at 4 bytes a pixel, so copy() must
        // make its own pixels before Release() below.
        const QImage frame = QImage(image->GetBytes(), image->GetWidth(), image->GetHeight(),
                                    image->GetWidth() * 4, QImage::Format_ARGB32)
                                 .copy();
        image->Release();
        return frame;
    }

    // Members are destroyed in reverse order, so the plug-ins declared here outlive the host and
    // the layer, which may still run their code.
    BuiltPlugin vistagl{"vistagl"};
    BuiltPlugin cartonry{"cartonry"};
    BuiltPlugin shapedrop{"shapedrop"};
    std::unique_ptr<HostApplication> host;
    std::unique_ptr<WindowLayer> layer;
    Document* document = nullptr;
    MainWindow* window = nullptr;
    QWidget* panel = nullptr;
    CollectionView* tiles = nullptr;
    QLineEdit* search = nullptr;
};

TEST_F(ShapeDropWindowTest, TheSearchFieldNarrowsTheTiles)
{
    const QString import = QString::fromUtf8("Import Model\u2026");
    EXPECT_EQ(TileNames(),
              (QStringList{"Box: Rounded", "Box: Simple", "Box: Sliding", "Box: Tagged", import, "Light"}));
    QTest::keyClicks(search, "LIGHT");
    EXPECT_EQ(TileNames(), QStringList{"Light"});
    search->clear();
    // "S" is in "Simple" and "Sliding" alone; the "q" typed next makes it "Sq", which no name
    // contains.
    QTest::keyClicks(search, "S");
    EXPECT_EQ(TileNames(), (QStringList{"Box: Simple", "Box: Sliding"}));
    QTest::keyClicks(search, "q");
    EXPECT_TRUE(TileNames().isEmpty());
    search->clear();
    EXPECT_EQ(TileNames().size(), 6);
}

TEST_F(ShapeDropWindowTest, ATileDraggedOntoTheViewAddsItsShape)
{
    QWidget* view = window->View();
    IScene* scene = document->Scene();
    // The dropped box stands on the floor, 20 high: the middle of the view looks at its upper part.
    scene->GetCamera()->SetAll({0, 0, 18}, false, 60.0f, 60.0f, 20.0f, 35.0f,
                               float(view->width()) / float(view->height()), 0.5f, 60.0f);
    // Lets the view redraw with the new camera, so that the two frames differ by the shape and not
    // by the point of view.
    Settle();
    const QImage empty = Frame();
    ASSERT_FALSE(empty.isNull());

    const int simple = int(TileNames().indexOf("Box: Simple"));
    ASSERT_GE(simple, 0);
    // TileNames() has scrolled to the last tile, so the wanted one is brought back before the
    // mouse is used on it.
    tiles->scrollTo(CollectionViewIndex{0, simple});
    Settle();
    CollectionViewItem* tile = tiles->itemWidget(CollectionViewIndex{0, simple});
    ASSERT_TRUE(tile && tile->isVisible());

    // Press on the tile and pull: the panel starts a drag of what it holds. The window system is
    // not driven here, so the drag is ended at once and its data taken to the view by hand.
    QByteArray payload;
    QStringList formats;
    // Starting a drag runs an event loop of its own that would wait for a real drop. The timer of
    // 0 fires inside that loop and cancels it, and the data is copied here because it belongs to
    // the drag.
    QObject::connect(tiles, &CollectionView::aboutToDrag, tiles, [&](QDrag* drag) {
        formats = drag->mimeData()->formats();
        payload = drag->mimeData()->data("text/cartana-shape");
        QTimer::singleShot(0, [] { QDrag::cancel(); });
    });
    const QPoint grab = tile->rect().center();
    QTest::mouseMove(tile, grab);
    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, grab);
    // The moves go from (8, 3) to (32, 12), which is 44 pixels across and down together, well past
    // Qt's default drag distance of 10.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(tile, grab + QPoint(8 * step, 3 * step));
    QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, grab + QPoint(32, 12));
    Settle();
    ASSERT_TRUE(formats.contains("text/cartana-shape"));
    EXPECT_EQ(payload, QByteArray("generator.Boxes.Box,Box: Simple;"));

    QMimeData data;
    data.setData("text/cartana-shape", payload);
    const QPoint at(view->width() / 2, view->height() / 2);
    // Enter, move and drop follow in the order Qt would send them, straight to the view, with the
    // payload taken from the panel's own drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at + QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(at + QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    Settle();

    const NodeList children = scene->GetRoot()->GetChildren();
    // The scene started without nodes, so the dropped shape is its one child.
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->GetName(), "Box: Simple");
    auto* mesh = qobject_cast<IMeshNode*>(children[0]);
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->GetMeshes().empty());
    ASSERT_TRUE(mesh->GetGenerator());
    EXPECT_EQ(QString(mesh->GetGenerator()->metaObject()->className()), "GeneratorBoxes");

    // The view shows it where there was only floor and sky.
    const QImage shown = Frame();
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    const QColor before = empty.pixelColor(middle), after = shown.pixelColor(middle);
    // The differences of red, green and blue are added up. A change of 10 in each gives 30 and is
    // still too little, so slight shifts in shading do not pass for a shape.
    EXPECT_GT(std::abs(before.red() - after.red()) + std::abs(before.green() - after.green()) +
                  std::abs(before.blue() - after.blue()),
              30);

    // Other things dropped on the view are left to the window.
    QMimeData text;
    // The right text under the wrong format: the drop must leave the scene at one child.
    text.setText("generator.Boxes.Box,Box");
    QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &other);
    QDropEvent otherDrop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &otherDrop);
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
}

} // namespace
