// The beverage cans on scripted models: sizing from the model, undoable setters, fitting to the
// label picture, saving and loading, the script object, cloning and the properties list.
#include "can_fixture.h"
#include "can_generator.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>

#include <vorta/Mesh.h>

#include <QScriptEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec3 = TVec3<float>;

const QString k330 = ":/BeverageCanStandard330ml.fbx";
const QString k250 = ":/BeverageCanSlim250ml.fbx";

// Gives each test a 330 ml can attached to a recording host. The can is a member, so it is
// constructed before SetUp installs the plug-in context; the models only have to be registered
// before a test builds.
class CanGeneratorTest : public CanTest
{
protected:
    void SetUp() override
    {
        CanTest::SetUp();
        // Both resources get the same scripted boxes, 4 by 6 by 10, so the expected numbers below
        // come from these and not from the shipped models.
        SetModel(k330, Can());
        SetModel(k250, Can());
        can.SetHost(&undo);
    }

    // Declared before the can so that it is destroyed after it, as the can works with this host
    // until its end.
    RecordingGeneratorHost undo;
    BeverageCanStandard330mlGenerator can;
};

TEST_F(CanGeneratorTest, ConstantsOfTheTwoCans)
{
    BeverageCanSlim250mlGenerator slim;
    const struct
    {
        CanGenerator* can;
        const char* id;
        const char* title;
        const char* model;
        const char* label;
    } cases[] = {
        {&can, "generator.cans.BeverageCanStandard330ml", "Can 330ml", ":/BeverageCanStandard330ml.fbx",
         ":/BeverageCan330Texture.png"},
        {&slim, "generator.cans.BeverageCanSlim250ml", "Can 250ml", ":/BeverageCanSlim250ml.fbx",
         ":/BeverageCan250Texture.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(c.can->ClassName(), c.id);
        EXPECT_STREQ(c.can->GetTitle(), c.title);
        EXPECT_STREQ(c.can->GetModelPath(), c.model);
        // Zero means the can has not been sized yet. The setters cannot store it, because they
        // clamp to 0.0001, so it marks a can that takes its size from the model at the first
        // build.
        EXPECT_EQ(c.can->GetSize(), 0.0f);
        EXPECT_EQ(c.can->GetHeight(), 0.0f);
        EXPECT_EQ(c.can->MaterialNames(), QStringList({"Label", "Metal"}));
        EXPECT_TRUE(c.can->MaterialOrder().isEmpty());
        const QVariantMap label = c.can->Materials().value("Label").toMap();
        EXPECT_EQ(label.value("diffuse-texture-name").toString(), c.label);
        EXPECT_FLOAT_EQ(label.value("reflection-level").toFloat(), 0.1f);
        EXPECT_EQ(label.value("reflection-physical"), QVariant(true));
        EXPECT_EQ(label.value("diffuse-tint").toString(), "#FFFFFF");
        // The metal holds its three parameters only: nothing of the label's leaks into it.
        const QVariantMap metal = c.can->Materials().value("Metal").toMap();
        // QVariantMap keeps its keys sorted, so the expected list is alphabetical whatever the
        // order of insertion.
        EXPECT_EQ(metal.keys(), QStringList({"diffuse-tint", "reflection-level", "reflection-physical"}));
        EXPECT_FLOAT_EQ(metal.value("reflection-level").toFloat(), 0.5f);
        EXPECT_EQ(metal.value("diffuse-tint").toString(), "#C8C8C8");
    }
    // Casting from a plain QObject pointer goes through the meta-object, so this checks that the
    // interfaces are declared to Qt, which C++ inheritance alone would not achieve.
    QObject* object = &can;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
}

TEST_F(CanGeneratorTest, NewCanTakesItsSizeFromTheModelsYAndZ)
{
    QSignalSpy changed(&can, &IGenerator::changed);
    RecordingMeshBuilder builder;
    can.BuildMesh(&builder);
    // The label spans only 1 to 9 in z, so a height of 10 shows that the metal counts too.
    EXPECT_EQ(can.GetSize(), 6.0f);
    EXPECT_EQ(can.GetHeight(), 10.0f);
    // Taking the model's size is not an edit: it leaves no undo step and sends no change signal.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(undo.pushCount, 0);
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Label", "AddMesh:Metal", "End"}));
    ASSERT_EQ(host.Models().Created().size(), 1u);
    EXPECT_EQ(LastRecord()->loadCount, 1);
    EXPECT_EQ(LastRecord()->materials, can.Materials());
    // Size and model extent are equal at this point, so the factors are 6 / 6 and 10 / 10.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{1, 1, 1}));

    // Later builds rescale the model read once; x follows the diameter measured on y.
    can.SetSize(12);
    can.SetHeight(5);
    can.BuildMesh(&builder);
    EXPECT_EQ(host.Models().Created().size(), 1u);
    EXPECT_EQ(LastRecord()->loadCount, 1);
    // The diameter factor is 12 / 6 = 2 and the height factor 5 / 10 = 0.5.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{2, 2, 0.5f}));
    // The metal is measured because it covers the model's full height, unlike the label.
    const RecordingMeshBuilder::Part* metal = builder.Find("Metal");
    ASSERT_TRUE(metal);
    float maxX = -1e9f, maxY = -1e9f, maxZ = -1e9f;
    for (const Vertex& v : metal->vertices) {
        maxX = std::max(maxX, v.pos.x);
        maxY = std::max(maxY, v.pos.y);
        maxZ = std::max(maxZ, v.pos.z);
    }
    // The model's upper corner (2, 3, 10) times (2, 2, 0.5) gives (4, 6, 5). The can stays oval
    // because x is scaled with y's factor and not fitted by itself.
    EXPECT_FLOAT_EQ(maxX, 4.0f);
    EXPECT_FLOAT_EQ(maxY, 6.0f);
    EXPECT_FLOAT_EQ(maxZ, 5.0f);
}

TEST_F(CanGeneratorTest, LoadedCanKeepsItsSizeAtTheFirstBuild)
{
    MemoryLoader loader;
    loader.SetValue("size", 9.0f);
    loader.SetValue("height", 20.0f);
    can.Load(&loader);
    RecordingMeshBuilder builder;
    can.BuildMesh(&builder);
    EXPECT_EQ(can.GetSize(), 9.0f);
    EXPECT_EQ(can.GetHeight(), 20.0f);
    // Non-zero loaded values stop the first build from taking the model's size; the model is
    // scaled to them instead, by 9 / 6 = 1.5 and 20 / 10 = 2.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{1.5f, 1.5f, 2.0f}));
}

TEST_F(CanGeneratorTest, ModelWithoutExtentIsNotScaledToInfinity)
{
    // The box lies entirely at z = 4, so its height is 0 and 7 / 0 would give an infinite factor.
    ScriptedModel flat = ScriptedModel::Box("Label", "Label", {{-2, -3, 4}, {2, 3, 4}});
    SetModel(k330, flat);
    can.SetSize(5);
    can.SetHeight(7);
    RecordingMeshBuilder builder;
    can.BuildMesh(&builder);
    // Only the axis without extent falls back to 1; the diameter is still scaled by 5 / 6.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{5.0f / 6, 5.0f / 6, 1}));
    for (const Vertex& v : builder.parts[0].vertices)
        EXPECT_TRUE(std::isfinite(v.pos.z));
}

TEST_F(CanGeneratorTest, SettersClampPushAndUndo)
{
    const struct
    {
        // Member pointers let one loop run the same checks on both setters.
        void (CanGenerator::*set)(float);
        float (CanGenerator::*get)() const;
        float value;
        // The setters have a lower bound only: 0.05 and 3000 pass unchanged here, although a
        // script may not write them.
        float stored;
    } cases[] = {
        {&CanGenerator::SetSize, &CanGenerator::GetSize, -5, 0.0001f},
        {&CanGenerator::SetSize, &CanGenerator::GetSize, 0, 0.0001f},
        {&CanGenerator::SetSize, &CanGenerator::GetSize, 0.05f, 0.05f},
        {&CanGenerator::SetSize, &CanGenerator::GetSize, 3000, 3000},
        {&CanGenerator::SetHeight, &CanGenerator::GetHeight, -1, 0.0001f},
        {&CanGenerator::SetHeight, &CanGenerator::GetHeight, 14.5f, 14.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh can and host for each case, so that counts start at 0 and undo leads back to the
        // unsized state.
        BeverageCanStandard330mlGenerator fresh;
        RecordingGeneratorHost stack;
        fresh.SetHost(&stack);
        QSignalSpy changed(&fresh, &IGenerator::changed);
        (fresh.*c.set)(c.value);
        EXPECT_EQ((fresh.*c.get)(), c.stored);
        EXPECT_EQ(stack.pushCount, 1);
        EXPECT_EQ(changed.count(), 1);
        // The same value again pushes nothing.
        (fresh.*c.set)(c.value);
        // For -5 this also shows that the comparison uses the clamped value, as -5 itself differs
        // from the stored 0.0001.
        EXPECT_EQ(stack.pushCount, 1);
        stack.stack.undo();
        // Undo puts back exactly 0, which the setter would have clamped, so the can is unsized
        // again.
        EXPECT_EQ((fresh.*c.get)(), 0.0f);
        // Undoing signals a change just as setting does.
        EXPECT_EQ(changed.count(), 2);
        stack.stack.redo();
        EXPECT_EQ((fresh.*c.get)(), c.stored);
    }
}

TEST_F(CanGeneratorTest, FitToTheLabelPicture)
{
    can.SetSize(4);
    can.SetHeight(8);
    // The two setters above have already pushed, so later counts are taken relative to this.
    const int pushed = undo.pushCount;
    QSignalSpy changed(&can, &IGenerator::changed);

    // No label picture: nothing changes.
    undo.SetImageSize("Metal", QSizeF(50, 50));
    EXPECT_FALSE(can.DoFitToImages(true));
    // A picture that was not read has no size to give.
    undo.SetImageSize("Label", QSizeF(0, 0));
    EXPECT_FALSE(can.DoFitToImages(true));
    EXPECT_FALSE(can.FitToImages());
    EXPECT_EQ(can.GetSize(), 4.0f);
    EXPECT_EQ(undo.pushCount, pushed);

    // The label's width is the circumference.
    undo.SetImageSize("Label", QSizeF(31.4159, 12));
    EXPECT_TRUE(can.DoFitToImages(true));
    // 31.4159 / pi is 9.99999, hence the tolerance; the height is copied from the picture
    // unchanged.
    EXPECT_NEAR(can.GetSize(), 10.0f, 1e-4);
    EXPECT_EQ(can.GetHeight(), 12.0f);
    EXPECT_EQ(undo.pushCount, pushed + 1);
    EXPECT_EQ(changed.count(), 1);
    // The can already fits, so the call reports no change and adds no empty undo step.
    EXPECT_FALSE(can.DoFitToImages(true));
    EXPECT_EQ(undo.pushCount, pushed + 1);

    // One undo step restores both.
    undo.stack.undo();
    EXPECT_EQ(can.GetSize(), 4.0f);
    EXPECT_EQ(can.GetHeight(), 8.0f);

    // Without undo the values are taken silently; the host rebuilds.
    changed.clear();
    EXPECT_TRUE(can.FitToImages());
    EXPECT_NEAR(can.GetSize(), 10.0f, 1e-4);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(undo.pushCount, pushed + 1);
}

TEST_F(CanGeneratorTest, FitWithoutAHostChangesNothing)
{
    // Never given a host, so there is nobody to ask for a picture size.
    BeverageCanSlim250mlGenerator loose;
    EXPECT_FALSE(loose.FitToImages());
    EXPECT_EQ(loose.GetSize(), 0.0f);
}

TEST_F(CanGeneratorTest, SaveAndLoad)
{
    can.SetSize(6.5f);
    can.SetHeight(12.25f);
    MemorySaver saver;
    can.Save(&saver);
    EXPECT_EQ(saver.valueOrder, QStringList({"size", "height"}));
    // The stored type is checked separately because a double could hold the same number and still
    // change the saved form.
    EXPECT_EQ(saver.values.value("size").userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values.value("height").userType(), int(QMetaType::Float));

    BeverageCanStandard330mlGenerator back;
    MemoryLoader loader = saver.ToLoader();
    back.Load(&loader);
    EXPECT_EQ(back.GetSize(), 6.5f);
    EXPECT_EQ(back.GetHeight(), 12.25f);

    // Missing keys keep the current values; loaded values are not clamped.
    MemoryLoader partial;
    partial.SetValue("height", -3.0f);
    QSignalSpy changed(&back, &IGenerator::changed);
    back.Load(&partial);
    EXPECT_EQ(back.GetSize(), 6.5f);
    // A load takes -3 as it is, where SetHeight would have stored 0.0001.
    EXPECT_EQ(back.GetHeight(), -3.0f);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CanGeneratorTest, ScriptObjectWritesThroughTheUndoableSetters)
{
    QScriptEngine engine;
    // The engine owns the script object but not the can. The engine is local to the test, so both
    // are gone before the fixture destroys the can that the script object points to.
    engine.globalObject().setProperty(
        "can", engine.newQObject(can.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    can.SetSize(5);
    // The cases run in order on one can: each refused write must leave the 5 set above, and only
    // then do the accepted limits 2000 and 0.1 change it.
    const struct
    {
        const char* script;
        bool refused;
        float size;
    } cases[] = {
        {"can.size = 0.05", true, 5},     {"can.size = 2001", true, 5},    {"can.size = 'wide'", true, 5},
        {"can.size = 2000", false, 2000}, {"can.size = 0.1", false, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        engine.evaluate(c.script);
        EXPECT_EQ(engine.hasUncaughtException(), c.refused);
        // Cleared so that one case's exception is not counted against the next.
        engine.clearExceptions();
        EXPECT_FLOAT_EQ(can.GetSize(), c.size);
    }
    const int pushed = undo.pushCount;
    engine.evaluate("can.height = 33");
    EXPECT_EQ(can.GetHeight(), 33.0f);
    EXPECT_EQ(undo.pushCount, pushed + 1);
    // The can stores a float, and 0.1f widened to double is not the literal 0.1, so the expected
    // sum is formed the same way.
    EXPECT_EQ(engine.evaluate("can.size + can.height").toNumber(), double(0.1f) + 33.0);

    undo.SetImageSize("Label", QSizeF(31.4159, 12));
    engine.evaluate("can.fitToImages()");
    EXPECT_FALSE(engine.hasUncaughtException());
    EXPECT_NEAR(can.GetSize(), 10.0f, 1e-4);
    // One step for the height and one for the fit, which changes size and height together.
    EXPECT_EQ(undo.pushCount, pushed + 2);
}

TEST_F(CanGeneratorTest, CloneCopiesTheSizeAndBuildsTheSameMesh)
{
    can.SetSize(8);
    can.SetHeight(15);
    RecordingMeshBuilder original;
    can.BuildMesh(&original);

    // The caller owns the clone.
    std::unique_ptr<IGenerator> clone(can.Clone());
    auto* copy = qobject_cast<BeverageCanStandard330mlGenerator*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetSize(), 8.0f);
    EXPECT_EQ(copy->GetHeight(), 15.0f);
    EXPECT_EQ(copy->Materials(), can.Materials());
    // No host: its change is not on the original's undo stack.
    const int pushed = undo.pushCount;
    RecordingMeshBuilder cloned;
    copy->BuildMesh(&cloned);
    // The clone makes a model of its own instead of sharing the original's.
    EXPECT_EQ(host.Models().Created().size(), 2u);
    ASSERT_EQ(cloned.parts.size(), original.parts.size());
    for (size_t i = 0; i < cloned.parts.size(); ++i) {
        // Must hold before the vertices are compared by index.
        ASSERT_EQ(cloned.parts[i].vertices.size(), original.parts[i].vertices.size());
        for (size_t k = 0; k < cloned.parts[i].vertices.size(); ++k)
            EXPECT_EQ(cloned.parts[i].vertices[k].pos, original.parts[i].vertices[k].pos);
    }
    copy->SetSize(3);
    EXPECT_EQ(undo.pushCount, pushed);
    EXPECT_EQ(can.GetSize(), 8.0f);

    // The temporary is destroyed at the end of this statement, so the clone has to live without
    // its source.
    std::unique_ptr<IGenerator> slim(BeverageCanSlim250mlGenerator().Clone());
    EXPECT_TRUE(qobject_cast<BeverageCanSlim250mlGenerator*>(slim.get()));
}

TEST_F(CanGeneratorTest, PropertiesList)
{
    const QList<QVariantMap> rows = can.GetProperties();
    // Stops the test here on a wrong count, since the rows are then read by index.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].value("type"), "title");
    EXPECT_EQ(rows[0].value("text"), "Can 330ml");
    const char* sliders[][2] = {{"Size", "size"}, {"Height", "height"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sliders[i][0]);
        // Row 0 is the title, so slider i sits in row i + 1.
        const QVariantMap& row = rows[i + 1];
        EXPECT_EQ(row.value("type"), "slider");
        EXPECT_EQ(row.value("label"), sliders[i][0]);
        EXPECT_EQ(row.value("property"), sliders[i][1]);
        // The sliders offer the same range that the script object accepts.
        EXPECT_FLOAT_EQ(row.value("min").toFloat(), 0.1f);
        EXPECT_FLOAT_EQ(row.value("max").toFloat(), 2000.0f);
        EXPECT_EQ(row.value("style").toInt(), 2114);
        EXPECT_EQ(row.value("precision").toInt(), 1);
    }
    EXPECT_EQ(rows[3].value("type"), "button");
    EXPECT_EQ(rows[3].value("label"), "Fit to images");
    // The slot is given by name, so renaming it in the generator would break the button without a
    // compile error. Scripts use a different name, fitToImages.
    EXPECT_EQ(rows[3].value("slot"), "fitShapeToImages");
    EXPECT_EQ(BeverageCanSlim250mlGenerator().GetProperties()[0].value("text"), "Can 250ml");
}

} // namespace
