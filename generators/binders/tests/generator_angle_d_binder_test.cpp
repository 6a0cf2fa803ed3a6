// The Angle-D binder: defaults and materials, the setters, sizing from its template on the first
// build, posing and scaling on every build, the fit to the wrap-around cover picture, saving and
// loading, cloning, the properties list, its script object and templates that cannot be used.
#include "generator_angle_d_binder.h"

#include <generatorframe/plugin_context.h>
#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>

#include <QScriptEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A template 2 wide, 0.5 thick and 3 high when closed; opening it moves the cover part out
// along -x and -y so that the posed box grows to 2 + 2f wide and 0.5 + f thick.
ScriptedModel Template()
{
    // The order in which the boxes are added matters, because the first-build test expects the
    // AddMesh calls in this same order.
    ScriptedModel model;
    // This is the one part whose name differs from its material, which shows that materials are
    // looked up by the material's name and not by the part's.
    model.AddBox("FixerBase", "Metal", {{0, 0, 0}, {0.5f, 0.5f, 3}});
    // The cover alone spans the full 2 by 0.5 by 3. The other parts lie within it, so the closed
    // box is the cover's box.
    model.AddBox("Cover", "Cover", {{0, 0, 0}, {2, 0.5f, 3}});
    model.AddBox("Inside", "Inside", {{0.1f, 0.1f, 0}, {1.9f, 0.4f, 3}});
    model.AddBox("Page", "Page", {{0.2f, 0.1f, 0.1f}, {1.8f, 0.11f, 2.9f}});
    model.AddBox("Leaves", "Leaves", {{0.2f, 0.1f, 0.1f}, {1.8f, 0.4f, 2.9f}});
    // Only the cover's corners at x = 0 and y = 0 move. At f = 1 they go to x = -2 and y = -1
    // while the others stay at up to 2 and 0.5, giving a box 4 wide and 1.5 thick. The offset
    // counts from the closed position, so the parts must come in unposed.
    model.pose = [](float f, std::vector<ScriptedPart>& parts) {
        for (ScriptedPart& part : parts)
            if (part.name == "Cover")
                for (Vertex& v : part.vertices)
                    if (v.pos.x < 1e-6f && v.pos.y < 1e-6f)
                        v.pos = v.pos - TVec3<float>{2 * f, f, 0};
    };
    return model;
}

// Gives each test its own host, whose scripted models stand in for template files and record what
// the generator does with them.
class AngleDBinderTest : public ::testing::Test
{
protected:
    // The test framework makes a new fixture for each test, so the list of created models starts
    // empty and index 0 is the model of the test's own first load.
    void SetUp() override
    {
        host.Models().SetDefaultModel(Template());
        // The generator isn't handed a context when it is made, so the context has to be set
        // before a test builds anything.
        SetPluginContext(host.Context());
    }

    // Each call uses a new recorder, so the returned calls and parts belong to that one build and
    // don't pile up over several.
    RecordingMeshBuilder Build(GeneratorAngleDBinder& g)
    {
        RecordingMeshBuilder builder;
        g.BuildMesh(&builder);
        return builder;
    }

    TestHost host;
};

// Zero width and height stand for a binder not yet sized; the numbers come from the template on
// the first build.
TEST_F(AngleDBinderTest, ANewBinderIsUnsizedWithFiveMaterials)
{
    GeneratorAngleDBinder g;
    EXPECT_EQ(g.GetWidth(), 0.0f);
    EXPECT_EQ(g.GetHeight(), 0.0f);
    EXPECT_EQ(g.GetCoverAngle(), 0.0f);
    EXPECT_EQ(g.GetThickness(), 0.0f);
    EXPECT_FALSE(g.HasTemplate());
    EXPECT_STREQ(g.ClassName(), "generator.Binders.AngleD");
    EXPECT_EQ(g.MaterialNames(), QStringList({"Cover", "Inside", "Page", "Leaves", "Metal"}));
    EXPECT_EQ(g.MaterialOrder(), QStringList({"Inside", "Page", "Leaves", "Metal", "Cover"}));
    // These are the keys of a QMap and so come sorted by name, a third order besides the naming
    // and the drawing lists above.
    EXPECT_EQ(g.Materials().keys(), QStringList({"Cover", "Inside", "Leaves", "Metal", "Page"}));
    EXPECT_EQ(g.Materials().value("Cover").toMap().value("diffuse-texture-name").toString(),
              ":/binders/angle_d_binder.png");
    EXPECT_EQ(g.Materials().value("Page").toMap().value("diffuse-texture-name").toString(),
              ":/binders/page.png");
    const QList<QVariantMap> list = g.GetProperties();
    // The assertion ends the test on a wrong count, so the indexing below stays in range. The five
    // rows are a title, three values and the fit button; the thickness has no row.
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0].value("text").toString(), "Angle-D Binder");
    const char* properties[] = {"coverAngle", "width", "height"};
    // Row 0 is the title, hence the shift by one between the rows and the array of names.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(list[row].value("property").toString(), properties[row - 1]);
    EXPECT_EQ(list[4].value("slot").toString(), "fitShapeToImages");
}

// At cover angle 0 the posed box is the closed template, so the binder takes 2 by 3 with thickness
// 0.5 and the scale is 1 on every axis.
TEST_F(AngleDBinderTest, TheFirstBuildSizesTheBinderFromTheTemplate)
{
    GeneratorAngleDBinder g;
    const RecordingMeshBuilder built = Build(g);
    EXPECT_EQ(built.calls, QStringList({"Begin", "AddMesh:FixerBase", "AddMesh:Cover", "AddMesh:Inside",
                                        "AddMesh:Page", "AddMesh:Leaves", "End"}));
    EXPECT_EQ(g.GetWidth(), 2.0f);
    EXPECT_EQ(g.GetHeight(), 3.0f);
    EXPECT_EQ(g.GetThickness(), 0.5f);
    // This must be an assertion, since the next line takes the first element by reference.
    ASSERT_EQ(host.Models().Created().size(), 1u);
    const ScriptedModelRecord& record = *host.Models().Created()[0];
    EXPECT_EQ(record.materials, g.Materials());
    ASSERT_EQ(record.scales.size(), 1u);
    EXPECT_EQ(record.scales[0].x, 1.0f);
    EXPECT_EQ(record.scales[0].y, 1.0f);
    EXPECT_EQ(record.scales[0].z, 1.0f);
    // Each part carries the material named like it.
    for (const RecordingMeshBuilder::Part& part : built.parts)
        EXPECT_EQ(part.parameters, g.Materials().value(part.material).toMap()) << part.name.toStdString();
}

TEST_F(AngleDBinderTest, EachBuildPosesTheTakeAndScalesThePosedModel)
{
    // The table gives the inputs and the values worked out from the posed box for each of them.
    struct Case
    {
        float angle, width, height;
        // The x scale is width / (2 + 2a), y takes the same factor, and z is height / 3. For a =
        // 0.5, width 6 and height 3 the posed box is 3 by 1 by 3, so the scale is 2, 2, 1.
        TVec3<float> scale; // by hand: posed box (2 + 2a) x (0.5 + a) x 3
        // The posed thickness times the y scale: for a = 1 and width 8 that is 1.5 * 2 = 3.
        float thickness;
    };
    const Case cases[] = {
        {0, 4, 6, {2, 2, 2}, 1},
        {0.5f, 6, 3, {2, 2, 1}, 2},
        {1, 8, 12, {2, 2, 4}, 3},
    };
    GeneratorAngleDBinder g;
    // This build loads the template and sizes the binder. The builds in the loop then have to
    // follow the values that are set, not the template's size.
    Build(g);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        g.SetCoverAngle(c.angle);
        g.SetWidth(c.width);
        g.SetHeight(c.height);
        const RecordingMeshBuilder built = Build(g);
        // The same model serves every build and its record grows with each one, so back() is the
        // entry of the build just done.
        const ScriptedModelRecord& record = *host.Models().Created()[0];
        EXPECT_EQ(record.animationPositions.back(), c.angle);
        EXPECT_NEAR(record.scales.back().x, c.scale.x, 1e-5f);
        EXPECT_NEAR(record.scales.back().y, c.scale.y, 1e-5f);
        EXPECT_NEAR(record.scales.back().z, c.scale.z, 1e-5f);
        EXPECT_NEAR(g.GetThickness(), c.thickness, 1e-5f);
        // The emitted model has the binder's size.
        TBBox<float> box = TBBox<float>::Empty();
        // The box has to cover all parts, because the opened cover reaches beyond the others. Only
        // x and z are compared below; the depth is covered by the thickness check above.
        for (const RecordingMeshBuilder::Part& part : built.parts)
            for (const Vertex& v : part.vertices)
                box.Grow(v.pos);
        EXPECT_NEAR(box.max.x - box.min.x, c.width, 1e-4f);
        EXPECT_NEAR(box.max.z - box.min.z, c.height, 1e-4f);
    }
    // The template is loaded once.
    EXPECT_EQ(host.Models().Created().size(), 1u);
    // Four builds have run by now, and the template was still read a single time.
    EXPECT_EQ(host.Models().Created()[0]->loadCount, 1);
}

TEST_F(AngleDBinderTest, ALoadedSizeIsKeptAndOnlyTheThicknessIsDerived)
{
    GeneratorAngleDBinder g;
    MemoryLoader loader;
    loader.SetValue("width", 10.0f);
    loader.SetValue("height", 20.0f);
    // A thickness that can't fit the template shows whether it is derived again. It is reported as
    // loaded until a build replaces it.
    loader.SetValue("thickness", 99.0f);
    g.Load(&loader);
    EXPECT_EQ(loader.asked, QStringList({"width", "height", "thickness", "cover-angle"}));
    EXPECT_EQ(g.GetThickness(), 99.0f);
    Build(g);
    EXPECT_EQ(g.GetWidth(), 10.0f);
    EXPECT_EQ(g.GetHeight(), 20.0f);
    // Width 10 over the template's 2 is a scale of 5, and 0.5 * 5 = 2.5 replaces the loaded 99.
    EXPECT_NEAR(g.GetThickness(), 2.5f, 1e-6f);

    // A damaged record builds at the template's size rather than inside out.
    for (const char* bad : {"nan", "-4", "inf"}) {
        // The bad sizes are put into the record as text and get past Load, so it is the build that
        // must turn them down and use the template's size.
        SCOPED_TRACE(bad);
        GeneratorAngleDBinder damaged;
        MemoryLoader record;
        record.values.insert("width", bad);
        record.values.insert("height", bad);
        damaged.Load(&record);
        const RecordingMeshBuilder built = Build(damaged);
        for (const RecordingMeshBuilder::Part& part : built.parts)
            for (const Vertex& v : part.vertices)
                ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z));
        EXPECT_EQ(damaged.GetWidth(), 2.0f);
    }
}

TEST_F(AngleDBinderTest, SettersAndSaving)
{
    // The host is declared before the generator and so is destroyed after it, which keeps the
    // generator's host pointer valid for its whole life.
    RecordingGeneratorHost undo;
    GeneratorAngleDBinder g;
    g.SetHost(&undo);
    QSignalSpy changed(&g, &IGenerator::changed);
    // The angle is limited to 1 and the width raised to 0.1, while a height of 5000 is kept.
    // Setting the same height again changes nothing, so four calls make three commands.
    g.SetCoverAngle(1.5f);
    g.SetWidth(0.05f);
    g.SetHeight(5000);
    g.SetHeight(5000);
    EXPECT_EQ(g.GetCoverAngle(), 1.0f);
    EXPECT_EQ(g.GetWidth(), 0.1f);
    EXPECT_EQ(g.GetHeight(), 5000.0f);
    EXPECT_EQ(undo.pushCount, 3);
    EXPECT_EQ(changed.count(), 3);
    undo.stack.undo();
    // Undo returns the height to zero, the unsized state, since no build has run yet.
    EXPECT_EQ(g.GetHeight(), 0.0f);

    MemorySaver saver;
    g.Save(&saver);
    EXPECT_EQ(saver.valueOrder, QStringList({"width", "height", "thickness", "cover-angle"}));
    for (const QString& key : saver.valueOrder)
        EXPECT_EQ(saver.values.value(key).userType(), int(QMetaType::Float)) << key.toStdString();

    // A clone: the four values, no host, no template.
    Build(g);
    // Clone() hands over a raw pointer that the caller owns. The build just before gives the
    // original a template, so the check that the copy has none means something.
    std::unique_ptr<IGenerator> clone(g.Clone());
    GeneratorAngleDBinder* copy = qobject_cast<GeneratorAngleDBinder*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), g.GetWidth());
    EXPECT_EQ(copy->GetHeight(), g.GetHeight());
    EXPECT_EQ(copy->GetCoverAngle(), 1.0f);
    EXPECT_EQ(copy->GetThickness(), g.GetThickness());
    EXPECT_FALSE(copy->HasTemplate());
    // The count is taken after the clone is made. Without a host the copy's setter has no undo
    // stack to push to, so the original's host must see nothing.
    const int pushes = undo.pushCount;
    copy->SetWidth(3);
    EXPECT_EQ(undo.pushCount, pushes);
}

TEST_F(AngleDBinderTest, TheWrapAroundPictureIsSharedBetweenBoardsAndSpine)
{
    // One set of picture sizes and the result expected from it. Where fits is false the size must
    // stay as it was, with no command and no signal.
    struct FitCase
    {
        const char* name;
        QMap<QString, QSizeF> sizes;
        bool built;
        bool fits;
        float width, height, thickness;
    };
    // The template is 2 by 0.5 across: d = 4.5.
    const FitCase cases[] = {
        {"cover", {{"Cover", QSizeF(1000, 600)}}, true, true, 444.44446f, 600, 111.11111f},
        {"no cover picture", {{"Inside", QSizeF(1000, 600)}}, true, false, 2, 3, 0.5f},
        {"no width", {{"Cover", QSizeF(0, 600)}}, true, false, 2, 3, 0.5f},
        {"negative size", {{"Cover", QSizeF(-1000, 600)}}, true, false, 2, 3, 0.5f},
        {"not built yet", {{"Cover", QSizeF(1000, 600)}}, false, false, 0, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost undo;
        undo.sizes = c.sizes;
        GeneratorAngleDBinder g;
        g.SetHost(&undo);
        if (c.built)
            Build(g);
        // The spy is made after the build, so it counts only the signals of the fit.
        QSignalSpy changed(&g, &IGenerator::changed);
        g.fitShapeToImages();
        EXPECT_NEAR(g.GetWidth(), c.width, 1e-3f);
        EXPECT_NEAR(g.GetHeight(), c.height, 1e-3f);
        EXPECT_NEAR(g.GetThickness(), c.thickness, 1e-3f);
        EXPECT_EQ(undo.pushCount, c.fits ? 1 : 0);
        EXPECT_EQ(changed.count(), c.fits ? 1 : 0);
        // One undo must restore width and thickness together, as the fit changes both in a single
        // command.
        if (c.fits) {
            undo.stack.undo();
            EXPECT_EQ(g.GetWidth(), 2.0f);
            EXPECT_EQ(g.GetThickness(), 0.5f);
        }
    }
    // The host's own fit: no command, no signal.
    RecordingGeneratorHost undo;
    // With the same share as above, 900 * 2 / 4.5 = 400.
    undo.SetImageSize("Cover", QSizeF(900, 300));
    GeneratorAngleDBinder g;
    g.SetHost(&undo);
    Build(g);
    QSignalSpy changed(&g, &IGenerator::changed);
    EXPECT_TRUE(g.FitToImages());
    EXPECT_NEAR(g.GetWidth(), 400, 1e-3f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(undo.pushCount, 0);
}

TEST_F(AngleDBinderTest, ScriptsWriteTheThreeValuesWithinTheirRanges)
{
    // Refused means that the script statement throws and the binder keeps its value.
    const struct
    {
        const char* script;
        bool refused;
        const char* property;
        float expected;
    } cases[] = {
        {"binder.coverAngle = 0.5", false, "coverAngle", 0.5f},
        {"binder.coverAngle = -1", true, "coverAngle", 0},
        {"binder.width = 2000", false, "width", 2000},
        {"binder.width = 0", true, "width", 0},
        {"binder.height = 'x'", true, "height", 0},
        {"binder.thickness = 3", false, "thickness", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RecordingGeneratorHost undo;
        GeneratorAngleDBinder g;
        g.SetHost(&undo);
        QScriptEngine engine;
        // The engine owns the script object and is declared after the generator, so both are gone
        // before the generator is destroyed.
        engine.globalObject().setProperty(
            "binder", engine.newQObject(g.CreateScriptObject(), QScriptEngine::ScriptOwnership));
        engine.evaluate(c.script);
        EXPECT_EQ(engine.hasUncaughtException(), c.refused);
        // The thickness is read through its getter. Assigning it in a script raises no error, yet
        // the binder's own value stays at 0.
        EXPECT_EQ(c.property == QString("thickness") ? g.GetThickness() : g.property(c.property).toFloat(),
                  c.expected);
    }
}

TEST_F(AngleDBinderTest, ATemplateThatCannotBeUsedFailsTheBuildAndIsTriedAgain)
{
    // This host has no default model, so the first build has nothing to load.
    TestHost bare;
    SetPluginContext(bare.Context());
    GeneratorAngleDBinder g;
    RecordingMeshBuilder builder;
    EXPECT_THROW(g.BuildMesh(&builder), LoadingException);
    // A model without extent.
    ScriptedModel flat;
    // The box is flat along y. With no thickness the posed box can't be used, and this build has
    // to fail like the one without a model.
    flat.AddBox("Cover", "Cover", {{0, 0, 0}, {2, 0, 3}});
    bare.Models().SetDefaultModel(flat);
    EXPECT_THROW(g.BuildMesh(&builder), LoadingException);
    // A rejected template must not be kept, otherwise the next build would reuse it instead of
    // loading the good one.
    EXPECT_FALSE(g.HasTemplate());
    bare.Models().SetDefaultModel(Template());
    g.BuildMesh(&builder);
    EXPECT_TRUE(g.HasTemplate());
    EXPECT_EQ(g.GetWidth(), 2.0f);
    // The local host ends with this test, so the fixture's context is put back in its place.
    SetPluginContext(host.Context());
}

} // namespace
