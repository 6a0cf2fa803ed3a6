// The picture generators in the stand-in host: created by id under a document's root, built
// through the host's mesh nodes with their default materials, edited and undone through the
// document, and fitted by the host to the default pictures.
#include "picture_checks.h"

#include <vortatest/built_plugin.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/mesh_node.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QImage>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

class PicturesInTheHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(flatprint.plugin) << flatprint.loader.errorString().toStdString();
        host.App().InitializePlugins({flatprint.plugin});
        document = host.NewDocument(false);
    }

    IMeshNode* Add(const char* id)
    {
        return qobject_cast<IMeshNode*>(document->Scene()->GetRoot()->AddMesh(QString(id) + " node", id));
    }

    BuiltPlugin flatprint{"flatprint"};
    TestHost host;
    Document* document = nullptr;
};

struct ShapeCase
{
    const char* id;
    size_t parts;
    TBBox<float> box; // hand-computed from the default values
};

TEST_F(PicturesInTheHost, EachShapeBuildsItsDefaultMesh)
{
    const ShapeCase cases[] = {
        // A standing card facing -y, 0.03 thick.
        {"generator.Images.Image", 3, {{-12.5f, -0.015f, 0}, {12.5f, 0.015f, 18}}},
        // Twenty lying cards, 0.04 apart.
        {"generator.Images.Stack", 60, {{-12.5f, 0, -0.015f}, {12.5f, 18, 0.775f}}},
        // The same pile and a card leaning on it from 0.505 x 18 in front, turned up by
        // atan(0.775 / 9.09): its far edge rises to 18 sin + 0.015 cos of that.
        {"generator.Images.StackPlus1",
         63,
         {{-12.5f, -9.09f, -0.015f},
          {12.5f, 18,
           18 * std::sin(std::atan(0.775f / 9.09f)) + 0.015f * std::cos(std::atan(0.775f / 9.09f))}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.id);
        IMeshNode* node = Add(c.id);
        ASSERT_TRUE(node && node->GetGenerator());
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        ASSERT_EQ(parts.size(), c.parts);
        for (const RecordingMeshBuilder::Part& part : parts) {
            EXPECT_EQ(part.material, part.name);
            EXPECT_TRUE(AllFinite(part.vertices));
            EXPECT_EQ(CountWronglyWound(part), 0) << part.name.toStdString();
        }
        const TBBox<float> box = BoundsOf(parts);
        EXPECT_NEAR(box.min.x, c.box.min.x, 1e-3f);
        EXPECT_NEAR(box.max.x, c.box.max.x, 1e-3f);
        EXPECT_NEAR(box.min.y, c.box.min.y, 1e-3f);
        EXPECT_NEAR(box.min.z, c.box.min.z, 1e-3f);
        EXPECT_NEAR(box.max.z, c.box.max.z, 1e-3f);
        EXPECT_NEAR(box.max.y, c.box.max.y, 1e-3f);
    }
    // The fan: twenty cards on the floor, each within two card heights of the common point.
    IMeshNode* fan = Add("generator.Images.Fan");
    ASSERT_TRUE(fan);
    const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(fan);
    ASSERT_EQ(parts.size(), 60u);
    const TBBox<float> box = BoundsOf(parts);
    EXPECT_NEAR(box.min.z, 0, 1e-4f);
    for (const RecordingMeshBuilder::Part& part : parts)
        for (const Vertex& v : part.vertices)
            ASSERT_LE(std::hypot(v.pos.x, v.pos.y), std::hypot(12.5f, 27.0f) + 1e-3f);
}

TEST_F(PicturesInTheHost, TheHostsMaterialsCarryTheDefaultPictures)
{
    IMeshNode* node = Add("generator.Images.Image");
    ASSERT_TRUE(node);
    for (IMesh* mesh : node->GetMeshes()) {
        const QVariantMap parameters = mesh->GetMaterial()->GetParameters();
        const QString picture = parameters.value("diffuse-texture-name").toString();
        if (mesh->GetName() == "Image")
            EXPECT_EQ(picture, ":/images/ImageFront.png");
        else if (mesh->GetName() == "Back")
            EXPECT_EQ(picture, ":/images/ImageBack.png");
        else
            EXPECT_EQ(picture, "");
    }
}

TEST_F(PicturesInTheHost, ChangesAreUndoneThroughTheDocument)
{
    const char* ids[] = {"generator.Images.Image", "generator.Images.Stack", "generator.Images.Fan"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        IMeshNode* node = Add(id);
        ASSERT_TRUE(node);
        // How far the mesh reaches from the vertical axis.
        auto reach = [&] {
            float r = 0;
            for (const RecordingMeshBuilder::Part& part : PartsOf(node))
                for (const Vertex& v : part.vertices)
                    r = std::max(r, std::hypot(v.pos.x, v.pos.y));
            return r;
        };
        const float before = reach();
        ASSERT_TRUE(node->GetGenerator()->setProperty("width", 40.0f));
        // The mesh follows at once: the cards' half width grows from 12.5 to 20.
        const float wider = reach();
        EXPECT_GT(wider, before + 3);
        QUndoStack* stack = document->Undo()->Stack();
        stack->undo();
        EXPECT_EQ(node->GetGenerator()->property("width").toFloat(), 25.0f);
        EXPECT_NEAR(reach(), before, 1e-5f);
        stack->redo();
        EXPECT_NEAR(reach(), wider, 1e-5f);
    }
}

TEST_F(PicturesInTheHost, TheHostFitsTheCardToItsFrontPicture)
{
    IMeshNode* node = Add("generator.Images.Image");
    MeshNode* mesh = dynamic_cast<MeshNode*>(node);
    ASSERT_TRUE(mesh);
    // Centimetres: pixels x 2.54 / the picture's dots per inch (72 when it gives none).
    const QImage front(":/images/ImageFront.png");
    ASSERT_EQ(front.size(), QSize(1024, 569));
    const double dpi = front.dotsPerMeterX() > 0 ? front.dotsPerMeterX() * 0.0254 : 72.0;
    ASSERT_TRUE(mesh->FitToImages());
    const float width = node->GetGenerator()->property("width").toFloat();
    const float height = node->GetGenerator()->property("height").toFloat();
    EXPECT_NEAR(width, 1024 * 2.54 / dpi, 0.02);
    EXPECT_NEAR(width / height, 1024.0 / 569.0, 1e-3);
    const TBBox<float> box = BoundsOf(PartsOf(node));
    EXPECT_NEAR(box.max.x - box.min.x, width, 1e-3f);
    EXPECT_NEAR(box.max.z - box.min.z, height, 1e-3f);
}

} // namespace
