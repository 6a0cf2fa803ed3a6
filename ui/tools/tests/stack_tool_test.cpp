// The stack tool on real scenes: which shapes stack and how they are laid flat, the pile and
// its turns and shifts, the dialog's live preview with its undo step, reordering through the
// list, and the script function.
#include "stack_tool.h"
#include "test_shapes.h"
#include "tools_fixture.h"

#include <vorta/Functions.h>
#include <vorta/Generators.h>

#include <QCoreApplication>
#include <QListWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using stagehand::StackBuilder;
using stagehand::StackWindow;

// Builds piles from registered test shapes and checks them from the type filter up to the finished
// stack. The filter picks shapes and names the property that lays each one flat, the builder makes
// the copies and sets their turns and shifts, and the dialog and the script function drive the
// builder. A pile is a group named Stack under the root, which the fixture looks up to tell
// whether one exists. The random turns and shifts come from rand(), which the fixture replays from
// the same seed to predict them.
class StackToolTest : public ToolsInTheHost
{
protected:
    void SetUp() override
    {
        // Registered before anything else, since the tests create their meshes by generator id.
        RegisterTestShapes();
        ToolsInTheHost::SetUp();
    }

    INode* Shape(const char* id, const QString& name, const TVec3<float>& position = {0, 0, 0})
    {
        INode* node = scene->GetRoot()->AddMesh(name, QString::fromLatin1(id));
        TransformOf(node)->SetTranslation(position, false);
        return node;
    }
    // The node has to be a mesh, as the first cast is used unchecked. The result is null if its
    // generator is not a TestShape.
    TestShape* GeneratorOf(INode* node)
    {
        return dynamic_cast<TestShape*>(qobject_cast<IMeshNode*>(node)->GetGenerator());
    }
    INode* StackGroup()
    {
        for (INode* child : scene->GetRoot()->GetChildren()) {
            if (child->GetName() == "Stack")
                return child;
        }
        return nullptr;
    }
    // u(r) of the layout for the n-th rand() value after srand(seed) (n from 0).
    static float Draw(int seed, int n)
    {
        // Seeding anew makes n count from the start of the sequence, whatever was drawn before.
        // This also changes the state of rand() for the whole process, so a layout can't rely on
        // where an earlier one stopped.
        srand(unsigned(seed));
        int value = 0;
        for (int i = 0; i <= n; ++i)
            value = rand();
        // Dividing by 2^31 and taking away a half centres the value on 0: a rand() of 2^30 gives
        // exactly 0.
        return float(value / 2147483648.0) - 0.5f;
    }
};

TEST_F(StackToolTest, StackableTypesAndTheirFlatPose)
{
    struct Case
    {
        const char* id;
        bool stackable;
        const char* flatProperty;
    };
    // The id is compared as a whole and without regard to case: capitals are accepted, but a
    // trailing space is not.
    const Case cases[] = {
        {"generator.Boxes.Box", true, nullptr},           {"GENERATOR.BOXES.BOX", true, nullptr},
        {"generator.DiscBox.BluRay", true, "coverAngle"}, {"generator.discbox.digipakcd", true, "coverAngle"},
        {"generator.Book.Paperback", true, "type"},       {"generator.Book.Stepback", true, "type"},
        {"generator.Book.Magazine", true, nullptr},       {"generator.Images.Image", true, "bend"},
        {"generator.external.model", true, nullptr},      {"generator.Devices.iPhone5", true, nullptr},
        {"generator.Boxes.RoundedBox", false, nullptr},   {"generator.Book.Spread", false, nullptr},
        {"generator.Boxes.Box ", false, nullptr},         {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // An entry left from before must disappear in each case, also for a type that can't be
        // stacked.
        QVariantMap properties{{"left", 1}};
        EXPECT_EQ(stagehand::IsStackableType(c.id, properties), c.stackable);
        if (c.flatProperty) {
            ASSERT_EQ(properties.size(), 1);
            EXPECT_EQ(properties.value(c.flatProperty), QVariant(int(0)));
            // The type is checked apart, because comparing two variants may convert one number
            // type to another.
            EXPECT_EQ(properties.value(c.flatProperty).type(), QVariant::Int);
        } else {
            EXPECT_TRUE(properties.isEmpty());
        }
    }
}

TEST_F(StackToolTest, FilterKeepsTheOrderOfStackableNodes)
{
    INode* box = Shape(kBoxId, "box");
    INode* book = Shape(kPaperbackId, "book");
    INode* rounded = Shape(kRoundedBoxId, "rounded");
    INode* plain = Box("plain", {{0, 0, 0}, {1, 1, 1}});
    INode* group = scene->GetRoot()->AddGroup("group");
    INode* light = scene->GetRoot()->AddLight("light");
    struct Case
    {
        const char* name;
        NodeList in;
        // 0 means that all nodes were kept, 2 that some were removed and 1 that none is left. An
        // empty list counts as 1 as well.
        int result;
        NodeList out;
    };
    const Case cases[] = {
        {"all stackable", {book, box}, 0, {book, box}},
        {"some", {rounded, box, plain, book, light}, 2, {box, book}},
        {"none", {rounded, plain, group, light}, 1, {}},
        {"empty", {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeList nodes = c.in;
        EXPECT_EQ(stagehand::FilterStackableNodes(nodes), c.result);
        EXPECT_EQ(nodes, c.out);
    }
    // Testing lays nothing flat.
    EXPECT_EQ(GeneratorOf(book)->GetType(), 2);
}

TEST_F(StackToolTest, OneBoxMakesAPileOfThreeOnTheFloor)
{
    INode* box = Shape(kBoxId, "box", {4, 7, 9});
    Select({box});
    ITool* tool = ToolNamed("Stack...");
    EXPECT_TRUE(tool->IsEnabled(document));
    // The pile is examined inside the callback, because Cancel takes it away again before Execute
    // returns.
    window->execCallback = [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Stacks");
        EXPECT_EQ(dialog->size(), QSize(600, 550));
        INode* group = StackGroup();
        EXPECT_TRUE(group);
        // ASSERT macros need a function that returns void, so a missing group is handled by hand
        // here, before it is used.
        if (!group)
            return int(QDialog::Rejected);
        // The group takes x and y from the box but stands on the floor, so the box's height of 9
        // is dropped.
        EXPECT_VEC3_NEAR(TranslationOf(group), 4, 7, 0, 0);
        const NodeList layers = group->GetChildren();
        EXPECT_EQ(layers.size(), 3u);
        // The selected box itself becomes a layer, and just the other two are copies.
        EXPECT_EQ(layers[0], box);
        // The box's 1-unit y side stands up; its 2 x 3 face lies on the layer below. The
        // copies may sit in the group in any order.
        std::vector<float> bottoms;
        for (size_t n = 0; n < layers.size(); ++n) {
            SCOPED_TRACE(n);
            const TBBox<float> world = ComputeNodeBBox(layers[n]);
            bottoms.push_back(world.min.z);
            EXPECT_NEAR(world.max.z - world.min.z, 1, 1e-4);
            // Around the group's x = 4 and y = 7 the flat box reaches 1 to each side in x and 1.5
            // in y.
            EXPECT_NEAR(world.min.x, 3, 1e-4);
            EXPECT_NEAR(world.max.x, 5, 1e-4);
            EXPECT_NEAR(world.min.y, 5.5, 1e-4);
            EXPECT_NEAR(world.max.y, 8.5, 1e-4);
            EXPECT_VEC3_NEAR(TransformOf(layers[n])->GetRotation(), 90, 0, 0, 1e-4);
        }
        // Sorted, so that the bottoms can be compared with 0, 1 and 2 whatever the order of the
        // copies.
        std::sort(bottoms.begin(), bottoms.end());
        for (size_t n = 0; n < bottoms.size(); ++n)
            EXPECT_NEAR(bottoms[n], float(n), 1e-4);
        EXPECT_NEAR(ComputeNodeBBox(box).min.z, 0, 1e-4);
        EXPECT_EQ(scene->GetSelection(), NodeList({group}));
        return Press(dialog, "cancel");
    };
    tool->Execute(document);
    EXPECT_EQ(window->execCount, 1);
    EXPECT_FALSE(StackGroup());
    // Cancel must take the box out of the group again, restore its transform and leave none of the
    // copies in the scene.
    EXPECT_EQ(box->GetParent(), scene->GetRoot());
    EXPECT_VEC3_NEAR(TranslationOf(box), 4, 7, 9, 0);
    EXPECT_VEC3_NEAR(TransformOf(box)->GetRotation(), 0, 0, 0, 0);
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
}

TEST_F(StackToolTest, OkKeepsTheStackAsOneUndoStep)
{
    INode* box = Shape(kBoxId, "box");
    INode* book = Shape(kPaperbackId, "book", {1, 1, 1});
    Select({box, book});
    const int steps = UndoStack()->count();
    window->execCallback = [](QDialog* dialog) { return Press(dialog, "ok"); };
    ToolNamed("Stack...")->Execute(document);
    ASSERT_TRUE(StackGroup());
    // Two shapes with the default of three repeats make six layers.
    EXPECT_EQ(StackGroup()->GetChildren().size(), 6u);
    // The book was laid flat by setting its type to 0, and the undo has to bring back the 2 as
    // well.
    EXPECT_EQ(GeneratorOf(book)->GetType(), 0);
    EXPECT_EQ(UndoStack()->count(), steps + 1);
    UndoStack()->undo();
    EXPECT_FALSE(StackGroup());
    EXPECT_EQ(GeneratorOf(book)->GetType(), 2);
    EXPECT_VEC3_NEAR(TranslationOf(book), 1, 1, 1, 0);
}

TEST_F(StackToolTest, TheCommandRefusesSelectionsItCannotStack)
{
    INode* box = Shape(kBoxId, "box");
    INode* rounded = Shape(kRoundedBoxId, "rounded");
    INode* other = Shape(kRoundedBoxId, "other");
    struct Case
    {
        const char* name;
        NodeList selection;
        const char* message;
    };
    // A mixed selection is refused as a whole instead of being stacked without the unsuitable
    // shape, and it gets a message of its own.
    const Case cases[] = {
        {"nothing", {}, "Can't built a stack: nothing selected"},
        {"a box and a rounded box",
         {box, rounded},
         "Some of the selected shapes are not suitable for stacking. Please select flat stackable objects "
         "only, "
         "like books or boxes."},
        {"rounded boxes only",
         {rounded, other},
         "None of the selected shapes are suitable for stacking. Please select flat stackable object, like a "
         "book "
         "or box."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window collects its messages, so those of the case before are removed first.
        window->messages.clear();
        Select(c.selection);
        ToolNamed("Stack...")->Execute(document);
        EXPECT_EQ(window->messages, QStringList({c.message}));
        EXPECT_EQ(window->execCount, 0);
        EXPECT_FALSE(StackGroup());
    }
}

TEST_F(StackToolTest, FlatPosesAreWrittenAndCancelGivesTheFormerValuesBack)
{
    INode* dvd = Shape(kDvdId, "dvd");
    INode* book = Shape(kPaperbackId, "book");
    INode* card = Shape(kImageId, "card");
    Select({dvd, book, card});
    window->execCallback = [&](QDialog* dialog) {
        EXPECT_EQ(GeneratorOf(dvd)->GetCoverAngle(), 0);
        // Just the one property that matters for a shape is written: the dvd keeps its type 2 and
        // the book its cover angle of 30.
        EXPECT_EQ(GeneratorOf(dvd)->GetType(), 2);
        EXPECT_EQ(GeneratorOf(book)->GetType(), 0);
        EXPECT_EQ(GeneratorOf(book)->GetCoverAngle(), 30);
        EXPECT_EQ(GeneratorOf(card)->GetBend(), 0);
        return Press(dialog, "cancel");
    };
    ToolNamed("Stack...")->Execute(document);
    EXPECT_EQ(GeneratorOf(dvd)->GetCoverAngle(), 30);
    EXPECT_EQ(GeneratorOf(book)->GetType(), 2);
    EXPECT_EQ(GeneratorOf(card)->GetBend(), 1);
}

TEST_F(StackToolTest, TwistStepTurnsEachLayerFurther)
{
    INode* a = Shape(kBoxId, "a");
    INode* b = Shape(kBoxId, "b");
    StackBuilder builder({a, b}, scene, 2, false);
    // The builder's fields are plain values that take effect with the next Layout.
    builder.twistStep = 10;
    builder.Layout();
    ASSERT_EQ(builder.nodes.size(), 4u);
    for (size_t n = 0; n < builder.nodes.size(); ++n) {
        SCOPED_TRACE(n);
        // Layer n is turned by n * 10 degrees, so the lowest stays straight and the fourth stands
        // at 30. The turn is around z, on top of the 90 degrees around x that lay the box flat.
        EXPECT_VEC3_NEAR(TransformOf(builder.nodes[n])->GetRotation(), 90, 0, 10.0f * n, 1e-4);
        // The centre of each layer stays over the group's origin.
        const TBBox<float> world = ComputeNodeBBox(builder.nodes[n]);
        EXPECT_NEAR((world.min.x + world.max.x) / 2, 0, 1e-4);
        EXPECT_NEAR((world.min.y + world.max.y) / 2, 0, 1e-4);
        EXPECT_NEAR(world.min.z, float(n), 1e-4);
    }
    builder.committed = true;
}

TEST_F(StackToolTest, OffsetsShiftEachLayerAndDisorderFollowsTheSeed)
{
    INode* a = Shape(kBoxId, "a");
    StackBuilder builder({a}, scene, 3, false);
    builder.offsetX = 0.5f;
    builder.offsetY = -1;
    builder.Layout();
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // The first layer is already shifted by one offset, so layer n gets n + 1 of them: 0.5, 1
        // and 1.5 in x. The height is the middle of a layer 1 high, hence n + 0.5.
        EXPECT_VEC3_NEAR(TranslationOf(builder.nodes[n]), 0.5f * (n + 1), -1.0f * (n + 1), 1.0f * n + 0.5f,
                         1e-4);
    }
    // Without disorder the seed changes nothing.
    builder.seed = 77;
    builder.Layout();
    EXPECT_VEC3_NEAR(TranslationOf(builder.nodes[2]), 1.5f, -3, 2.5f, 1e-4);

    builder.offsetX = builder.offsetY = 0;
    builder.twistDisorder = 1;
    builder.offsetDisorder = 0.5f;
    builder.seed = 5;
    builder.Layout();
    // Three draws a layer after the discarded first: turn, x shift, y shift.
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // Layer 0 uses draws 1 to 3, layer 1 draws 4 to 6 and layer 2 draws 7 to 9. A draw reaches
        // from about -0.5 to 0.5, so full disorder turns a layer by up to 22.5 degrees either way.
        const float theta = Draw(5, 1 + 3 * n) * 45;
        EXPECT_VEC3_NEAR(TransformOf(builder.nodes[n])->GetRotation(), 90, 0, theta, 1e-3);
        const TBBox<float> world = ComputeNodeBBox(builder.nodes[n]);
        // The range of the shift is 4 times the disorder: 0.5 * 4 * draw, which is at most 1 unit
        // to either side.
        EXPECT_NEAR((world.min.x + world.max.x) / 2, 0.5f * Draw(5, 2 + 3 * n) * 4, 1e-3);
        EXPECT_NEAR((world.min.y + world.max.y) / 2, 0.5f * Draw(5, 3 + 3 * n) * 4, 1e-3);
    }
    const TVec3<float> first = TransformOf(builder.nodes[1])->GetRotation();
    // The same seed must give exactly the same pile. Otherwise the stack would jump about whenever
    // another value in the dialog is changed.
    builder.Layout();
    EXPECT_VEC3_NEAR(TransformOf(builder.nodes[1])->GetRotation(), first.x, first.y, first.z, 0);
    builder.seed = 6;
    builder.Layout();
    EXPECT_GT(std::fabs(TransformOf(builder.nodes[1])->GetRotation().z - first.z), 1e-3);
    builder.committed = true;
}

TEST_F(StackToolTest, TheDialogRebuildsOnANewCountAndANewOrder)
{
    INode* a = Shape(kBoxId, "a");
    INode* b = Shape(kPaperbackId, "b");
    Select({a, b});
    window->execCallback = [&](QDialog* dialog) {
        // The cast is unchecked and holds because this tool opens a StackWindow.
        StackWindow* stack = static_cast<StackWindow*>(dialog);
        stack->setProperty("twistStep", 15.0f);
        EXPECT_EQ(StackGroup()->GetChildren().size(), 6u);
        // One repeat instead of three leaves one layer for each shape, so the pile has to be built
        // again and not just laid out anew.
        stack->setProperty("generationRepeatList", 1);
        EXPECT_EQ(StackGroup()->GetChildren().size(), 2u);
        // The twist set earlier must survive the rebuild. As the second layer, b is turned by one
        // step.
        EXPECT_EQ(stack->Builder()->twistStep, 15.0f);
        EXPECT_VEC3_NEAR(TransformOf(b)->GetRotation(), 90, 0, 15, 1e-4);

        // A drag in the list: b moves to the top, then the list loses a child object.
        QListWidget* list = stack->NodeListWidget();
        EXPECT_EQ(list->objectName(), "nodes");
        // takeItem removes the item from the list and hands it to the caller, and insertItem gives
        // it back to the list, so it is neither lost nor owned twice.
        list->insertItem(0, list->takeItem(1));
        // Deleting a child makes Qt send the list a ChildRemoved event, which plays the end of the
        // drag here.
        delete new QObject(list);
        // Gives work that was queued in the event loop the chance to run before the result is
        // checked.
        QCoreApplication::processEvents();
        // The list's order is the order of the layers from the floor up: its first entry, b, is
        // now the lowest and a gets the turn of the second layer.
        EXPECT_EQ(stack->Builder()->nodes, NodeList({b, a}));
        EXPECT_VEC3_NEAR(TransformOf(a)->GetRotation(), 90, 0, 15, 1e-4);
        EXPECT_NEAR(ComputeNodeBBox(b).min.z, 0, 1e-4);
        EXPECT_NEAR(ComputeNodeBBox(a).min.z, 1, 1e-4);
        return Press(dialog, "ok");
    };
    ToolNamed("Stack...")->Execute(document);
    ASSERT_TRUE(StackGroup());
    EXPECT_EQ(StackGroup()->GetChildren().size(), 2u);
}

TEST_F(StackToolTest, AShapeBelowAnotherSelectedShapeStaysWithIt)
{
    INode* box = Shape(kBoxId, "box");
    INode* child = box->AddMesh("child", kBoxId);
    ASSERT_TRUE(child);
    // The child is selected before its parent here and after it in the dialog below, as the order
    // must not matter.
    Select({child, box});
    ASSERT_EQ(Run("tools.stack(scene.selection, {repeats: 1})"), "");
    ASSERT_TRUE(StackGroup());
    // With one repeat the pile is the box alone. The child was left out of the stack and rides
    // along below its parent.
    EXPECT_EQ(StackGroup()->GetChildren(), NodeList({box}));
    EXPECT_EQ(child->GetParent(), box);

    Open(true);
    // The former pointers belong to the scene before Open, so both shapes are made again.
    box = Shape(kBoxId, "box");
    child = box->AddMesh("child", kBoxId);
    Select({box, child});
    window->execCallback = [&](QDialog* dialog) {
        // The list shows the box alone, so the user can't drag the child out of its parent either.
        EXPECT_EQ(static_cast<StackWindow*>(dialog)->NodeListWidget()->count(), 1);
        EXPECT_EQ(child->GetParent(), box);
        return Press(dialog, "ok");
    };
    ToolNamed("Stack...")->Execute(document);
    EXPECT_EQ(window->execCount, 1);
}

TEST_F(StackToolTest, ScriptFunction)
{
    struct Case
    {
        const char* code;
        const char* error;
        size_t layers;
    };
    // Two shapes with three repeats give 6 layers, and a single node is accepted in place of a
    // list. Repeats are kept between 1 and 100 for each shape, so -4 leaves 2 layers and 100000000
    // gives 100. The last call passes all the root's children, among them the rounded box, and one
    // unsuitable node refuses the whole list.
    const Case cases[] = {
        {"tools.stack(scene.selection, {})", "", 6},
        {"tools.stack(scene.selection[0], {})", "", 3},
        {"tools.stack(scene.selection, {repeats: 1, seed: 5, twistDisorder: 1})", "", 2},
        {"tools.stack(scene.selection, {repeats: -4})", "", 2},
        {"tools.stack(scene.selection[0], {repeats: 100000000})", "", 100},
        {"tools.stack(scene.selection)", "Usage: tools.stack(nodes, params)", 0},
        {"new tools.stack(scene.selection, {})", "Do not call this as a constructor", 0},
        {"tools.stack(5, {})", "The first parameter has to be an array of nodes", 0},
        {"tools.stack(scene.selection, 'x')", "The second parameter has to be a dictionary", 0},
        {"tools.stack([], {})", "The list of nodes is empty", 0},
        {"tools.stack(scene.root.children, {})", "The list contains nodes that cannot be stacked", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Open(false);
        INode* a = Shape(kBoxId, "a");
        INode* b = Shape(kPaperbackId, "b");
        // Not selected, so just the call with the root's children meets it.
        Shape(kRoundedBoxId, "rounded");
        Select({a, b});
        const QString error = Run(c.code);
        if (*c.error) {
            EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
            // A refused call must not leave a group behind, not even an empty one.
            EXPECT_FALSE(StackGroup());
            continue;
        }
        ASSERT_EQ(error, "");
        ASSERT_TRUE(StackGroup());
        EXPECT_EQ(StackGroup()->GetChildren().size(), c.layers);
        EXPECT_NEAR(ComputeNodeBBox(StackGroup()).min.z, 0, 1e-4);
        // Each layer is 1 high, so the top of the pile equals the number of layers, without gaps
        // or overlaps adding to it.
        EXPECT_NEAR(ComputeNodeBBox(StackGroup()).max.z, float(c.layers), 1e-3);
    }
}

TEST_F(StackToolTest, ScriptTwistDisorderTurnsEachLayerByTheSeededDraws)
{
    INode* a = Shape(kBoxId, "a");
    INode* b = Shape(kBoxId, "b");
    Select({a, b});
    ASSERT_EQ(Run("tools.stack(scene.selection, {repeats: 1, seed: 5, twistDisorder: 1})"), "");
    EXPECT_NEAR(TransformOf(a)->GetRotation().z, Draw(5, 1) * 45, 1e-3);
    // The second layer starts at draw 4: the two draws for the first layer's shift are used up
    // even though this call asks for no offset disorder.
    EXPECT_NEAR(TransformOf(b)->GetRotation().z, Draw(5, 4) * 45, 1e-3);
}

} // namespace
