// Objects the user adds from the palette, the drop and the Create menu, and the new project:
// shapes stand on the floor, lights are placed above and in front, names are numbered, and
// each addition is one undo step.
#include "test_generator.h"

#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_scene.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Scene.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each test starts with its own host and an empty scene. The helpers read the scene afresh on each
// call, because undo and redo change the root's children between one check and the next.
class NewObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The generator has to be registered before a test asks for a shape by its id, since the
        // add functions are given nothing but text.
        RegisterTestClass<TestCentredCubeGenerator>();
        scene = host.NewScene();
    }

    QUndoStack* Stack() const { return scene->Undo()->Stack(); }
    NodeList Children() const { return scene->GetRoot()->GetChildren(); }
    // Additions go to the end of the root's list, so the newest object is the last child. An empty
    // root gives null instead of reading past the list.
    INode* Last() const { return Children().empty() ? nullptr : Children().back(); }

    static TVec3<float> Position(INode* node)
    {
        // The matrix is laid out for row vectors, so the translation is in elements 12, 13 and 14.
        Matrix world;
        GetNodeGlobalMatrix(world, node);
        return TVec3<float>{world.m[12], world.m[13], world.m[14]};
    }

    TestHost host;
    HostScene* scene = nullptr;
};

TEST_F(NewObjectsTest, AShapeStandsOnTheFloorAndOneUndoRemovesIt)
{
    // The item text is a creatable id, a comma and the name for the new node.
    addMeshToRoot(scene, QStringLiteral("generator.Test.CentredCube,Cube"));
    ASSERT_EQ(Children().size(), 1u);
    INode* cube = Last();
    EXPECT_EQ(cube->GetName(), QStringLiteral("Cube"));
    // The cube is 8 units on a side and centred on its own origin, so z runs from -4 to 4 until
    // the lift of 4 makes it 0 to 8. The x and y minimums stay at -4.
    const TBBox<float> box = ComputeNodeBBox(cube);
    EXPECT_FLOAT_EQ(box.min.z, 0.0f);
    EXPECT_FLOAT_EQ(box.max.z, 8.0f);
    // Only lifted: still centred over the origin.
    EXPECT_FLOAT_EQ(box.min.x, -4.0f);
    EXPECT_FLOAT_EQ(box.min.y, -4.0f);
    EXPECT_EQ(scene->GetSelection(), NodeList{cube});

    // Creation and lift share one step. A separate step for the lift would make this 2, and a
    // single undo would leave the cube behind, sunk halfway into the floor.
    ASSERT_EQ(Stack()->count(), 1);
    Stack()->undo();
    EXPECT_TRUE(Children().empty());
    Stack()->redo();
    ASSERT_EQ(Children().size(), 1u);
    // The redone node must come back already lifted, so the step has to hold the placement as well
    // as the insertion.
    EXPECT_FLOAT_EQ(ComputeNodeBBox(Last()).min.z, 0.0f);
}

TEST_F(NewObjectsTest, AFailedShapeLeavesNothingToUndo)
{
    EXPECT_THROW(addMeshToRoot(scene, QStringLiteral("generator.nowhere,Ghost")), Exception);
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(Stack()->count(), 0);
    // The failure left no modification open: the next shape is a step of its own.
    addMeshToRoot(scene, QStringLiteral("generator.Test.CentredCube,Cube"));
    EXPECT_EQ(Stack()->count(), 1);
    Stack()->undo();
    EXPECT_TRUE(Children().empty());
}

TEST_F(NewObjectsTest, LightsAndGroupsGetNumberedNamesUnlessTheUserNamedThem)
{
    // The cases share one scene and run in order, so the expected numbers depend on the rows
    // before them. "Lamp" uses up no number, so the light after it is "Light 3", and groups count
    // on their own from 1. Text that ends at the comma has an empty name and is numbered like the
    // default one.
    struct
    {
        const char* item; // "" means tryAddMeshToRoot with the id
        const char* id;
        const char* name;
    } cases[] = {
        {"node.light,Light", "", "Light 1"}, // the palette tile dropped, the Create menu
        {"", "node.light", "Light 2"},       // the palette tile activated
        {"node.light,Lamp", "", "Lamp"},     // a name of the user's own
        {"node.light,", "", "Light 3"},      {"node.group,Group", "", "Group 1"},
        {"", "node.group", "Group 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + c.id);
        // An empty item selects the call that takes a bare id, which also reports success through
        // its result.
        if (*c.item)
            addMeshToRoot(scene, QString::fromUtf8(c.item));
        else
            EXPECT_TRUE(tryAddMeshToRoot(scene, QString::fromUtf8(c.id)));
        ASSERT_NE(Last(), nullptr);
        EXPECT_EQ(Last()->GetName(), QString::fromUtf8(c.name));
        EXPECT_EQ(scene->GetSelection(), NodeList{Last()});
    }
}

TEST_F(NewObjectsTest, ANumberFreedByARenameIsUsedAgain)
{
    addMeshToRoot(scene, QStringLiteral("node.light,Light"));
    // After the rename one light exists but the name "Light 1" is free. Numbering by the count of
    // lights would give "Light 2", so the number has to come from the names in use.
    Last()->SetName(QStringLiteral("Key light"));
    addMeshToRoot(scene, QStringLiteral("node.light,Light"));
    EXPECT_EQ(Last()->GetName(), QStringLiteral("Light 1"));
}

// The camera looks along (cos h, sin h) horizontally; a new light is towards the viewer, high
// above the shapes, and the next one on the other side of the view.
TEST_F(NewObjectsTest, LightsArePlacedAboveAndInFrontOfTheOriginAsTheCameraSeesIt)
{
    // The viewing directions are about (0.5, 0.87), (-0.87, 0.5) and (0, -1). No fixed point lies
    // more than 20 units behind the origin for all three, so a placement that ignores the camera
    // must fail at one of them.
    const float angles[] = {60.0f, 150.0f, -90.0f};
    for (float h : angles) {
        SCOPED_TRACE(h);
        scene->GetCamera()->SetAngles(h, 20.0f);
        const float r = h * float(M_PI) / 180.0f;
        const TVec3<float> viewing{std::cos(r), std::sin(r), 0.0f};
        // This is the viewing direction turned a quarter turn counter-clockwise seen from above.
        // At -90 degrees viewing is (0, -1) and left is (1, 0).
        const TVec3<float> left{-std::sin(r), std::cos(r), 0.0f};
        float sides[2] = {0.0f, 0.0f};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(tryAddMeshToRoot(scene, QStringLiteral("node.light")));
            ASSERT_EQ(Last()->GetType(), NODE_TYPE_LIGHT);
            const TVec3<float> p = Position(Last());
            EXPECT_GT(p.z, 30.0f);
            // A negative product means the viewer's side of the origin. At -90 degrees it demands
            // a y above 20.
            EXPECT_LT(p.x * viewing.x + p.y * viewing.y, -20.0f);
            sides[i] = p.x * left.x + p.y * left.y;
            EXPECT_GT(std::fabs(sides[i]), 10.0f);
        }
        // The product is negative just when the two lights lie on opposite sides of the view.
        EXPECT_LT(sides[0] * sides[1], 0.0f);
        // Takes both lights away again, so that each angle starts from an empty root.
        while (!Children().empty())
            Stack()->undo();
    }
}

TEST_F(NewObjectsTest, ALightAndItsPlaceAreOneUndoStep)
{
    addMeshToRoot(scene, QStringLiteral("node.light,Light"));
    ASSERT_EQ(Stack()->count(), 1);
    EXPECT_GT(Position(Last()).z, 30.0f);
    Stack()->undo();
    EXPECT_TRUE(Children().empty());
    Stack()->redo();
    ASSERT_EQ(Children().size(), 1u);
    // Redo has to bring back the place too; a light inserted without it would fail the height
    // check.
    EXPECT_GT(Position(Last()).z, 30.0f);
}

TEST_F(NewObjectsTest, AnImportedModelStandsOnTheFloorInOneStep)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jar.gltf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jar bytes");
    // Closing flushes the buffered bytes to disk before the import reads the file.
    file.close();
    // The scripted model is registered under the same bytes that were written to the file, so the
    // two texts must stay equal.
    host.Models().SetModel("jar bytes", ScriptedModel::Box(QStringLiteral("Glass"), QStringLiteral("Glass"),
                                                           TBBox<float>{{1, 1, -3}, {2, 2, 5}}));
    // The call below passes only an id, so the import gets its file from this path.
    host.Windows().openPath = path;

    ASSERT_TRUE(tryAddMeshToRoot(scene, QStringLiteral("generator.external.model")));
    ASSERT_EQ(Children().size(), 1u);
    const TBBox<float> box = ComputeNodeBBox(Last());
    // The box spans -3 to 5 in z, so a lift of 3 gives 0 to 8. Its x minimum stays at 1: the model
    // is lifted but not centred.
    EXPECT_FLOAT_EQ(box.min.z, 0.0f);
    EXPECT_FLOAT_EQ(box.max.z, 8.0f);
    EXPECT_FLOAT_EQ(box.min.x, 1.0f);
    ASSERT_EQ(Stack()->count(), 1);
    Stack()->undo();
    EXPECT_TRUE(Children().empty());
}

// No scene is made here, because these tests are about how the document itself comes into being.
class NewProjectTest : public ::testing::Test
{
protected:
    TestHost host;
};

TEST_F(NewProjectTest, ANewProjectHasOneLightAndNothingToSave)
{
    // An empty path asks for a new project instead of a file to read.
    auto* document = static_cast<Document*>(host.App().DocumentsList()->OpenDocument(QString(), false));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsWindowed());
    const NodeList children = document->Scene()->GetRoot()->GetChildren();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->GetType(), NODE_TYPE_LIGHT);
    EXPECT_EQ(children[0]->GetName(), QStringLiteral("Light 1"));
    auto* light = qobject_cast<ILightNode*>(children[0]);
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->GetCastShadows());
    EXPECT_GT(light->GetIntensity(), 0.0f);
    Matrix world;
    GetNodeGlobalMatrix(world, children[0]);
    EXPECT_GT(world.m[14], 30.0f);

    // The starting light must not go through the undo stack or mark the document as changed.
    // Otherwise a user could undo it away, or be asked to save a project nobody has touched.
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->Undo()->Stack()->count(), 0);
    EXPECT_TRUE(document->Scene()->GetSelection().empty());

    // The next light the user adds is the second one.
    addMeshToRoot(document->Scene(), QStringLiteral("node.light,Light"));
    // The starting light holds the name "Light 1", so it takes part in the numbering like a light
    // the user added.
    EXPECT_EQ(document->Scene()->GetRoot()->GetChildren().back()->GetName(), QStringLiteral("Light 2"));
}

TEST_F(NewProjectTest, DocumentsMadeForProgramsAndTestsStayEmpty)
{
    // Both kinds are tried because the new project above is windowed too: being windowed must not
    // be what brings in the light.
    for (bool windowed : {true, false}) {
        SCOPED_TRACE(windowed);
        Document* document = host.NewDocument(windowed);
        EXPECT_TRUE(document->Scene()->GetRoot()->GetChildren().empty());
    }
}

} // namespace
