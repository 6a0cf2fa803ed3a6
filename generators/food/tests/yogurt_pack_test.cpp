// The yogurt pack: its defaults, limits, undo, saving and loading, script object, fitting to the
// label and cover pictures, and its mesh measured against the sizes worked out by hand.
#include "generator_yogurt_pack.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>

#include <vorta/Materials.h>
#include <vorta/Mesh.h>

#include <QScriptEngine>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The bounds start inverted, so the first vertex added sets both ends of every range. A part
// without vertices keeps its minimum at 1e9 and its maximum at -1e9, which fails the size checks
// instead of passing as a size of 0.
struct Range
{
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f, minU = 1e9f,
          maxU = -1e9f;
    void Add(const Vertex& v)
    {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
        minZ = std::min(minZ, v.pos.z);
        maxZ = std::max(maxZ, v.pos.z);
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
    }
};

Range RangeOf(const RecordingMeshBuilder::Part& part)
{
    Range r;
    for (const Vertex& v : part.vertices)
        r.Add(v);
    return r;
}

// Each test gets a new pack at its defaults, tied to a host that counts undo pushes and supplies
// the picture sizes a test sets.
class YogurtPackTest : public ::testing::Test
{
protected:
    void SetUp() override { pack.SetHost(&undo); }

    // Declared before the pack, so it is destroyed after it and outlives the object that was given
    // its address.
    RecordingGeneratorHost undo;
    GeneratorYogurtPack pack;
};

// The sizes worked out by hand in the later tests start from these values, so a changed default
// also changes their numbers: three columns of top width 7 and two rows of top length 5 make a
// pack of 21 by 10.
TEST_F(YogurtPackTest, Defaults)
{
    EXPECT_EQ(pack.GetCupsInRow(), 3);
    EXPECT_EQ(pack.GetNumberOfRows(), 2);
    EXPECT_EQ(pack.GetCupWidth(), 5.0f);
    EXPECT_EQ(pack.GetCupLength(), 4.0f);
    EXPECT_EQ(pack.GetLabelHeight(), 5.0f);
    EXPECT_EQ(pack.GetTopWidth(), 7.0f);
    EXPECT_EQ(pack.GetTopLength(), 5.0f);
    EXPECT_EQ(pack.GetHeight(), 6.0f);
    EXPECT_EQ(pack.GetTopCurve(), 0.2f);
    EXPECT_EQ(pack.GetCupCurve(), 0.5f);
    EXPECT_EQ(pack.GetFoilBump(), 0.5f);
    EXPECT_EQ(pack.GetLabelOffset(), 0.0f);
    EXPECT_TRUE(pack.GetSolidCoverMapping());
    EXPECT_STREQ(pack.ClassName(), "generator.Dairy.YogurtPack");
    EXPECT_EQ(pack.MaterialNames(), QStringList({"Cover", "Label", "Body", "Cover Back", "Label Back"}));
    // The same five names as above in another sequence. Both lists are compared in order, so
    // swapping two entries fails.
    EXPECT_EQ(pack.MaterialOrder(), QStringList({"Label Back", "Body", "Label", "Cover", "Cover Back"}));
}

TEST_F(YogurtPackTest, MaterialsFromTheirFiles)
{
    const struct
    {
        const char* name;
        const char* bump;
        const char* texture;
        const char* blur;
        const char* fresnel;
        const char* level;
        const char* samples;
        const char* index;
        bool wrap;
    } cases[] = {
        {"Body", "0", "", "1", "true", "0.12", "4", "1.5", false},
        {"Label", "1", ":/food/yogurt/YogurtLabel.png", "0.5", "false", "0.05", "1", "1", true},
        {"Label Back", "1", "", "0.5", "false", "0.05", "1", "1", false},
        {"Cover", "1", ":/food/yogurt/YogurtTop.png", "0.5", "false", "0.05", "1", "1", true},
        {"Cover Back", "0.5", "", "0.25", "false", "0.7", "2", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap m = pack.Materials().value(c.name).toMap();
        EXPECT_EQ(m.value("bump-level").toString(), c.bump);
        EXPECT_EQ(m.value("diffuse-texture-name").toString(), c.texture);
        EXPECT_EQ(m.value("reflection-blur").toString(), c.blur);
        EXPECT_EQ(m.value("reflection-fresnel").toString(), c.fresnel);
        EXPECT_EQ(m.value("reflection-level").toString(), c.level);
        EXPECT_EQ(m.value("reflection-samples").toString(), c.samples);
        EXPECT_EQ(m.value("refraction-index").toString(), c.index);
        // Only the two materials with a texture carry this key, which is why their maps have 25
        // entries and the others 24.
        EXPECT_EQ(m.contains("wrap-uv"), c.wrap);
        EXPECT_EQ(m.value("opacity").toString(), "1");
        EXPECT_EQ(m.value("refraction-fog-color").toString().toLower(), "#ffffff");
        // The total catches a key that was added or lost without being named in the checks above.
        EXPECT_EQ(m.size(), c.wrap ? 25 : 24);
    }
}

// The setters clamp instead of refusing: counts to 1 to 4, curves, bump and offset to 0 to 1, and
// lengths to at least 0.1. A length of 3000 is stored unchanged.
TEST_F(YogurtPackTest, SettersKeepTheirLimits)
{
    const struct
    {
        const char* property;
        QVariant value;
        QVariant stored;
    } cases[] = {
        {"cupsInRow", 0, 1},
        {"cupsInRow", 9, 4},
        {"numberOfRows", -2, 1},
        {"numberOfRows", 4, 4},
        {"cupCurve", -1.0f, 0.0f},
        {"topCurve", 1.5f, 1.0f},
        {"foilBump", 0.25f, 0.25f},
        {"labelOffset", 2.0f, 1.0f},
        {"topWidth", 0.0f, 0.1f},
        {"cupHeight", -3.0f, 0.1f},
        {"cupWidth", 3000.0f, 3000.0f},
        {"labelHeight", 0.05f, 0.1f},
        {"solidCoverMapping", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        GeneratorYogurtPack fresh;
        // A host for each case, so the push count starts at 0 and the undo below takes back this
        // case's step.
        RecordingGeneratorHost stack;
        fresh.SetHost(&stack);
        const QVariant before = fresh.property(c.property);
        QSignalSpy changed(&fresh, &IGenerator::changed);
        ASSERT_TRUE(fresh.setProperty(c.property, c.value));
        EXPECT_EQ(fresh.property(c.property), c.stored);
        // One real change means one undo step and one signal. The expectation uses the stored
        // value, not the requested one, so a request clamped back to the current value would count
        // as no change.
        const int pushes = before == c.stored ? 0 : 1;
        EXPECT_EQ(stack.pushCount, pushes);
        EXPECT_EQ(changed.count(), pushes);
        // Setting what it holds pushes nothing; undo goes back.
        ASSERT_TRUE(fresh.setProperty(c.property, c.stored));
        EXPECT_EQ(stack.pushCount, pushes);
        stack.stack.undo();
        EXPECT_EQ(fresh.property(c.property), before);
    }
}

TEST_F(YogurtPackTest, SaveAndLoad)
{
    pack.SetCupsInRow(4);
    pack.SetCupWidth(6.5f);
    pack.SetSolidCoverMapping(false);
    MemorySaver saver;
    pack.Save(&saver);
    // The keys are compared in the order of writing, so moving a value within Save fails here even
    // though loading by key would still work.
    EXPECT_EQ(saver.valueOrder,
              QStringList({"cup-height", "label-height", "top-width", "top-length", "top-curve", "cup-width",
                           "cup-length", "cup-curve", "foil-bump", "label-offset", "cups-in-row",
                           "number-of-rows", "solid-cover-mapping"}));
    // Values are saved with their own types, not as text.
    EXPECT_EQ(saver.values.value("cup-width").userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values.value("cups-in-row").userType(), int(QMetaType::Int));
    EXPECT_EQ(saver.values.value("solid-cover-mapping").userType(), int(QMetaType::Bool));

    GeneratorYogurtPack back;
    MemoryLoader loader = saver.ToLoader();
    // The loading pack has no host, so Load has to work without one.
    back.Load(&loader);
    EXPECT_EQ(back.GetCupsInRow(), 4);
    EXPECT_EQ(back.GetCupWidth(), 6.5f);
    EXPECT_FALSE(back.GetSolidCoverMapping());
    EXPECT_EQ(back.GetTopWidth(), 7.0f);

    // Loading takes the record as it is.
    MemoryLoader odd;
    odd.SetValue("cups-in-row", 7);
    // The count of 7 is beyond the setter's limit of 4 and is still stored. Keys absent from the
    // record leave the current values alone, so the width stays at the 6.5 loaded before. Code
    // that reads the fields after loading can therefore not rely on the setters' ranges.
    back.Load(&odd);
    EXPECT_EQ(back.GetCupsInRow(), 7);
    EXPECT_EQ(back.GetCupWidth(), 6.5f);
}

// Script assignments out of range raise an exception and leave the pack as it was, where the C++
// setters would clamp: cupsInRow = 5 is refused and stays 3 instead of becoming 4.
TEST_F(YogurtPackTest, ScriptObject)
{
    QScriptEngine engine;
    // The engine owns the script object and deletes it. The pack belongs to the fixture, so it
    // outlives both.
    engine.globalObject().setProperty(
        "pack", engine.newQObject(pack.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    const struct
    {
        const char* script;
        bool refused;
        const char* property;
        QVariant value;
    } cases[] = {
        {"pack.cupsInRow = 5", true, "cupsInRow", 3},
        {"pack.cupsInRow = 4", false, "cupsInRow", 4},
        {"pack.numberOfRows = 0", true, "numberOfRows", 2},
        {"pack.topCurve = 1.5", true, "topCurve", 0.2f},
        {"pack.topCurve = 0.75", false, "topCurve", 0.75f},
        {"pack.cupWidth = 0.05", true, "cupWidth", 5.0f},
        {"pack.cupWidth = 2000", false, "cupWidth", 2000.0f},
        {"pack.solidCoverMapping = false", false, "solidCoverMapping", false},
    };
    // The cases share one pack and run in order, so accepted values stay for the checks after the
    // loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        engine.evaluate(c.script);
        EXPECT_EQ(engine.hasUncaughtException(), c.refused);
        // Clears this case's exception, so that the next case reports only its own.
        engine.clearExceptions();
        EXPECT_EQ(pack.property(c.property), c.value);
    }
    // The accepted 4 and the untouched 2 rows give 4 * 10 + 2 = 42.
    EXPECT_EQ(engine.evaluate("pack.cupsInRow * 10 + pack.numberOfRows").toInt32(), 42);
    // Strict comparison, so the property must reach the script as a real boolean and not as 0.
    EXPECT_TRUE(engine.evaluate("pack.solidCoverMapping === false").toBool());
}

TEST_F(YogurtPackTest, FitToTheCoverPictureOnly)
{
    // One picture covers the whole pack, so it is divided by the counts: 21 / 3 = 7 and 10 / 2 = 5
    // for each top. The cup is the top divided by 1.1, about 6.36 by 4.55. Without a label picture
    // the two heights stay as they were.
    undo.SetImageSize("Cover", QSizeF(21, 10));
    EXPECT_TRUE(pack.DoFitToImages(true));
    EXPECT_FLOAT_EQ(pack.GetTopWidth(), 7.0f);
    EXPECT_FLOAT_EQ(pack.GetTopLength(), 5.0f);
    EXPECT_FLOAT_EQ(pack.GetCupWidth(), 7.0f / 1.1f);
    EXPECT_FLOAT_EQ(pack.GetCupLength(), 5.0f / 1.1f);
    EXPECT_EQ(pack.GetLabelHeight(), 5.0f);
    EXPECT_EQ(pack.GetHeight(), 6.0f);
    EXPECT_EQ(undo.pushCount, 1);
    // A second fit finds every size already in place, so it reports no change.
    EXPECT_FALSE(pack.DoFitToImages(true));
    // The fit altered several sizes but pushed a single step, so one undo is enough.
    undo.stack.undo();
    EXPECT_EQ(pack.GetCupWidth(), 5.0f);

    // One cover picture a cup.
    pack.SetSolidCoverMapping(false);
    EXPECT_TRUE(pack.FitToImages());
    EXPECT_FLOAT_EQ(pack.GetTopWidth(), 21.0f);
    EXPECT_FLOAT_EQ(pack.GetCupLength(), 10.0f / 1.1f);
}

TEST_F(YogurtPackTest, FitToTheLabelPictureOnly)
{
    // The default cup's outline (5 by 4, corners of 2 on the outline of width 2 scaled by 2.5)
    // is 16.283 round (its 128 chords a little less): a picture of twice that width makes a cup
    // twice as wide.
    const double perimeter = 2 * (5 - 2) + 2 * (4 - 2) + 2 * 3.14159265358979;
    undo.SetImageSize("Label", QSizeF(2 * perimeter, 8));
    EXPECT_TRUE(pack.DoFitToImages(true));
    // The tolerance is wide because the chords are slightly shorter than the true curve, which
    // makes the fitted cup slightly larger.
    EXPECT_NEAR(pack.GetCupWidth(), 10.0f, 1e-2);
    EXPECT_NEAR(pack.GetCupLength(), 8.0f, 1e-2);
    EXPECT_EQ(pack.GetLabelHeight(), 8.0f);
    // With no cover picture the top follows the cup at 1.1 times its size, about 11 by 8.8, and
    // the height becomes 1.1 times the label's 8.
    EXPECT_FLOAT_EQ(pack.GetTopWidth(), 1.1f * pack.GetCupWidth());
    EXPECT_FLOAT_EQ(pack.GetTopLength(), 1.1f * pack.GetCupLength());
    EXPECT_FLOAT_EQ(pack.GetHeight(), 1.1f * 8.0f);
    EXPECT_FALSE(pack.DoFitToImages(true));

    // A low label leaves the cup's height.
    GeneratorYogurtPack low;
    RecordingGeneratorHost host;
    low.SetHost(&host);
    // 1.1 times a label of 2 is 2.2, below the present height of 6. A fit raises the cup when the
    // label needs it but does not lower it here.
    host.SetImageSize("Label", QSizeF(perimeter, 2));
    // With false the sizes are applied without an undo step, as the push count below confirms.
    EXPECT_TRUE(low.DoFitToImages(false));
    EXPECT_EQ(low.GetHeight(), 6.0f);
    EXPECT_EQ(host.pushCount, 0);
}

// A picture counts only when it has a usable size: the cover's width of 0 rules it out despite its
// height of 5. The body's picture has no part in the fit at all.
TEST_F(YogurtPackTest, FitWithoutUsablePicturesChangesNothing)
{
    EXPECT_FALSE(pack.DoFitToImages(true));
    undo.SetImageSize("Body", QSizeF(10, 10));
    undo.SetImageSize("Label", QSizeF(0, 0));
    undo.SetImageSize("Cover", QSizeF(0, 5));
    EXPECT_FALSE(pack.DoFitToImages(true));
    EXPECT_EQ(pack.GetCupWidth(), 5.0f);
    EXPECT_EQ(undo.pushCount, 0);
}

// Load stores these values unclamped, so the fit itself has to cope with a cup of width 0 and
// counts below 1, either of which could otherwise end up as a divisor.
TEST_F(YogurtPackTest, FitOfADamagedProjectGivesFiniteSizes)
{
    MemoryLoader loader;
    loader.SetValue("cups-in-row", 0);
    loader.SetValue("number-of-rows", -1);
    loader.SetValue("cup-width", 0.0f);
    pack.Load(&loader);
    undo.SetImageSize("Label", QSizeF(16, 5));
    undo.SetImageSize("Cover", QSizeF(21, 10));
    EXPECT_TRUE(pack.DoFitToImages(true));
    for (const char* property :
         {"cupWidth", "cupLength", "topWidth", "topLength", "labelHeight", "cupHeight"}) {
        SCOPED_TRACE(property);
        const float value = pack.property(property).toFloat();
        // Catches infinity and NaN; the next check catches zero and negative sizes.
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_GT(value, 0.0f);
    }
    // The whole cover picture over the one cup that a count below 1 stands for.
    EXPECT_FLOAT_EQ(pack.GetTopWidth(), 21.0f);
}

TEST_F(YogurtPackTest, DefaultPackMesh)
{
    RecordingMeshBuilder builder;
    pack.BuildMesh(&builder);
    // Five parts for each of 3 * 2 cups. The check is fatal because the indices below go up to 29.
    ASSERT_EQ(builder.parts.size(), 30u);
    EXPECT_EQ(builder.parts[0].name, "Body_0_0");
    // Names end in column and row, and the column runs fastest: the part at 5 belongs to column 1
    // of row 0, and the one at 15 to column 0 of row 1.
    EXPECT_EQ(builder.parts[5].name, "Body_1_0");
    EXPECT_EQ(builder.parts[15].name, "Body_0_1");
    EXPECT_EQ(builder.parts[29].name, "CoverBack_2_1");
    const char* materials[] = {"Body", "Label", "Label Back", "Cover", "Cover Back"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(builder.parts[i].material, materials[i]);
        EXPECT_EQ(builder.parts[i].parameters, pack.Materials().value(materials[i]).toMap());
    }
    EXPECT_EQ(builder.parts[1].vertices.size(), 258u);
    EXPECT_EQ(builder.parts[1].indices.size(), 768u);
    EXPECT_EQ(builder.parts[2].vertices.size(), 258u);
    // Ten rings of 129 points, and the 3840 indices are five bands of 768, so each band has two
    // rings to itself.
    EXPECT_EQ(builder.parts[3].vertices.size(), 1290u);
    EXPECT_EQ(builder.parts[3].indices.size(), 3840u);
    EXPECT_EQ(builder.parts[4].vertices.size(), 1290u);
    EXPECT_EQ(builder.parts[4].indices.size(), 3840u);

    // Cup (c, r) centred at ((c - 1) 7, (r - 0.5) 5); the flange 7 by 5 at height 6.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(QString("cup %1 %2").arg(c).arg(r).toStdString());
            // Each cup takes five consecutive parts starting with its body: column 2 of row 1
            // starts at 5 * (3 + 2) = 25.
            const Range body = RangeOf(builder.parts[size_t(5 * (3 * r + c))]);
            EXPECT_NEAR((body.minX + body.maxX) / 2, (c - 1) * 7.0f, 1e-4);
            EXPECT_NEAR((body.minY + body.maxY) / 2, (r - 0.5f) * 5.0f, 1e-4);
            EXPECT_NEAR(body.maxX - body.minX, 7.0f, 1e-3);
            EXPECT_NEAR(body.maxY - body.minY, 5.0f, 1e-3);
            EXPECT_NEAR(body.minZ, 0.0f, 1e-6);
            EXPECT_NEAR(body.maxZ, 6.0f, 1e-5);
        }
    const Range label = RangeOf(builder.parts[1]);
    // The band is 5 high, the label height, and lies within the body's 0 to 6.
    EXPECT_NEAR(label.minZ, 0.49f, 1e-5);
    EXPECT_NEAR(label.maxZ, 5.49f, 1e-5);
    // 0.01 outside the cup wall of 5 by 4.
    EXPECT_NEAR(label.maxX - label.minX, 5.0f + 0.02f, 1e-3);
    // The cover's one picture spans the pack: u from 0 at its -x edge to 1 at its +x edge.
    float minU = 1e9f, maxU = -1e9f;
    // The range is gathered over all covers because a single cup need not reach both ends of the
    // shared picture.
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        if (part.material == "Cover") {
            const Range r = RangeOf(part);
            minU = std::min(minU, r.minU);
            maxU = std::max(maxU, r.maxU);
        }
    EXPECT_NEAR(minU, 0.0f, 1e-5);
    EXPECT_NEAR(maxU, 1.0f, 1e-5);
    // The body faces out: on the +x side of the first cup the outer wall (2.5 from its axis)
    // faces +x and the inner wall (2.4 from it) faces the axis.
    const RecordingMeshBuilder::Part& body = builder.parts[0];
    // The axis of cup (0, 0): (0 - 1) * 7 and (0 - 0.5) * 5.
    const float cx = -7, cy = -2.5f;
    int outer = 0, inner = 0;
    for (const Vertex& v : body.vertices) {
        // Keeps wall vertices near the middle of the +x side, away from the top and the floor. The
        // side is straight for 1 either way from its middle, so within 0.3 the wall normals point
        // along x.
        if (v.pos.z < 0.15f || v.pos.z > 5.85f || std::fabs(v.pos.y - cy) > 0.3f || v.pos.x < cx)
            continue;
        const float r = v.pos.x - cx;
        // The walls are 0.1 apart, so a tolerance of 1e-3 cannot confuse them. Vertices at other
        // radii are left out.
        if (std::fabs(r - 2.5f) < 1e-3f) {
            EXPECT_GT(v.normal.x, 0.9f);
            ++outer;
        } else if (std::fabs(r - 2.4f) < 1e-3f) {
            EXPECT_LT(v.normal.x, -0.9f);
            ++inner;
        }
    }
    // Without these counts the loop would pass even if it had found no wall vertex to check.
    EXPECT_GT(outer, 0);
    EXPECT_GT(inner, 0);
}

// Every cover must reach both 0 and 1 by itself, where the shared mapping only asks this of the
// whole pack.
TEST_F(YogurtPackTest, CoverPerCupWhenNotShared)
{
    pack.SetSolidCoverMapping(false);
    RecordingMeshBuilder builder;
    pack.BuildMesh(&builder);
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        if (part.material == "Cover") {
            SCOPED_TRACE(part.name.toStdString());
            const Range r = RangeOf(part);
            EXPECT_NEAR(r.minU, 0.0f, 1e-5);
            EXPECT_NEAR(r.maxU, 1.0f, 1e-5);
        }
}

TEST_F(YogurtPackTest, CupIsRaisedToHoldItsLabel)
{
    // The setter accepts 1, but the label is 5 high, so the mesh is built with a taller cup.
    pack.SetHeight(1);
    RecordingMeshBuilder builder;
    pack.BuildMesh(&builder);
    EXPECT_NEAR(RangeOf(builder.parts[0]).maxZ, 5.42f, 1e-5);
}

// Loaded counts bypass the setters, so BuildMesh applies its own limits. Six columns are built
// although a setter would stop at 4, and a count below 1 gives no cups, whereas the fit treats it
// as one. Huge counts stop at 16 each way: 16 * 16 * 5 = 1280 parts.
TEST_F(YogurtPackTest, CountsAsLoaded)
{
    const struct
    {
        int columns, rows;
        size_t parts;
    } cases[] = {{1, 1, 5}, {0, 2, 0}, {6, 1, 30}, {2, -1, 0}, {1000000, 1000000, 16 * 16 * 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        MemoryLoader loader;
        loader.SetValue("cups-in-row", c.columns);
        loader.SetValue("number-of-rows", c.rows);
        GeneratorYogurtPack loaded;
        loaded.Load(&loader);
        RecordingMeshBuilder builder;
        loaded.BuildMesh(&builder);
        // Begin and end are called once each even when there is no cup to build.
        EXPECT_EQ(builder.beginCount, 1);
        EXPECT_EQ(builder.endCount, 1);
        EXPECT_EQ(builder.parts.size(), c.parts);
        if (c.columns == 1 && c.rows == 1) {
            const Range body = RangeOf(builder.parts[0]);
            // Opposite bounds add up to 0 only when the cup is centred on the origin, as a single
            // cup should be.
            EXPECT_NEAR(body.minX + body.maxX, 0.0f, 1e-4);
            EXPECT_NEAR(body.minY + body.maxY, 0.0f, 1e-4);
        }
    }
}

TEST_F(YogurtPackTest, BrokenLengthsFromAProjectStillBuildFiniteCups)
{
    MemoryLoader loader;
    loader.SetValue("cup-width", 0.0f);
    loader.SetValue("cup-length", -4.0f);
    loader.SetValue("cups-in-row", 1);
    loader.SetValue("number-of-rows", 1);
    GeneratorYogurtPack loaded;
    loaded.Load(&loader);
    RecordingMeshBuilder builder;
    loaded.BuildMesh(&builder);
    // Makes sure that there are parts to look at, as the loops below would pass on an empty mesh.
    ASSERT_EQ(builder.parts.size(), 5u);
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        for (const Vertex& v : part.vertices)
            ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z))
                << part.name.toStdString();
}

TEST_F(YogurtPackTest, LabelOffsetTurnsTheSeams)
{
    // Both meshes come from the same pack, so the offset is the only difference between them.
    RecordingMeshBuilder straight, turned;
    pack.BuildMesh(&straight);
    pack.SetLabelOffset(0.25f);
    pack.BuildMesh(&turned);
    // The seam (u = 0) moves a quarter turn round the cup.
    const Vertex& a = straight.parts[1].vertices[0];
    const Vertex& b = turned.parts[1].vertices[0];
    // Adding 7 and 2.5 moves the axis of cup (0, 0) to the origin, so the angles are measured
    // round the cup.
    const float angleA = std::atan2(a.pos.y + 2.5f, a.pos.x + 7),
                angleB = std::atan2(b.pos.y + 2.5f, b.pos.x + 7);
    float turn = angleB - angleA;
    // The angle from atan2 jumps from pi to -pi. A seam going from 135 to -135 degrees gives -270,
    // and a full turn added makes it the true 90.
    if (turn < 0)
        turn += 2 * 3.14159265f;
    EXPECT_NEAR(turn, 3.14159265f / 2, 0.05f);
}

TEST_F(YogurtPackTest, CloneAndPropertiesList)
{
    pack.SetCupsInRow(1);
    pack.SetFoilBump(0.9f);
    // The caller owns the clone, so the unique_ptr deletes it.
    std::unique_ptr<IGenerator> clone(pack.Clone());
    auto* copy = qobject_cast<GeneratorYogurtPack*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCupsInRow(), 1);
    EXPECT_EQ(copy->GetFoilBump(), 0.9f);
    copy->SetCupsInRow(2);
    // The two pushes come from the setters at the top of this test. Changing the copy adds none to
    // the original's host, so the two do not share it.
    EXPECT_EQ(undo.pushCount, 2);

    const QList<QVariantMap> rows = pack.GetProperties();
    ASSERT_EQ(rows.size(), 17);
    EXPECT_EQ(rows[0].value("text"), "Yogurt Pack");
    const char* expected[][2] = {
        {"slider", "cupsInRow"}, {"slider", "numberOfRows"}, {"button", ""},
        {"panel", ""},           {"slider", "topWidth"},     {"slider", "topLength"},
        {"slider", "topCurve"},  {"slider", "foilBump"},     {"checkbox", "solidCoverMapping"},
        {"panel", ""},           {"slider", "cupWidth"},     {"slider", "cupLength"},
        {"slider", "cupHeight"}, {"slider", "labelHeight"},  {"slider", "labelOffset"},
        {"slider", "cupCurve"}};
    // Row 0 is the title, so the expected entry i describes row i + 1.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i + 1].value("type"), expected[i][0]);
        if (*expected[i][1]) {
            EXPECT_EQ(rows[i + 1].value("property"), expected[i][1]);
        }
    }
    // These indices count the title too: 1 is cupsInRow, 5 topWidth, 7 topCurve, 3 the fit button,
    // 4 and 10 the two panels, and 9 the checkbox. Inserting a row shifts all that follow.
    EXPECT_EQ(rows[1].value("style").toInt(), 40);
    EXPECT_EQ(rows[1].value("precision").toInt(), 3);
    EXPECT_EQ(rows[7].value("style").toInt(), 1);
    EXPECT_EQ(rows[7].value("precision").toInt(), 3);
    EXPECT_EQ(rows[5].value("style").toInt(), 2114);
    EXPECT_EQ(rows[3].value("slot"), "fitShapeToImages");
    EXPECT_EQ(rows[4].value("text"), "Top");
    EXPECT_EQ(rows[10].value("text"), "Cup");
    EXPECT_EQ(rows[9].value("label"), "Share cover image");
}

} // namespace
