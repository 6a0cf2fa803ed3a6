// The boxes in the stand-in host: created by id, built through the host's mesh nodes from the
// shipped templates read by the host's model importer, edited through the document's undo.
#include "mesh_checks.h"

#include <vortatest/deliverable_in_host.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>
#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class BoxesInTheHost : public DeliverableInTheHost
{
protected:
    // Names the plug-in that the base fixture is to work with.
    BoxesInTheHost() : DeliverableInTheHost("cartonry") {}

    BuiltPlugin& cartonry = deliverable;
};

// Checks the simple box at its default size: part and mesh totals, normals, winding, and one
// material per part carrying the part's own name.
TEST_F(BoxesInTheHost, SimpleBoxBuildsItsSevenParts)
{
    IMeshNode* node = Add("generator.Boxes.Box");
    ASSERT_TRUE(node);
    const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
    ASSERT_EQ(parts.size(), 7u);
    size_t vertices = 0, triangles = 0;
    for (const RecordingMeshBuilder::Part& part : parts) {
        vertices += part.vertices.size();
        // Three indices make one triangle.
        triangles += part.indices.size() / 3;
        ExpectUnitNormals(part);
        ExpectClockwiseFromNormalSide(part);
        EXPECT_EQ(part.material, part.name);
    }
    EXPECT_EQ(vertices, 2u * 2400);
    EXPECT_EQ(triangles, 2u * 3468);
    const TBBox<float> box = BoundsOf(parts);
    // The default size is 15 by 3 by 20: width along x, length along y and height along z.
    EXPECT_NEAR(box.max.x - box.min.x, 15, 1e-4);
    EXPECT_NEAR(box.max.y - box.min.y, 3, 1e-4);
    EXPECT_NEAR(box.max.z - box.min.z, 20, 1e-4);
}

struct TemplateCase
{
    const char* id;
    // A set, because several parts may use one material; the test compares which materials occur,
    // not how many parts there are.
    QSet<QString> materials;
};

TEST_F(BoxesInTheHost, TemplateBoxesBuildFromTheShippedTemplates)
{
    // The sliding box has no "Top" material, but adds the inside, the insert and the plastic; the
    // tagged box has a "Tag" beside its front.
    const TemplateCase cases[] = {
        {"generator.Boxes.SlidingBox",
         {"Front", "Back", "Left", "Right", "Bottom", "Inside", "Insert", "Plastic"}},
        {"generator.Boxes.TaggedBox", {"Front", "Tag", "Left", "Right", "Back", "Top", "Bottom"}},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.id);
        IMeshNode* node = Add(c.id);
        ASSERT_TRUE(node);
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        QSet<QString> materials;
        for (const RecordingMeshBuilder::Part& part : parts) {
            materials.insert(part.material);
            EXPECT_FALSE(part.indices.empty()) << part.name.toStdString();
            // Called for every part before sizes are compared, so a broken part is reported under
            // its template's id. Normals get a tolerance of 1e-4 here, as these meshes come from
            // imported templates.
            ExpectWellFormed(part);
            ExpectUnitNormals(part, 1e-4f);
            ExpectClockwiseFromNormalSide(part);
        }
        EXPECT_EQ(materials, c.materials);

        // A new box takes the template's own size, and its mesh measures that size.
        IGenerator* generator = node->GetGenerator();
        // Nothing has set a size on this node, so the properties hold what came from the template.
        // The first check rules out a zero width, which an empty mesh would otherwise match.
        const TBBox<float> box = BoundsOf(parts);
        EXPECT_GT(generator->property("width").toFloat(), 0.0f);
        EXPECT_NEAR(box.max.x - box.min.x, generator->property("width").toFloat(), 1e-3);
        EXPECT_NEAR(box.max.y - box.min.y, generator->property("length").toFloat(), 1e-3);
        EXPECT_NEAR(box.max.z - box.min.z, generator->property("height").toFloat(), 1e-3);
    }
}

// Texture coordinates on these four materials have to run from 0 to 1 both ways, so that each
// picture covers its part in full.
TEST_F(BoxesInTheHost, TaggedBoxPicturesCoverTheirParts)
{
    IMeshNode* node = Add("generator.Boxes.TaggedBox");
    ASSERT_TRUE(node);
    for (const RecordingMeshBuilder::Part& part : PartsOf(node)) {
        if (part.material != "Front" && part.material != "Tag" && part.material != "Left" &&
            part.material != "Right")
            continue;
        SCOPED_TRACE(part.material.toStdString());
        // The starting values lie outside the 0 to 1 range on the wrong sides, so the first vertex
        // replaces them and a part without vertices fails the checks.
        float minU = 9, maxU = -9, minV = 9, maxV = -9;
        for (const Vertex& v : part.vertices) {
            minU = std::min(minU, v.u);
            maxU = std::max(maxU, v.u);
            minV = std::min(minV, v.v);
            maxV = std::max(maxV, v.v);
        }
        EXPECT_NEAR(minU, 0, 1e-5);
        EXPECT_NEAR(maxU, 1, 1e-5);
        EXPECT_NEAR(minV, 0, 1e-5);
        // The tag's picture spans its share of the height: the template's tag fills exactly it.
        EXPECT_NEAR(maxV, 1, 1e-3);
    }
}

// Draws the insert out by changing innerBox, then steps back and forward through the document's
// undo stack, measuring the built mesh each time instead of trusting the property alone.
TEST_F(BoxesInTheHost, InsertDrawnOutAndUndoneThroughTheDocument)
{
    IMeshNode* node = Add("generator.Boxes.SlidingBox");
    ASSERT_TRUE(node);
    IGenerator* generator = node->GetGenerator();
    // Asks the node for its parts on each call, so it measures the current mesh after an edit,
    // undo or redo. If no part had the "Insert" material it would return -1e30, and the check that
    // the drawn-out insert is above the paper would fail.
    auto insertTop = [&] {
        float top = -1e30f;
        for (const RecordingMeshBuilder::Part& part : PartsOf(node))
            if (part.material == "Insert")
                for (const Vertex& v : part.vertices)
                    top = std::max(top, v.pos.z);
        return top;
    };
    // The highest point of the "Front" material, which stands for the top of the sleeve. It has to
    // be measured again after the edit, since the sleeve's height changes too.
    auto paperTop = [&] {
        float top = -1e30f;
        for (const RecordingMeshBuilder::Part& part : PartsOf(node))
            if (part.material == "Front")
                for (const Vertex& v : part.vertices)
                    top = std::max(top, v.pos.z);
        return top;
    };
    const float closed = insertTop();
    EXPECT_LT(closed, paperTop());

    // Goes from the default 0, fully in, to 1, fully out. The edit lands on the document's undo
    // stack, which is why one undo() below is enough to take it back.
    ASSERT_TRUE(generator->setProperty("innerBox", 1.0));
    const float open = insertTop();
    EXPECT_GT(open, paperTop());
    // The whole model is scaled back to the box's height, so the sleeve got lower.
    QUndoStack* stack = document->Undo()->Stack();
    stack->undo();
    EXPECT_EQ(generator->property("innerBox").toFloat(), 0.0f);
    // The mesh must return to the measured height, showing that undo rebuilds it and does not
    // merely restore the property.
    EXPECT_NEAR(insertTop(), closed, 1e-5);
    stack->redo();
    EXPECT_NEAR(insertTop(), open, 1e-5);
}

TEST_F(BoxesInTheHost, SquareCornerTemplateReplacesTheRoundOne)
{
    IMeshNode* node = Add("generator.Boxes.SlidingBox");
    ASSERT_TRUE(node);
    // The lambda is called on the spot, so the round box is counted before the property changes
    // below.
    const size_t roundVertices = [&] {
        size_t n = 0;
        for (const RecordingMeshBuilder::Part& part : PartsOf(node))
            n += part.vertices.size();
        return n;
    }();
    // Setting this to false on a node that is already built must make it rebuild from the other
    // template.
    ASSERT_TRUE(node->GetGenerator()->setProperty("roundCorner", false));
    size_t squareVertices = 0;
    for (const RecordingMeshBuilder::Part& part : PartsOf(node)) {
        squareVertices += part.vertices.size();
        ExpectClockwiseFromNormalSide(part);
    }
    // The rounded corners take more vertices than the square ones.
    EXPECT_LT(squareVertices, roundVertices);
}

// Adds the four boxes to one windowed document in turn; they pile up under the root, which the
// count of 4 at the end confirms.
TEST_F(BoxesInTheHost, BoxDroppedIntoANewWindowBuildsItsMesh)
{
    // What the shape drop does with a palette entry: add it under the root by "id,name".
    Document* windowed = host.NewDocument(true);
    // A document created with true has a user interface, unlike those made with false elsewhere in
    // the tests.
    ASSERT_TRUE(windowed->UserInterface());
    for (const char* item :
         {"generator.Boxes.Box,Box: Simple", "generator.Boxes.SlidingBox,Box: Sliding",
          "generator.Boxes.TaggedBox,Box: Tagged", "generator.Boxes.RoundedBox,Box: Rounded"}) {
        SCOPED_TRACE(item);
        addMeshToRoot(windowed->Scene(), item);
        // Adding a mesh has to leave only the new node selected. If earlier boxes stayed selected,
        // the second pass would already find two nodes.
        const NodeList selection = windowed->Scene()->GetSelection();
        ASSERT_EQ(selection.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(selection[0]);
        ASSERT_TRUE(node);
        // Checked apart from the loop below, which would pass without testing anything if the node
        // had no meshes.
        EXPECT_FALSE(node->GetMeshes().empty());
        for (const RecordingMeshBuilder::Part& part : PartsOf(node))
            EXPECT_FALSE(part.indices.empty()) << part.name.toStdString();
    }
    EXPECT_EQ(windowed->Scene()->GetRoot()->GetChildren().size(), 4u);
}

// Runs the real program as a separate process, with no fixture, to see that it finds the plug-in
// and lists its generators. The test run has to supply the program and plug-in folders through the
// two environment variables.
TEST(CartanaProgram, ListsTheBoxGenerators)
{
    const QString program = qEnvironmentVariable("CARTANA_BINARY_DIR") + "/bin/cartana";
    // The settings file goes into a temporary folder, so the run neither reads nor alters the
    // user's own settings.
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    QProcess cartana;
    cartana.start(program, {"--list", "--plugins", qEnvironmentVariable("CARTANA_PLUGIN_DIR"), "--settings",
                            settings.filePath("cartana.ini")});
    // Waits up to 60 seconds; it also returns false when the program could not be started, and
    // errorString() tells which it was.
    ASSERT_TRUE(cartana.waitForFinished(60000)) << cartana.errorString().toStdString();
    const QString out = QString::fromUtf8(cartana.readAllStandardOutput());
    EXPECT_EQ(cartana.exitCode(), 0) << cartana.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("cartonry")) << out.toStdString();
    // No id in this list is contained in another, as "generator.Boxes.Box" does not occur in
    // "generator.Boxes.SlidingBox", so a plain substring search tells them apart.
    for (const char* id : {"generator.Boxes.Box", "generator.Boxes.SlidingBox", "generator.Boxes.TaggedBox",
                           "generator.Boxes.RoundedBox"})
        EXPECT_TRUE(out.contains(id)) << id;
}

} // namespace
