// The built shapedrop plug-in in the stand-in host: the panel and the drop of every window.
#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QMimeData>
#include <gtest/gtest.h>

namespace {

class ShapedropPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shapedrop.plugin) << shapedrop.loader.errorString().toStdString();
        ASSERT_TRUE(cartonry.plugin) << cartonry.loader.errorString().toStdString();
        host.App().InitializePlugins({cartonry.plugin, shapedrop.plugin});
    }

    BuiltPlugin cartonry{"cartonry"};
    BuiltPlugin shapedrop{"shapedrop"};
    // Declared last and so destroyed first, while both plug-ins are still there.
    TestHost host;
};

TEST_F(ShapedropPluginTest, IsThePluginObjectOfItsLibrary)
{
    // className() is a plain char pointer; the QString on the other side makes this compare the
    // text and not two addresses.
    EXPECT_EQ(shapedrop.object->metaObject()->className(), QStringLiteral("ObjectCreatorPlugin"));
    EXPECT_EQ(shapedrop.loader.instance(), shapedrop.object);
    EXPECT_EQ(shapedrop.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "shapedrop");
}

TEST_F(ShapedropPluginTest, EveryWindowGetsTheShapesPanelInFrontAndTheDrop)
{
    Document* document = host.NewDocument(true);
    RecordingUserInterface* ui = host.WindowOf(document);
    ASSERT_TRUE(ui);
    ASSERT_EQ(ui->panels.size(), 1u);
    QWidget* panel = ui->panels[0].widget;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->inherits("NewObjectCreator"));
    EXPECT_EQ(ui->panels[0].side, 1);
    EXPECT_EQ(ui->panels[0].order, 10);
    EXPECT_FALSE(ui->panels[0].scrollable);
    EXPECT_EQ(ui->panels[0].buttonId, "shapes");
    EXPECT_EQ(ui->GetActivePanel(1), panel);

    const auto listeners = ui->events.Listeners();
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0]->GetPriority(), 10);
    QObject* dropper = nullptr;
    // children() lists direct children alone, so finding the dropper here proves that the panel is
    // its parent.
    for (QObject* child : panel->children())
        if (child->inherits("ObjectDropper"))
            dropper = child;
    ASSERT_TRUE(dropper);

    // A shape dropped on the view is added to the scene.
    QMimeData data;
    data.setData("text/cartana-shape", "generator.Boxes.Box,Box: Simple;");
    EXPECT_TRUE(ui->events.DragMove(&data));
    EXPECT_TRUE(ui->events.Drop(QPoint(10, 10), &data));
    // The new node is appended to the root, so it is the last child.
    EXPECT_EQ(document->Scene()->GetRoot()->GetChildren().back()->GetName(), "Box: Simple");

    // The panel owns the drop: it goes with the panel.
    delete panel;
    EXPECT_TRUE(ui->events.Listeners().empty());
}

TEST_F(ShapedropPluginTest, AWindowlessDocumentGetsNothing)
{
    // Without a window the user interface is null, and the plug-in has to get through the new
    // document all the same.
    Document* document = host.NewDocument(false);
    EXPECT_EQ(document->UserInterface(), nullptr);
    EXPECT_TRUE(document->Scene()->GetRoot()->GetChildren().empty());
}

} // namespace
