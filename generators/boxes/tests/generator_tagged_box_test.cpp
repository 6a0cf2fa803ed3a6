/*
 * Checks GeneratorTaggedBox and the texture functions it relies on. The box poses a template so
 * that the edge between front and tag follows the tag position, and gives the pictured parts new
 * texture coordinates computed from their vertices. The free functions are tested first on
 * hand-made vertices, then the whole build on a scripted template that moves its edge by the same
 * formula. Sizes start at 0 and come from the template at the first build, as long as no setter or
 * fit has given them.
 */
#include "generator_tagged_box.h"
#include "tagged_box_texture.h"

#include "template_box_fixture.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec3 = TVec3<float>;

const QString kTemplate = ":/boxes/tagged-box.fbx";
// The tag's lower edge at tag position 0.5 on a box from z = -5 to 5.
const float kEdge = -5 + 10 * 0.56766915f;

TEST(TaggedBoxTexture, FrontShare)
{
    // The share grows linearly with the tag position, 0.20300752 + 0.72932327 * position. It never
    // reaches 0 or 1, so both the front and the tag keep some height at either end.
    EXPECT_FLOAT_EQ(TaggedFrontShare(0.0f), 0.20300752f);
    EXPECT_FLOAT_EQ(TaggedFrontShare(0.5f), 0.56766915f);
    EXPECT_FLOAT_EQ(TaggedFrontShare(1.0f), 0.93233079f);
}

TEST(TaggedBoxTexture, OnlyTheFourPicturedMaterialsAreReprojected)
{
    // Names are matched exactly: a different case or a trailing space makes it another material,
    // which keeps the template's coordinates.
    for (const char* m : {"Front", "Tag", "Left", "Right"})
        EXPECT_TRUE(IsReprojectedMaterial(m)) << m;
    for (const char* m : {"Back", "Top", "Bottom", "Inside", "front", "Tag "})
        EXPECT_FALSE(IsReprojectedMaterial(m)) << m;
}

// A vertex position with the texture coordinates expected for it after reprojection.
struct UvCase
{
    Vec3 position;
    float u, v;
};

std::vector<Vertex> VerticesAt(const std::vector<UvCase>& cases)
{
    std::vector<Vertex> vertices;
    for (const UvCase& c : cases) {
        Vertex v = MakeVertex(c.position.x, c.position.y, c.position.z, 0.3f, -0.4f, 0.5f, 9, 9);
        // A nonzero tangent, so that ExpectUvs would notice if the reprojection cleared it.
        v.tangent = {1, 2, 3};
        vertices.push_back(v);
    }
    return vertices;
}

// Reprojects the positions of the cases as one part. The vertices must be passed together, because
// the part's extent is measured from them: leaving out a corner case would change the coordinates
// of all the others. The tag position and box height matter for the "Tag" material.
void ExpectUvs(const char* material, const std::vector<UvCase>& cases, float tag = 0.5f, float height = 10)
{
    SCOPED_TRACE(material);
    const std::vector<Vertex> in = VerticesAt(cases);
    const std::vector<Vertex> out = ReprojectTaggedPart(material, in, tag, height);
    ASSERT_EQ(out.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[i].u, cases[i].u, 1e-6);
        EXPECT_NEAR(out[i].v, cases[i].v, 1e-6);
        // Everything but the texture coordinates stays.
        EXPECT_EQ(out[i].pos, in[i].pos);
        EXPECT_EQ(out[i].normal, in[i].normal);
        EXPECT_EQ(out[i].tangent, in[i].tangent);
        EXPECT_EQ(out[i].mark, -1);
    }
}

// Coordinates are relative to the part's own extent, with v = 0 at the top. For the front, x = 0
// gives u = 5 / 10 and z = -1.5 gives v = 3.5 / 7, both 0.5. On the left side u runs against y, so
// y = 1 gives (2 - 1) / 4 = 0.25; on the right it runs with y, giving (1 + 2) / 4 = 0.75.
TEST(TaggedBoxTexture, PicturesReadLeftToRightFromOutsideAndTopDown)
{
    // Front at y = -2, x from -5 to 5, z from -5 to 2.
    ExpectUvs(
        "Front",
        {{{-5, -2, 2}, 0, 0}, {{5, -2, -5}, 1, 1}, {{0, -2, -1.5f}, 0.5f, 0.5f}, {{2.5f, -2, 2}, 0.75f, 0}});
    // Left at x = -5: seen from outside the back edge (+y) is on the left.
    ExpectUvs("Left", {{{-5, 2, 5}, 0, 0}, {{-5, -2, -5}, 1, 1}, {{-5, 1, 0}, 0.25f, 0.5f}});
    // Right at x = 5: the front edge (-y) is on the left.
    ExpectUvs("Right", {{{5, -2, 5}, 0, 0}, {{5, 2, -5}, 1, 1}, {{5, 1, 0}, 0.75f, 0.5f}});
}

TEST(TaggedBoxTexture, TagPictureSpansTheShareAboveTheFront)
{
    // Height 10 at tag position 0.5: the tag covers (1 - 0.56766915) x 10 from its top, which
    // here is its own extent.
    const float tagHeight = (1.0f - 0.56766915f) * 10;
    ExpectUvs("Tag", {{{-5, -2.1f, 5}, 0, 0},
                      {{5, -2.1f, 5 - tagHeight}, 1, 1},
                      {{0, -2.1f, 5 - tagHeight / 2}, 0.5f, 0.5f}});
    // A tag part taller than its share runs past v = 1.
    ExpectUvs("Tag", {{{-5, -2.1f, 5}, 0, 0}, {{5, -2.1f, 5 - 2 * tagHeight}, 1, 2}});
}

// An extent of 0 would divide by zero, so the coordinate becomes 0 instead. Each axis is treated
// by itself: in the last case v stays 0 while u still runs from 0 to 1. An empty part gives an
// empty result.
TEST(TaggedBoxTexture, PartsWithoutExtentGetFiniteCoordinates)
{
    EXPECT_TRUE(ReprojectTaggedPart("Front", {}, 0.5f, 10).empty());
    ExpectUvs("Front", {{{1, 1, 1}, 0, 0}, {{1, 1, 1}, 0, 0}});
    // A box of height 0 from a record: the tag's share is 0 as well.
    ExpectUvs("Tag", {{{0, 0, 1}, 0, 0}, {{2, 0, 1}, 1, 0}}, 0.5f, 0.0f);
}

class TaggedBoxTest : public TemplateBoxTest
{
protected:
    void SetUp() override
    {
        TemplateBoxTest::SetUp();
        // 10 x 4.1 x 10 (x, y, z): back, top and left static; the front below the tag's lower
        // edge and the tag above it, the edge moved by the animation as the front share says.
        ScriptedModel model = ScriptedModel::Box("Static", "Back", {{-5, 1.9f, -5}, {5, 2, 5}});
        // Together the parts span 10 in x, 10 in z and 4.1 in y: the back ends at y = 2, and the
        // tag stands 0.1 in front of the front face, at -2.1.
        model.AddBox("Static", "Top", {{-5, -2, 4.9f}, {5, 2, 5}});
        model.AddBox("Static", "Left", {{-5, -2, -5}, {-4.9f, 2, 5}});
        model.AddBox("Anim", "Front", {{-5, -2, -5}, {5, -1.9f, kEdge}});
        model.AddBox("Anim", "Tag", {{-5, -2.1f, kEdge}, {5, -2, 5}});
        // An edge vertex is recognised by its exact z, so this needs the vertices in their rest
        // position. Front and tag share that z and move together, leaving no gap. At 0.5 the shift
        // is 0, at 1 it is 10 * 0.72932327 * 0.5, about 3.647, which puts the edge at about
        // 4.3233.
        model.pose = [](float fraction, std::vector<ScriptedPart>& parts) {
            for (ScriptedPart& part : parts) {
                for (Vertex& v : part.vertices)
                    if (v.pos.z == kEdge)
                        v.pos.z += 10 * 0.72932327f * (fraction - 0.5f);
            }
        };
        SetTemplate(kTemplate, model);
        box.SetHost(&undo);
    }

    // Declared before the box, so that it is destroyed after it and the box's host pointer stays
    // valid.
    RecordingGeneratorHost undo;
    GeneratorTaggedBox box;
};

TEST_F(TaggedBoxTest, DefaultsNamesAndInterfaces)
{
    EXPECT_EQ(box.GetWidth(), 0.0f);
    EXPECT_EQ(box.GetTagPosition(), 0.5f);
    EXPECT_STREQ(box.ClassName(), "generator.Boxes.TaggedBox");
    EXPECT_EQ(box.MaterialNames(),
              QStringList({"Tag", "Front", "Left", "Top", "Right", "Back", "Bottom", "Inside"}));
    EXPECT_TRUE(box.MaterialOrder().isEmpty());
    QObject* object = &box;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    // The host finds the builder face by its class name.
    EXPECT_EQ(object->qt_metacast("IMeshNodeBuilder"), static_cast<IMeshNodeBuilder*>(&box));
}

TEST_F(TaggedBoxTest, NewBoxBuildsAtTheTemplateSizeWithTheTagAtHalf)
{
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    EXPECT_EQ(box.GetWidth(), 10.0f);
    EXPECT_FLOAT_EQ(box.GetHeight(), 10.0f);
    EXPECT_FLOAT_EQ(box.GetLength(), 4.1f);
    // The template is posed at 0.5 even though the tag position was never set, so the default pose
    // comes from the animation as well.
    EXPECT_EQ(LastRecord()->animationPositions, std::vector<float>({0.5f}));
    // The box is a mesh builder itself, yet the caller's builder must see one Begin and one End
    // around all the parts.
    EXPECT_EQ(builder.beginCount, 1);
    EXPECT_EQ(builder.endCount, 1);
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Static", "AddMesh:Static", "AddMesh:Static",
                                          "AddMesh:Anim", "AddMesh:Anim", "End"}));
    const QVariantMap materials = LastRecord()->materials;
    EXPECT_EQ(materials.size(), 8);
    EXPECT_EQ(materials.value("Tag").toMap().value("diffuse-texture-name").toString(),
              ":/boxes/tagged-front-top.png");
    EXPECT_EQ(materials.value("Front").toMap().value("diffuse-texture-name").toString(),
              ":/boxes/tagged-front-bottom.png");
    EXPECT_EQ(materials.value("Inside").toMap().value("diffuse-tint").toString(), "#808080");
}

TEST_F(TaggedBoxTest, PicturedPartsGetTheirOwnTextureCoordinatesOthersKeepTheTemplates)
{
    // These are the template's own dimensions, so the scale is 1 and the positions below can be
    // compared with the fixture's numbers directly.
    box.SetWidth(10);
    box.SetHeight(10);
    box.SetLength(4.1f);
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    ASSERT_EQ(builder.parts.size(), 5u);
    for (const RecordingMeshBuilder::Part& part : builder.parts) {
        SCOPED_TRACE(part.material.toStdString());
        // Six faces of two triangles each make 36 indices; reprojection changes coordinates and
        // leaves the triangles as they are.
        EXPECT_EQ(part.indices.size(), 36u);
        EXPECT_EQ(part.parameters, LastRecord()->materials.value(part.material).toMap());
        // The starting values lie outside the expected range, so the first vertex replaces them.
        float minU = 9, maxU = -9, minV = 9, maxV = -9;
        for (const Vertex& v : part.vertices) {
            minU = std::min(minU, v.u);
            maxU = std::max(maxU, v.u);
            minV = std::min(minV, v.v);
            maxV = std::max(maxV, v.v);
        }
        if (part.material == "Back" || part.material == "Top") {
            // The scripted template's own per-face coordinates.
            EXPECT_EQ(minU, 0.0f);
            EXPECT_EQ(maxU, 1.0f);
            continue;
        }
        // Each picture covers its part exactly.
        EXPECT_NEAR(minU, 0, 1e-6);
        EXPECT_NEAR(maxU, 1, 1e-6);
        EXPECT_NEAR(minV, 0, 1e-6);
        // The tolerance is wider here because the tag's v divides by its share of the box height.
        // That equals the tag's extent only up to rounding.
        EXPECT_NEAR(maxV, 1, 1e-5);
        if (part.material == "Left") {
            for (const Vertex& v : part.vertices)
                ASSERT_NEAR(v.u, (2 - v.pos.y) / 4, 1e-6);
        }
    }
}

TEST_F(TaggedBoxTest, TagPictureFollowsTheTagPosition)
{
    box.SetWidth(10);
    box.SetHeight(10);
    // Only y is scaled, 4 over the template's 4.1; x and z keep the scale 1, so the heights used
    // below still hold.
    box.SetLength(4);
    box.SetTagPosition(1.0f);
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    const RecordingMeshBuilder::Part* tag = nullptr;
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        if (part.material == "Tag")
            tag = &part;
    ASSERT_TRUE(tag);
    // Posed at 1 the tag's lower edge is at 4.3233 of the box from -5 to 5; the picture spans
    // (1 - 0.93233079) x 10 from the tag's top.
    const float share = 1.0f - 0.93233079f;
    float maxV = 0;
    for (const Vertex& v : tag->vertices) {
        // The share is about 0.0677, so the tag is only about 0.677 high and v at its lower edge
        // is (5 - 4.3233) / 0.677 = 1. With so small a divisor rounding errors grow, hence the
        // tolerance of 1e-4.
        ASSERT_NEAR(v.v, (5 - v.pos.z) / (share * 10.0f), 1e-4);
        maxV = std::max(maxV, v.v);
    }
    EXPECT_NEAR(maxV, 1.0f, 1e-4);
}

TEST_F(TaggedBoxTest, AddMeshOutsideABuildIsIgnored)
{
    // The builder face is reachable by anyone holding the object. Calls made while no build is
    // running must not crash, and their mesh must not be kept for the next build.
    IMeshNodeBuilder* face = &box;
    face->Begin();
    face->AddMesh("Stray", VerticesAt({{{0, 0, 0}, 0, 0}}), {}, "Front", {});
    face->End();
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    EXPECT_FALSE(builder.PartNames().contains("Stray"));
}

TEST_F(TaggedBoxTest, EachParameterEditsWithUndoAndRedo)
{
    // The value written and the value stored: the dimensions have a lower bound of 0.1 and the tag
    // position is held between 0 and 1. The box is new, so undo leads back to 0 for a dimension
    // and to 0.5 for the tag position.
    const struct
    {
        const char* property;
        double value;
        float stored;
    } cases[] = {{"width", 40, 40},       {"height", -1, 0.1f},   {"length", 0.5, 0.5f},
                 {"tagPosition", 1.2, 1}, {"tagPosition", -3, 0}, {"tagPosition", 0.125, 0.125f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        RecordingGeneratorHost stack;
        GeneratorTaggedBox fresh;
        fresh.SetHost(&stack);
        const float before = fresh.property(c.property).toFloat();
        QSignalSpy changed(&fresh, &IGenerator::changed);
        ASSERT_TRUE(fresh.setProperty(c.property, c.value));
        EXPECT_EQ(fresh.property(c.property).toFloat(), c.stored);
        EXPECT_EQ(stack.pushCount, 1);
        stack.stack.undo();
        EXPECT_EQ(fresh.property(c.property).toFloat(), before);
        stack.stack.redo();
        EXPECT_EQ(fresh.property(c.property).toFloat(), c.stored);
        // One signal each for the edit, the undo and the redo.
        EXPECT_EQ(changed.count(), 3);
    }
}

// Expected values are doubles so that the divisions in the table keep their precision; they are
// rounded to float only for the comparison.
struct TaggedFitCase
{
    const char* name;
    QMap<QString, QSizeF> pictures;
    bool changes;
    double width, height, length, tag;
};

TEST_F(TaggedBoxTest, FittingToPictures)
{
    // The front's share of the height at tag position 0.5, needed when only one of the two front
    // pictures is known: a front of 665 alone means a box of 665 / 0.56767, about 1171.
    const double half = 0.72932327 * 0.5 + 0.20300752;
    // With both front pictures the heights add up and the tag position is solved from the share:
    // 665 + 386 = 1051, 665 / 1051 = 0.63273, and (0.63273 - 0.20301) / 0.72932 = 0.58921. Shares
    // beyond the ends are clamped: 100 / 101 gives 1 and 10 / 210 gives 0. If both heights are 0
    // the tag position stays, since the share would be 0 / 0. The height then becomes 0, below the
    // setter's bound.
    const TaggedFitCase cases[] = {
        {"the default pictures",
         {{"Front", {1024, 665}}, {"Tag", {1024, 386}}, {"Left", {410, 665}}},
         true,
         1024,
         1051,
         410,
         0.5892081},
        {"only the front", {{"Front", {1024, 665}}}, true, 1024, 665 / half, 4, 0.5},
        {"only the tag", {{"Tag", {1024, 386}}}, true, 1024, 386 / (1 - half), 4, 0.5},
        {"only the back", {{"Back", {600, 700}}}, true, 600, 700, 4, 0.5},
        {"only the top", {{"Top", {1024, 410}}}, true, 1024, 10, 410, 0.5},
        {"only the bottom", {{"Bottom", {500, 300}}}, true, 500, 10, 300, 0.5},
        {"the right side gives the length", {{"Right", {205, 665}}}, true, 10, 10, 205, 0.5},
        {"a short tag pushes the tag position to 1",
         {{"Front", {100, 100}}, {"Tag", {100, 1}}},
         true,
         100,
         101,
         4,
         1},
        {"a tall tag pushes it to 0", {{"Front", {100, 10}}, {"Tag", {100, 200}}}, true, 100, 210, 4, 0},
        {"front and tag without height", {{"Front", {100, 0}}, {"Tag", {100, 0}}}, true, 100, 0, 4, 0.5},
        {"no picture", {}, false, 10, 10, 4, 0.5},
    };
    for (const TaggedFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost stack;
        stack.sizes = c.pictures;
        GeneratorTaggedBox fresh;
        fresh.SetHost(&stack);
        fresh.SetWidth(10);
        fresh.SetHeight(10);
        fresh.SetLength(4);
        QSignalSpy changed(&fresh, &IGenerator::changed);

        EXPECT_EQ(fresh.FitToImages(), c.changes);
        EXPECT_FLOAT_EQ(fresh.GetWidth(), float(c.width));
        EXPECT_FLOAT_EQ(fresh.GetHeight(), float(c.height));
        // In these cases a side picture's width, or the height of a top or bottom picture, becomes
        // the length as it is: 410 from the left, 205 from the right.
        EXPECT_FLOAT_EQ(fresh.GetLength(), float(c.length));
        EXPECT_FLOAT_EQ(fresh.GetTagPosition(), float(c.tag));
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST_F(TaggedBoxTest, FitSlotMovesAllFourValuesInOneStep)
{
    undo.SetImageSize("Front", {1024, 665});
    undo.SetImageSize("Tag", {1024, 386});
    undo.SetImageSize("Left", {410, 665});
    QSignalSpy changed(&box, &IGenerator::changed);
    ASSERT_TRUE(QMetaObject::invokeMethod(&box, "fitShapeToImages"));
    // Width, height, length and tag position share one step and one signal, so a single undo
    // restores all four. The box was never built, so its dimensions return to 0.
    EXPECT_EQ(undo.pushCount, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(box.GetTagPosition(), 0.5892081f);
    undo.stack.undo();
    EXPECT_EQ(box.GetWidth(), 0.0f);
    EXPECT_EQ(box.GetHeight(), 0.0f);
    EXPECT_EQ(box.GetLength(), 0.0f);
    EXPECT_EQ(box.GetTagPosition(), 0.5f);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TaggedBoxTest, SavesAndLoadsItsKeys)
{
    box.SetWidth(7);
    box.SetHeight(8);
    box.SetLength(9);
    box.SetTagPosition(0.25f);
    MemorySaver saver;
    box.Save(&saver);
    // The key is "tag-position", whereas the property is called tagPosition.
    EXPECT_EQ(saver.valueOrder, QStringList({"width", "height", "length", "tag-position"}));
    for (const QString& key : saver.valueOrder)
        EXPECT_EQ(saver.values[key].userType(), int(QMetaType::Float)) << key.toStdString();
    MemoryLoader loader = saver.ToLoader();
    GeneratorTaggedBox loaded;
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetWidth(), 7.0f);
    EXPECT_EQ(loaded.GetLength(), 9.0f);
    EXPECT_EQ(loaded.GetTagPosition(), 0.25f);
    MemoryLoader empty;
    // Keys missing from a record leave the current values in place.
    loaded.Load(&empty);
    EXPECT_EQ(loaded.GetHeight(), 8.0f);
}

TEST_F(TaggedBoxTest, CloneAndPropertiesList)
{
    box.SetWidth(3);
    box.SetTagPosition(0.75f);
    std::unique_ptr<IGenerator> clone(box.Clone());
    EXPECT_EQ(clone->property("width").toFloat(), 3.0f);
    EXPECT_EQ(clone->property("tagPosition").toFloat(), 0.75f);
    // The clone has no host; the setter stores the value all the same.
    clone->setProperty("length", 6.0);
    EXPECT_EQ(clone->property("length").toFloat(), 6.0f);

    const QList<QVariantMap> list = box.GetProperties();
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[0].value("text").toString(), "Tagged Box");
    const char* sliders[] = {"width", "height", "length"};
    // Row 0 is the title, so the slider in list row n is sliders[n - 1]; the tag position and the
    // button follow in rows 4 and 5.
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(list[row].value("property").toString(), sliders[row - 1]);
        EXPECT_FLOAT_EQ(list[row].value("min").toFloat(), 0.1f);
        EXPECT_FLOAT_EQ(list[row].value("max").toFloat(), 2000.0f);
        EXPECT_EQ(list[row].value("style").toInt(), 2114);
        EXPECT_EQ(list[row].value("precision").toInt(), 1);
    }
    EXPECT_EQ(list[4].value("type").toString(), "percent");
    EXPECT_EQ(list[4].value("label").toString(), "Tag Position");
    EXPECT_EQ(list[4].value("property").toString(), "tagPosition");
    EXPECT_EQ(list[5].value("type").toString(), "button");
    EXPECT_EQ(list[5].value("slot").toString(), "fitShapeToImages");
}

} // namespace
