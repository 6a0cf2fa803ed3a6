// The coffee cup and the tea mug on scripted models: their materials from the material files,
// sizing from the model, undoable setters, the tea's visibility, fitting to the body picture,
// saving and loading, the script objects, cloning and the properties lists.
#include "generator_mugs.h"

#include <generatorframe/plugin_context.h>

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>
#include <vortatest/scripted_models.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QScriptEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec3 = TVec3<float>;

const QString kCup = ":/mugs/coffee-cup.fbx";
const QString kTea = ":/mugs/tea-mug.fbx";

// The mugs are members, so their constructors read the material files before SetUp sets the
// plug-in context; only building needs it. They are declared after the hosts and are therefore
// destroyed before them.
class MugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPluginContext(host.Context());
        // A cup 8 across along y (12 along x with its handle) and 10 high.
        ScriptedModel cup = ScriptedModel::Box("Body", "Body", {{-4, -4, 0}, {4, 4, 10}});
        cup.AddBox("Lid", "Lid", {{-4, -4, 10}, {4, 4, 10.5f}});
        cup.AddBox("Bottom", "Bottom", {{-4, -4, 0}, {4, 4, 0.1f}});
        // Models are registered under the bytes of the real file, the same bytes that BuildMesh
        // passes on when it asks for a model node.
        host.Models().SetModel(ReadAllFile(kCup), cup);
        ScriptedModel tea = ScriptedModel::Box("Body", "Body", {{-4, -4, 0}, {4, 4, 10}});
        // The handle sticks out along x only and lies within the body's z range, so the y and z
        // extents remain those of the body: 8 and 10.
        tea.AddBox("Hand", "Hand", {{4, -0.5f, 2}, {8, 0.5f, 8}});
        tea.AddBox("Liquid", "Liquid", {{-3.5f, -3.5f, 7}, {3.5f, 3.5f, 7.1f}});
        host.Models().SetModel(ReadAllFile(kTea), tea);
        cupMug.SetHost(&undo);
        teaMug.SetHost(&undo);
    }
    // Clears the global context, so that no later test can reach this fixture's host through it.
    void TearDown() override { SetPluginContext(nullptr); }

    // The record of the model created last. A test that builds several mugs has to read it right
    // after the build it is interested in.
    const std::shared_ptr<ScriptedModelRecord>& LastRecord() { return host.Models().Created().back(); }

    TestHost host;
    RecordingGeneratorHost undo;
    GeneratorCoffeeCup cupMug;
    GeneratorTeaMug teaMug;
};

TEST_F(MugTest, ConstantsAndNames)
{
    const struct
    {
        GeneratorMug* mug;
        const char* id;
        const char* title;
        const char* model;
        QStringList names;
    } cases[] = {
        {&cupMug,
         "generator.mugs.CoffeeCup",
         "Coffee Cup",
         ":/mugs/coffee-cup.fbx",
         {"Body", "Lid", "Bottom"}},
        {&teaMug,
         "generator.mugs.TeaMug",
         "Tea Mug",
         ":/mugs/tea-mug.fbx",
         {"Body", "Inside", "Hand", "Liquid", "Bottom", "Inside Bottom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(c.mug->ClassName(), c.id);
        EXPECT_STREQ(c.mug->GetTitle(), c.title);
        EXPECT_STREQ(c.mug->GetModelPath(), c.model);
        EXPECT_EQ(c.mug->MaterialNames(), c.names);
        EXPECT_TRUE(c.mug->MaterialOrder().isEmpty());
        // Nothing has been built or loaded yet, so both sizes still hold the 0 that means "take
        // them from the model".
        EXPECT_EQ(c.mug->GetDiameter(), 0.0f);
        EXPECT_EQ(c.mug->GetHeight(), 0.0f);
        // A QVariantMap returns its keys sorted, while MaterialNames keeps its own order, so the
        // names are sorted before comparing.
        QStringList keys = c.names;
        keys.sort();
        EXPECT_EQ(c.mug->Materials().keys(), keys);
    }
    EXPECT_FALSE(teaMug.GetEmpty());
}

// Each part's material, by the values of the files it was read from.
TEST_F(MugTest, PartsGetTheirMaterialFiles)
{
    const struct
    {
        GeneratorMug* mug;
        const char* part;
        const char* tint;
        const char* opacity;
        const char* refractionIndex;
    } cases[] = {
        {&cupMug, "Body", "#e8e7d8", "1", "1"},
        {&cupMug, "Bottom", "#e8e7d8", "1", "1"},
        {&cupMug, "Lid", "#ffffff", "1", "1"},
        {&teaMug, "Liquid", "#532900", "0.6", "1.45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const QVariantMap m = c.mug->Materials().value(c.part).toMap();
        // The count shows that the whole material was read, not just the few values checked below.
        EXPECT_EQ(m.size(), 27);
        // Compared in lower case, so the spelling of the hex digits in the file does not matter.
        EXPECT_EQ(m.value("diffuse-tint").toString().toLower(), c.tint);
        EXPECT_EQ(m.value("opacity").toString(), c.opacity);
        EXPECT_EQ(m.value("refraction-index").toString(), c.refractionIndex);
    }
    const QVariantMap ceramic = GetDefaultMaterial(":/materials/material_ceramic_white.mtl");
    // All parts but the liquid share one material, so whole maps are compared rather than single
    // values.
    for (const char* part : {"Body", "Inside", "Hand", "Bottom", "Inside Bottom"})
        EXPECT_EQ(teaMug.Materials().value(part).toMap(), ceramic) << part;
    const QVariantMap lid = cupMug.Materials().value("Lid").toMap();
    EXPECT_EQ(lid.value("glossiness").toString(), "0.5");
    EXPECT_EQ(lid.value("reflection-level").toString(), "0.03");
    EXPECT_EQ(lid.value("reflection-blur").toString(), "1");
    // The tea reflects the host's environment picture.
    const QVariantMap tea = teaMug.Materials().value("Liquid").toMap();
    EXPECT_EQ(tea.value("reflection-texture-name").toString(), ":/textures/env1 high.hdr");
    EXPECT_EQ(tea.value("refraction-fog-color").toString(), "#3d1e00");
    EXPECT_EQ(tea.value("refraction-fog-level").toString(), "0.56");
    EXPECT_EQ(tea.value("reflection-samples").toString(), "2");
    EXPECT_EQ(tea.value("specular-color").toString(), "#e6e6e6");
}

TEST_F(MugTest, NewMugTakesItsSizeFromTheModelAndScalesHandleWithIt)
{
    RecordingMeshBuilder builder;
    teaMug.BuildMesh(&builder);
    EXPECT_EQ(teaMug.GetDiameter(), 8.0f);
    EXPECT_EQ(teaMug.GetHeight(), 10.0f);
    // Sizes taken from the model are not a user's change and must leave nothing to undo.
    EXPECT_EQ(undo.pushCount, 0);
    EXPECT_EQ(LastRecord()->materials, teaMug.Materials());
    // The sizes were just read from the same box, so the factors are 8/8, 8/8 and 10/10.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{1, 1, 1}));
    teaMug.BuildMesh(&builder);
    EXPECT_EQ(teaMug.GetDiameter(), 8.0f);
    // The second build reuses the loaded node, so the load count stays at 1.
    EXPECT_EQ(LastRecord()->loadCount, 1);

    teaMug.SetDiameter(4);
    teaMug.SetHeight(15);
    teaMug.BuildMesh(&builder);
    // 4/8 on x and y, 15/10 on z.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{0.5f, 0.5f, 1.5f}));
    const RecordingMeshBuilder::Part* hand = builder.Find("Hand");
    ASSERT_TRUE(hand);
    float maxX = -1e9f;
    for (const Vertex& v : hand->vertices)
        maxX = std::max(maxX, v.pos.x);
    // The handle's tip lies at x = 8 in the model and is halved along with the diameter.
    EXPECT_FLOAT_EQ(maxX, 4.0f);
}

TEST_F(MugTest, LoadedMugKeepsItsSize)
{
    MemoryLoader loader;
    loader.SetValue("diameter", 16.0f);
    loader.SetValue("height", 5.0f);
    // The diameter is no longer 0 after loading, so the build keeps 16 and 5 instead of taking the
    // model's 8 and 10.5. The factor on x and y is 16/8 = 2.
    cupMug.Load(&loader);
    RecordingMeshBuilder builder;
    cupMug.BuildMesh(&builder);
    EXPECT_EQ(cupMug.GetDiameter(), 16.0f);
    // The cup with its lid is 10.5 high.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{2, 2, 5.0f / 10.5f}));
    // Meshes have to arrive between Begin and End, here in the order in which the parts were added
    // to the model.
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Body", "AddMesh:Lid", "AddMesh:Bottom", "End"}));
}

TEST_F(MugTest, FlatModelKeepsAFiniteScale)
{
    // Both corners have z = 3, so the extent along z is 0 and dividing the height by it would give
    // no finite factor.
    host.Models().SetModel(ReadAllFile(kCup), ScriptedModel::Box("Body", "Body", {{-4, -4, 3}, {4, 4, 3}}));
    // Setting the diameter before the first build also protects the height of 9, since the model's
    // sizes are taken only while the diameter is 0.
    cupMug.SetDiameter(2);
    cupMug.SetHeight(9);
    RecordingMeshBuilder builder;
    cupMug.BuildMesh(&builder);
    // 2/8 on x and y; z keeps the factor 1 although a height of 9 was asked for.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{0.25f, 0.25f, 1}));
}

TEST_F(MugTest, TeaIsHiddenWhenEmptyJustBeforeEmitting)
{
    RecordingMeshBuilder builder;
    teaMug.BuildMesh(&builder);
    EXPECT_TRUE(builder.Find("Liquid"));
    // The visibility is written even when the tea is shown, not only when it is hidden.
    EXPECT_EQ(LastRecord()->visibility.back(), std::make_pair(QString("Liquid"), true));

    QSignalSpy changed(&teaMug, &IGenerator::changed);
    teaMug.SetEmpty(true);
    EXPECT_EQ(changed.count(), 1);
    teaMug.BuildMesh(&builder);
    EXPECT_FALSE(builder.Find("Liquid"));
    // The same builder already received the "Liquid" part in the earlier build, so this list
    // covers the latest build only.
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Hand"}));

    // The current value again still leaves an undo step, which changes nothing.
    const int pushed = undo.pushCount;
    teaMug.SetEmpty(true);
    EXPECT_EQ(undo.pushCount, pushed + 1);
    EXPECT_EQ(changed.count(), 1);
    undo.stack.undo();
    EXPECT_TRUE(teaMug.GetEmpty());
    // Two steps were pushed: undoing the second goes from true to true, and only undoing the first
    // brings the tea back.
    undo.stack.undo();
    EXPECT_FALSE(teaMug.GetEmpty());
    teaMug.BuildMesh(&builder);
    EXPECT_TRUE(builder.Find("Liquid"));
}

// Each row starts from a fresh mug and its own undo stack, so the counts are not affected by
// earlier rows. The row with 2500 shows that the setter has no upper limit, although the slider
// ends at 2000.
TEST_F(MugTest, SettersClampPushAndUndo)
{
    const struct
    {
        void (GeneratorMug::*set)(float);
        float (GeneratorMug::*get)() const;
        float value;
        float stored;
    } cases[] = {
        {&GeneratorMug::SetDiameter, &GeneratorMug::GetDiameter, 0, 0.0001f},
        {&GeneratorMug::SetDiameter, &GeneratorMug::GetDiameter, -7, 0.0001f},
        {&GeneratorMug::SetDiameter, &GeneratorMug::GetDiameter, 9.5f, 9.5f},
        {&GeneratorMug::SetHeight, &GeneratorMug::GetHeight, -0.5f, 0.0001f},
        {&GeneratorMug::SetHeight, &GeneratorMug::GetHeight, 2500, 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        GeneratorCoffeeCup fresh;
        RecordingGeneratorHost stack;
        fresh.SetHost(&stack);
        QSignalSpy changed(&fresh, &IGenerator::changed);
        (fresh.*c.set)(c.value);
        EXPECT_EQ((fresh.*c.get)(), c.stored);
        EXPECT_EQ(changed.count(), 1);
        (fresh.*c.set)(c.value);
        // The second call stores the same value and pushes nothing, unlike SetEmpty. For -7 this
        // holds because both calls are clamped to 0.0001.
        EXPECT_EQ(stack.pushCount, 1);
        stack.stack.undo();
        // Undo restores the initial 0, a value that the setter itself would have clamped.
        EXPECT_EQ((fresh.*c.get)(), 0.0f);
    }
}

TEST_F(MugTest, FitToTheBodyPicture)
{
    teaMug.SetDiameter(3);
    teaMug.SetHeight(4);
    // The two setters above have already pushed steps, so later counts are compared with this one.
    const int pushed = undo.pushCount;
    // Only the "Body" picture decides the sizes; one for another part must not lead to a fit.
    undo.SetImageSize("Liquid", QSizeF(10, 10));
    EXPECT_FALSE(teaMug.DoFitToImages(true));
    // A width of 0 would give a diameter of 0, so the fit is refused and the sizes stay.
    undo.SetImageSize("Body", QSizeF(0, 10));
    EXPECT_FALSE(teaMug.DoFitToImages(true));
    EXPECT_EQ(teaMug.GetDiameter(), 3.0f);

    undo.SetImageSize("Body", QSizeF(31.4159, 10));
    EXPECT_TRUE(teaMug.DoFitToImages(true));
    // 31.4159 is a rounded ten times pi, so the quotient is only close to 10.
    EXPECT_NEAR(teaMug.GetDiameter(), 10.0f, 1e-4);
    EXPECT_EQ(teaMug.GetHeight(), 10.0f);
    EXPECT_EQ(undo.pushCount, pushed + 1);
    // The sizes already match the picture, so there is nothing to change and the answer is false.
    EXPECT_FALSE(teaMug.DoFitToImages(true));
    undo.stack.undo();
    EXPECT_EQ(teaMug.GetDiameter(), 3.0f);
    EXPECT_EQ(teaMug.GetHeight(), 4.0f);

    QSignalSpy changed(&teaMug, &IGenerator::changed);
    // The undo has put the sizes back to 3 and 4, so this fit does change them, yet it emits no
    // signal and pushes no step.
    EXPECT_TRUE(teaMug.FitToImages());
    EXPECT_NEAR(teaMug.GetDiameter(), 10.0f, 1e-4);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(undo.pushCount, pushed + 1);
}

TEST_F(MugTest, SaveAndLoad)
{
    teaMug.SetDiameter(7.5f);
    teaMug.SetHeight(9.25f);
    teaMug.SetEmpty(true);
    MemorySaver saver;
    teaMug.Save(&saver);
    // The base class writes its sizes before the tea mug adds its own key.
    EXPECT_EQ(saver.valueOrder, QStringList({"diameter", "height", "empty"}));
    // The stored types matter as well as the values: sizes are written as float and the flag as
    // bool.
    EXPECT_EQ(saver.values.value("diameter").userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values.value("empty").userType(), int(QMetaType::Bool));
    MemorySaver cupSaver;
    cupMug.Save(&cupSaver);
    EXPECT_EQ(cupSaver.valueOrder, QStringList({"diameter", "height"}));

    GeneratorTeaMug back;
    MemoryLoader loader = saver.ToLoader();
    back.Load(&loader);
    EXPECT_EQ(back.GetDiameter(), 7.5f);
    EXPECT_EQ(back.GetHeight(), 9.25f);
    EXPECT_TRUE(back.GetEmpty());

    // Without the keys: the sizes stay, the mug has its tea again.
    MemoryLoader bare;
    back.Load(&bare);
    EXPECT_EQ(back.GetDiameter(), 7.5f);
    EXPECT_EQ(back.GetHeight(), 9.25f);
    EXPECT_FALSE(back.GetEmpty());
}

TEST_F(MugTest, ScriptObjects)
{
    QScriptEngine engine;
    // The engine owns the script objects and deletes them, but not the mugs behind them. As a
    // local it is gone before the fixture's mugs, which the script objects point to.
    engine.globalObject().setProperty(
        "tea", engine.newQObject(teaMug.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    engine.globalObject().setProperty(
        "cup", engine.newQObject(cupMug.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    teaMug.SetDiameter(5);
    // The rows run in order on one mug. The refused ones come first and must leave the 5 set
    // above; 2000 is accepted because the upper limit is included.
    const struct
    {
        const char* script;
        bool refused;
        float diameter;
    } cases[] = {
        {"tea.diameter = 0.05", true, 5},  {"tea.diameter = 2000.5", true, 5},
        {"tea.diameter = 'big'", true, 5}, {"tea.diameter = 2000", false, 2000},
        {"tea.diameter = 12", false, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        engine.evaluate(c.script);
        EXPECT_EQ(engine.hasUncaughtException(), c.refused);
        engine.clearExceptions();
        EXPECT_EQ(teaMug.GetDiameter(), c.diameter);
    }
    engine.evaluate("tea.empty = true");
    EXPECT_TRUE(teaMug.GetEmpty());
    EXPECT_TRUE(engine.evaluate("tea.empty").toBool());
    engine.evaluate("cup.height = 11");
    EXPECT_EQ(cupMug.GetHeight(), 11.0f);
    // The coffee cup uses the base script object, which has no such property.
    EXPECT_TRUE(engine.evaluate("cup.empty === undefined").toBool());

    // The fit answers whether it changed anything.
    EXPECT_FALSE(engine.evaluate("tea.fitToImages()").toBool());
    undo.SetImageSize("Body", QSizeF(31.4159, 10));
    EXPECT_TRUE(engine.evaluate("tea.fitToImages()").toBool());
    EXPECT_NEAR(teaMug.GetDiameter(), 10.0f, 1e-4);
}

TEST_F(MugTest, ClonesCopyTheirValues)
{
    teaMug.SetDiameter(6);
    teaMug.SetHeight(7);
    teaMug.SetEmpty(true);
    std::unique_ptr<IGenerator> clone(teaMug.Clone());
    // Clone returns the interface, so the cast also proves that the copy has the concrete class.
    auto* copy = qobject_cast<GeneratorTeaMug*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetDiameter(), 6.0f);
    EXPECT_EQ(copy->GetHeight(), 7.0f);
    EXPECT_TRUE(copy->GetEmpty());
    EXPECT_EQ(copy->Materials(), teaMug.Materials());
    RecordingMeshBuilder builder;
    // The copy has neither a host nor a model yet; this build loads its own model, which then
    // becomes the last record.
    copy->BuildMesh(&builder);
    EXPECT_FALSE(builder.Find("Liquid"));
    // 6/8 on x and y, 7/10 on z: the copied sizes are used, not the model's.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{0.75f, 0.75f, 0.7f}));

    std::unique_ptr<IGenerator> cup(cupMug.Clone());
    EXPECT_TRUE(qobject_cast<GeneratorCoffeeCup*>(cup.get()));
}

TEST_F(MugTest, PropertiesLists)
{
    const QList<QVariantMap> cup = cupMug.GetProperties();
    const QList<QVariantMap> tea = teaMug.GetProperties();
    // A title, two sliders and the button make four rows; the tea mug's check box goes in before
    // the button, at index 3.
    ASSERT_EQ(cup.size(), 4);
    ASSERT_EQ(tea.size(), 5);
    EXPECT_EQ(cup[0].value("text"), "Coffee Cup");
    EXPECT_EQ(tea[0].value("text"), "Tea Mug");
    for (const QList<QVariantMap>* rows : {&cup, &tea}) {
        EXPECT_EQ((*rows)[1].value("label"), "Diameter");
        EXPECT_EQ((*rows)[1].value("property"), "diameter");
        EXPECT_EQ((*rows)[2].value("label"), "Height");
        EXPECT_EQ((*rows)[2].value("property"), "height");
        for (int i : {1, 2}) {
            EXPECT_EQ((*rows)[i].value("type"), "slider");
            EXPECT_FLOAT_EQ((*rows)[i].value("min").toFloat(), 0.1f);
            EXPECT_FLOAT_EQ((*rows)[i].value("max").toFloat(), 2000.0f);
            EXPECT_EQ((*rows)[i].value("style").toInt(), 2114);
            EXPECT_EQ((*rows)[i].value("precision").toInt(), 1);
        }
        EXPECT_EQ(rows->back().value("type"), "button");
        // The row names the slot as text, so renaming fitShapeToImages has to be matched in
        // GetProperties.
        EXPECT_EQ(rows->back().value("slot"), "fitShapeToImages");
    }
    EXPECT_EQ(tea[3].value("type"), "checkbox");
    EXPECT_EQ(tea[3].value("label"), "Empty");
    EXPECT_EQ(tea[3].value("property"), "empty");
    EXPECT_EQ(tea[3].value("order").toInt(), 0);
}

} // namespace
