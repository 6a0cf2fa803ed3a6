// The cap on its own: its list without an empty choice, clamping setters, the scale of its
// model, reloading only when the type changes, saving, loading and cloning.
#include "generator_cap.h"

#include "mesh_checks.h"
#include "pharma_fixture.h"
#include "properties_checks.h"

#include <vortatest/memory_serialization.h>

#include <QMetaProperty>
#include <QSignalSpy>

namespace {

// Checks the cap generator on its own, from its parameters to the scaled model that reaches the
// mesh builder. A build loads the model of the chosen cap if none is held, scales it from the neck
// diameter and the cap height, and hands it over. Changing the type drops the model, while
// changing a size keeps it for the next build. The fixture holds a record for each model created,
// so counting the records shows when a reload took place.
class CapTest : public PharmaTest
{
protected:
    void SetUp() override
    {
        PharmaTest::SetUp();
        cap.SetHost(&undo);
    }

    GeneratorCap cap;
    RecordingMeshBuilder builder;
};

TEST_F(CapTest, ANewCapChoosesCapOneOfTwentyTwo)
{
    // One fewer than in the bottle's list, since having no cap is not a choice here. Indices are
    // therefore one lower: cap-1 is 1 here and 2 there.
    ASSERT_EQ(cap.GetCapTypes().size(), 22);
    EXPECT_EQ(cap.property("capTypeIdxValues").toStringList().first(), "beer");
    EXPECT_EQ(cap.GetCapTypes().last(), "round-cap");
    EXPECT_EQ(cap.GetCapTypeIdx(), 1);
    EXPECT_EQ(cap.property("capType").toString(), "cap-1");
    EXPECT_EQ(cap.GetNeckDiameter(), 2.6f);
    EXPECT_EQ(cap.GetCapHeight(), 0.7f);
    EXPECT_STREQ(cap.ClassName(), "generator.pharma.Cap");
    EXPECT_STREQ(cap.metaObject()->className(), "GeneratorCap");
    EXPECT_TRUE(cap.MaterialNames().isEmpty());
    EXPECT_TRUE(cap.MaterialOrder().isEmpty());
    // The material is here although both name lists are empty, so an empty list does not mean that
    // the cap has no material.
    EXPECT_EQ(cap.Materials().keys(), QStringList({"Cap"}));
    EXPECT_EQ(cap.Materials().value("Cap").toMap().value("reflection-level").toString(), "0.12");
    QStringList properties;
    // Starting at propertyOffset() skips the inherited properties and leaves those that the cap
    // declares itself.
    for (int i = cap.metaObject()->propertyOffset(); i < cap.metaObject()->propertyCount(); ++i)
        properties << cap.metaObject()->property(i).name();
    EXPECT_EQ(properties,
              QStringList({"neckDiameter", "capType", "capTypeIdx", "capTypeIdxValues", "capHeight"}));
    QObject* object = &cap;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
}

TEST_F(CapTest, FittingToPicturesChangesNothing)
{
    // The picture belongs to the cap's own material, so the fit is not refused merely for lack of
    // one.
    undo.SetImageSize("Cap", QSizeF(10, 10));
    EXPECT_FALSE(cap.FitToImages());
    EXPECT_EQ(cap.GetNeckDiameter(), 2.6f);
    EXPECT_EQ(undo.pushCount, 0);
}

struct CapSetterCase
{
    const char* property;
    QVariant value;
    QVariant expected;
    int pushes;
};

TEST_F(CapTest, SettersClamp)
{
    // A neck diameter of 0 or below becomes 0.4, while the small but positive 0.1 is kept. The
    // index ends at 21, the last of 22 entries. An empty name is unknown here and leaves cap-1
    // chosen, where a bottle takes it as no cap.
    const CapSetterCase cases[] = {
        {"neckDiameter", 0.0f, 0.4f, 1},  {"neckDiameter", 0.1f, 0.1f, 1},
        {"neckDiameter", -2.0f, 0.4f, 1}, {"capHeight", 0.05f, 0.1f, 1},
        {"capHeight", 0.7f, 0.7f, 0},     {"capTypeIdx", -1, 0, 1},
        {"capTypeIdx", 99, 21, 1},        {"capType", "flip-top-small", 14, 1},
        {"capType", "nothing", 1, 0},     {"capType", "", 1, 0},
    };
    for (const CapSetterCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.value.toString().toStdString());
        RecordingGeneratorHost host;
        GeneratorCap g;
        g.SetHost(&host);
        ASSERT_TRUE(g.setProperty(c.property, c.value));
        EXPECT_EQ(host.pushCount, c.pushes);
        const char* field = QByteArray(c.property) == "capType" ? "capTypeIdx" : c.property;
        if (QMetaType::Type(c.expected.type()) == QMetaType::Float)
            EXPECT_EQ(g.property(field).toFloat(), c.expected.toFloat());
        else
            EXPECT_EQ(g.property(field), c.expected);
    }
    // Each change is one command; undo gives the old value back.
    cap.SetCapHeight(2);
    undo.stack.undo();
    EXPECT_EQ(cap.GetCapHeight(), 0.7f);
}

TEST_F(CapTest, TheModelIsBroughtToTheNeckAndTheHeightWithoutMoving)
{
    cap.BuildMesh(&builder);
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Cap", "End"}));
    ASSERT_EQ(Created().size(), 1u);
    // The record outlives its model node, so deleted can still be read through this reference
    // after the cap has dropped the node.
    const ScriptedModelRecord& record = *Created()[0];
    EXPECT_TRUE(MadeFrom(record, ":/pharma/caps/cap-1.fbx"));
    // Across, the factor is a tenth of the neck diameter, 2.6 / 10 = 0.26. In height it is half
    // the cap height, 0.7 / 2 = 0.35, which brings the model's top from z = 2 to 0.7.
    EXPECT_FLOAT_EQ(record.scales.back().x, 0.26f);
    EXPECT_FLOAT_EQ(record.scales.back().y, 0.26f);
    EXPECT_FLOAT_EQ(record.scales.back().z, 0.35f);
    EXPECT_TRUE(record.translations.empty());
    EXPECT_EQ(record.materials, cap.Materials());
    const RecordingMeshBuilder::Part& part = builder.parts.front();
    EXPECT_EQ(part.material, "Cap");
    float top = 0;
    for (const Vertex& v : part.vertices)
        top = std::max(top, v.pos.z);
    EXPECT_NEAR(top, 0.7f, 1e-6);

    // Neck and height rebuild with the same node; the type (and its undo) loads another one.
    cap.SetNeckDiameter(5);
    cap.SetCapHeight(1.4f);
    cap.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 1u);
    // The factors are set anew from the current sizes, 5 / 10 and 1.4 / 2, and not multiplied onto
    // those of the first build.
    EXPECT_FLOAT_EQ(record.scales.back().x, 0.5f);
    EXPECT_FLOAT_EQ(record.scales.back().z, 0.7f);
    cap.SetCapType("jar-lid");
    EXPECT_TRUE(record.deleted);
    cap.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 2u);
    EXPECT_TRUE(MadeFrom(*Created()[1], ":/pharma/caps/jar-lid.fbx"));
    // Takes back only the last command, the type. The first cap-1 node is deleted by now, so the
    // build must load that model again.
    undo.stack.undo();
    cap.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 3u);
    EXPECT_TRUE(MadeFrom(*Created()[2], ":/pharma/caps/cap-1.fbx"));
}

TEST_F(CapTest, SavingWritesThreeValuesAndLoadingFallsBackToTheFirstCap)
{
    cap.SetCapType("fez-cap");
    cap.SetNeckDiameter(3.5f);
    MemorySaver saver;
    cap.Save(&saver);
    EXPECT_EQ(saver.valueOrder, QStringList({"neck-diameter", "cap-type", "cap-height"}));
    EXPECT_EQ(QMetaType::Type(saver.values.value("neck-diameter").type()), QMetaType::Float);
    MemoryLoader loader = saver.ToLoader();
    GeneratorCap back;
    back.Load(&loader);
    EXPECT_EQ(back.GetCapType(), "fez-cap");
    EXPECT_EQ(back.GetNeckDiameter(), 3.5f);

    MemoryLoader noType;
    noType.SetValue("neck-diameter", 1.5f);
    GeneratorCap beer;
    beer.Load(&noType);
    // Without a cap type the load takes the first entry of the list, not the cap-1 that a new cap
    // holds.
    EXPECT_EQ(beer.GetCapType(), "beer");
    EXPECT_EQ(beer.GetNeckDiameter(), 1.5f);

    MemoryLoader onlyType;
    onlyType.SetValue("cap-type", "round-cap");
    GeneratorCap round;
    round.Load(&onlyType);
    EXPECT_EQ(round.GetCapType(), "round-cap");
    // Missing sizes, unlike a missing type, keep the values that the cap had before the load.
    EXPECT_EQ(round.GetNeckDiameter(), 2.6f);
    EXPECT_EQ(round.GetCapHeight(), 0.7f);
}

TEST_F(CapTest, ACloneHasTheValuesAndItsOwnModel)
{
    cap.SetCapTypeIdx(7);
    cap.SetCapHeight(3);
    cap.BuildMesh(&builder);
    std::unique_ptr<GeneratorCap> clone(static_cast<GeneratorCap*>(cap.Clone()));
    EXPECT_EQ(clone->GetCapTypeIdx(), 7);
    EXPECT_EQ(clone->GetCapHeight(), 3.0f);
    EXPECT_EQ(clone->GetNeckDiameter(), 2.6f);
    // The clone starts without a model and loads one in its own build, which makes the second
    // record.
    EXPECT_FALSE(clone->CapModel());
    clone->BuildMesh(&builder);
    EXPECT_EQ(Created().size(), 2u);
}

TEST_F(CapTest, ThePropertiesList)
{
    // There is no fit button, in keeping with a FitToImages() that changes nothing.
    EXPECT_EQ(DescribeProperties(cap.GetProperties()),
              QStringList({"title|Cap", "combobox|Type|capTypeIdx|false|false",
                           "slider|Cap height|capHeight|0.1|2000|2114|1",
                           "slider|Neck diameter|neckDiameter|0.4|2000|2114|1"}));
}

} // namespace
