// The creme jar: its template read once at its own size, the label band stretched on its own
// while the rest of the body moves out of its way, fitting to the label picture, saving and
// cloning.
#include "generator_creme_jar.h"

#include "pharma_fixture.h"
#include "properties_checks.h"

#include <vortatest/memory_serialization.h>

#include <QSignalSpy>
#include <algorithm>

namespace {

// Checks how the jar generator turns one template model into meshes of a chosen diameter, height
// and label height. The fixture scripts a small box model under the template's path, a test
// changes the jar through setters, a loader or a fit, and Build() records the meshes so that
// ZRange() can measure single parts. A new jar has size 0 until its first build reads one from the
// template, so tests that count on 6, 10 and 2 build first. The host set in SetUp() supplies
// picture sizes and collects undo commands.
const QString kJar = ":/pharma/creme_jar.fbx";

class CremeJarTest : public PharmaTest
{
protected:
    void SetUp() override
    {
        PharmaTest::SetUp();
        // 6 across (y), 10 high; the label band from 3 to 5, the lid from 8 to 10.
        ScriptedModel model = ScriptedModel::Box("Glass", "Body", {{-3, -3, 0}, {3, 3, 8}});
        model.AddBox("Band", "Label", {{-3, -3, 3}, {3, 3, 5}});
        // The inner band is 0.05 narrower on each side but spans the same heights, so both bands
        // must keep the same z range after a stretch.
        model.AddBox("Band Inside", "Label Back", {{-2.95f, -2.95f, 3}, {2.95f, 2.95f, 5}});
        model.AddBox("Lid", "Cap", {{-3, -3, 8}, {3, 3, 10}});
        SetModel(kJar, model);
        jar.SetHost(&undo);
    }

    // z of the part's lowest and highest vertex.
    std::pair<float, float> ZRange(const QString& name)
    {
        const RecordingMeshBuilder::Part* part = builder.Find(name);
        EXPECT_TRUE(part);
        // The first vertex replaces both starting values. A part without vertices gives back
        // (1e30, -1e30), which equals no expected range.
        float lo = 1e30f, hi = -1e30f;
        for (const Vertex& v : part->vertices) {
            lo = std::min(lo, v.pos.z);
            hi = std::max(hi, v.pos.z);
        }
        return {lo, hi};
    }

    void Build()
    {
        // Cleared first, so that calls and parts describe this build alone.
        builder.Clear();
        jar.BuildMesh(&builder);
    }

    GeneratorCremeJar jar;
    RecordingMeshBuilder builder;
};

TEST_F(CremeJarTest, NamesListsAndInterfaces)
{
    EXPECT_STREQ(jar.ClassName(), "generator.pharma.CremeJar");
    EXPECT_STREQ(GeneratorCremeJar::staticClassName(), "generator.pharma.CremeJar");
    EXPECT_EQ(jar.Title(), "Creme Jar");
    EXPECT_EQ(jar.MaterialNames(), QStringList({"Label", "Body", "Cap", "Label Back"}));
    EXPECT_EQ(jar.MaterialOrder(), QStringList({"Label Back", "Body", "Label", "Cap"}));
    EXPECT_EQ(jar.Materials().value("Label").toMap().value("diffuse-texture-name").toString(),
              ":/pharma/Label_Jar.png");
    EXPECT_EQ(jar.Materials().value("Body").toMap().value("refraction-index").toString(), "1.5");
    // Diameter 0 means that no size has been taken yet; the first build fills it in.
    EXPECT_EQ(jar.GetDiameter(), 0.0f);
    QObject* object = &jar;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
}

TEST_F(CremeJarTest, TheFirstBuildTakesTheModelsOwnSize)
{
    Build();
    EXPECT_EQ(jar.GetDiameter(), 6.0f);
    EXPECT_EQ(jar.GetHeight(), 10.0f);
    EXPECT_EQ(jar.GetLabelHeight(), 2.0f);
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Glass", "AddMesh:Band", "AddMesh:Band Inside",
                                          "AddMesh:Lid", "End"}));
    EXPECT_EQ(ZRange("Band"), std::make_pair(3.0f, 5.0f));
    EXPECT_EQ(ZRange("Lid"), std::make_pair(8.0f, 10.0f));
    EXPECT_EQ(builder.Find("Lid")->parameters, jar.Materials().value("Cap").toMap());
    // Read once: later builds reuse the parts.
    Build();
    EXPECT_EQ(Created().size(), 1u);
    EXPECT_TRUE(Created()[0]->deleted);
}

TEST_F(CremeJarTest, ALoadedJarKeepsItsSize)
{
    MemoryLoader loader;
    loader.SetValue("diameter", 5.0f);
    loader.SetValue("height", 10.0f);
    loader.SetValue("label-height", 2.0f);
    // Nonzero sizes from a record count as set, so the first build does not overwrite them with
    // the template's.
    jar.Load(&loader);
    Build();
    EXPECT_EQ(jar.GetDiameter(), 5.0f);
    float maxY = 0;
    for (const Vertex& v : builder.Find("Glass")->vertices)
        maxY = std::max(maxY, v.pos.y);
    // The glass reaches y = 3 at diameter 6, so at diameter 5 it reaches 3 * 5 / 6 = 2.5.
    EXPECT_FLOAT_EQ(maxY, 2.5f);
}

TEST_F(CremeJarTest, ALabelGrowingFasterThanTheBodyPushesTheTopUp)
{
    Build();
    jar.SetLabelHeight(4); // twice the model's
    Build();
    // The label factor is 4 / 2 = 2, the body factor 10 / 10 = 1. The band's extra height of 2
    // lifts what lies above its middle at z = 4: the glass rim goes from 8 to 10 while its floor
    // stays at 0.
    EXPECT_EQ(ZRange("Band"), std::make_pair(3.0f, 7.0f)) << "the bottom stays, the top rises by 2";
    EXPECT_EQ(ZRange("Band Inside"), std::make_pair(3.0f, 7.0f));
    EXPECT_EQ(ZRange("Lid"), std::make_pair(10.0f, 12.0f)) << "above the label's middle: up by 2";
    EXPECT_EQ(ZRange("Glass"), std::make_pair(0.0f, 10.0f)) << "the floor stays";
}

TEST_F(CremeJarTest, ALabelGrowingSlowerStaysCentredOnTheScaledBand)
{
    Build();
    jar.SetHeight(20);
    Build();
    // sz = 2, sl = 1: the band keeps its height around the scaled middle 8.
    EXPECT_EQ(ZRange("Band"), std::make_pair(7.0f, 9.0f));
    // The band grows less than the body, so nothing is pushed and the lid is plainly doubled.
    EXPECT_EQ(ZRange("Lid"), std::make_pair(16.0f, 20.0f));
    // Normals are scaled by the inverse factors and made unit again.
    jar.SetDiameter(12);
    // The glass is now twice its template size across and in height. A unit normal times 1/2 on
    // each axis would be only 0.5 long if it were not made unit again.
    Build();
    for (const Vertex& v : builder.Find("Glass")->vertices)
        ASSERT_NEAR(Length(v.normal), 1.0f, 1e-6);
}

TEST_F(CremeJarTest, SettersClampAndPushOnlyChanges)
{
    Build();
    jar.SetHeight(0);
    EXPECT_EQ(jar.GetHeight(), 0.0001f);
    // -4 is clamped to the 0.0001 already held, so no second command is pushed.
    jar.SetHeight(-4);
    EXPECT_EQ(undo.pushCount, 1);
    jar.SetDiameter(7);
    jar.SetDiameter(7);
    EXPECT_EQ(undo.pushCount, 2);
    undo.stack.undo();
    EXPECT_EQ(jar.GetDiameter(), 6.0f);
}

TEST_F(CremeJarTest, FittingToTheLabelPicture)
{
    Build();
    EXPECT_FALSE(jar.FitToImages()) << "no label picture";
    // The picture's width goes round the jar and its height is the label's: 6 pi / pi = 6 and 2
    // are what the jar has.
    undo.SetImageSize("Label", QSizeF(6 * 3.1415927410125732, 2));
    EXPECT_FALSE(jar.FitToImages()) << "the picture fits already";

    undo.SetImageSize("Label", QSizeF(10 * 3.1415927410125732, 4));
    QSignalSpy changed(&jar, &IGenerator::changed);
    jar.fitShapeToImages();
    EXPECT_EQ(undo.pushCount, 1);
    EXPECT_FLOAT_EQ(jar.GetDiameter(), 10.0f);
    EXPECT_EQ(jar.GetLabelHeight(), 4.0f);
    // The height keeps its proportion to the label: 10 * 4 / 2 = 20.
    EXPECT_EQ(jar.GetHeight(), 20.0f);
    undo.stack.undo();
    EXPECT_EQ(jar.GetDiameter(), 6.0f);
    EXPECT_EQ(jar.GetLabelHeight(), 2.0f);
    EXPECT_EQ(jar.GetHeight(), 10.0f);
    // One signal for the fit and one for its undo, although three values change each time.
    EXPECT_EQ(changed.count(), 2);

    // Without undo: written directly, no signal.
    EXPECT_TRUE(jar.FitToImages());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(jar.GetHeight(), 20.0f);
}

TEST_F(CremeJarTest, ANewJarFittedBeforeItsFirstBuildStaysUnsized)
{
    // Its label height is still 0: there is no proportion to keep.
    undo.SetImageSize("Label", QSizeF(10 * 3.1415927410125732, 4));
    EXPECT_FALSE(jar.FitToImages());
    Build();
    // The refused fit left the sizes at 0, so this build can still take the template's.
    EXPECT_EQ(jar.GetHeight(), 10.0f);
}

TEST_F(CremeJarTest, SavingLoadingAndCloning)
{
    Build();
    jar.SetDiameter(8);
    MemorySaver saver;
    jar.Save(&saver);
    EXPECT_EQ(saver.valueOrder, QStringList({"diameter", "height", "label-height"}));
    EXPECT_EQ(QMetaType::Type(saver.values.value("height").type()), QMetaType::Float);
    MemoryLoader loader = saver.ToLoader();
    GeneratorCremeJar back;
    back.Load(&loader);
    EXPECT_EQ(back.GetDiameter(), 8.0f);
    EXPECT_EQ(back.GetHeight(), 10.0f);
    EXPECT_EQ(back.GetLabelHeight(), 2.0f);

    std::unique_ptr<GeneratorCremeJar> clone(static_cast<GeneratorCremeJar*>(jar.Clone()));
    EXPECT_EQ(clone->GetDiameter(), 8.0f);
    EXPECT_EQ(clone->GetLabelHeight(), 2.0f);
    RecordingMeshBuilder other;
    clone->BuildMesh(&other);
    EXPECT_EQ(Created().size(), 2u) << "the clone reads its own copy of the model";
    // The copied sizes are nonzero, so the clone's first build does not put back the template's 6.
    EXPECT_EQ(clone->GetDiameter(), 8.0f);
}

TEST_F(CremeJarTest, AJarWhoseTemplateIsNoModelBuildsNothing)
{
    TestHost bare;
    SetPluginContext(bare.Context());
    Build();
    EXPECT_EQ(builder.calls, QStringList({"Begin", "End"}));
    // bare is local to this test: the fixture's context must be back in place before bare is
    // destroyed.
    SetPluginContext(host.Context());
}

TEST_F(CremeJarTest, ThePropertiesList)
{
    EXPECT_EQ(DescribeProperties(jar.GetProperties()),
              QStringList({"title|Creme Jar", "slider|Diameter|diameter|0.1|2000|2114|1",
                           "slider|Height|height|0.1|2000|2114|1",
                           "slider|Label height|labelHeight|0.1|2000|2114|1",
                           "button|Fit to images|fitShapeToImages"}));
}

} // namespace
