// The tube generator: its defaults and cap list, clamping setters and their undo commands, the
// fit to the label picture, saving, loading and cloning, its lists.
#include "generator_tube.h"

#include "pharma_fixture.h"
#include "properties_checks.h"

#include <vortatest/memory_serialization.h>

#include <QMetaProperty>
#include <QSignalSpy>
#include <cmath>

namespace {

// Gives each test a new tube with an undo host attached.
class TubeTest : public PharmaTest
{
protected:
    void SetUp() override
    {
        PharmaTest::SetUp();
        // The host is set after the base has finished its own set-up. As a member of the derived
        // class the tube is destroyed before anything in PharmaTest, so its host pointer stays
        // valid to the end.
        tube.SetHost(&undo);
    }

    GeneratorTube tube;
    RecordingMeshBuilder builder;
};

TEST_F(TubeTest, ANewTubeHasTheDefaultsAndASmallFlipTop)
{
    EXPECT_EQ(tube.GetLength(), 15.0f);
    EXPECT_EQ(tube.GetDiameter(), 3.0f);
    EXPECT_EQ(tube.GetVolume(), 0.5f);
    EXPECT_EQ(tube.GetBottomLength(), 0.5f);
    EXPECT_EQ(tube.GetHeadHeight(), 0.3f);
    EXPECT_EQ(tube.GetNeckDiameter(), 0.8f);
    EXPECT_EQ(tube.GetNeckLength(), 0.6f);
    EXPECT_EQ(tube.GetCapHeight(), 1.0f);
    // The index and the name are two views of one choice; 15 holds only as long as the cap list
    // keeps its order.
    EXPECT_EQ(tube.GetCapTypeIdx(), 15);
    EXPECT_EQ(tube.property("capType").toString(), "flip-top-small");
    // No model is read on construction; the first BuildMesh() does that.
    EXPECT_FALSE(tube.CapModel());
    EXPECT_STREQ(tube.ClassName(), "generator.pharma.Tube");
    EXPECT_STREQ(GeneratorTube::staticClassName(), "generator.pharma.Tube");
    EXPECT_STREQ(tube.metaObject()->className(), "GeneratorTube");
    QObject* object = &tube;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    QStringList properties;
    for (int i = tube.metaObject()->propertyOffset(); i < tube.metaObject()->propertyCount(); ++i)
        properties << tube.metaObject()->property(i).name();
    EXPECT_EQ(properties,
              QStringList({"length", "diameter", "volume", "bottomLength", "headHeight", "neckDiameter",
                           "neckLength", "capType", "capTypeIdx", "capTypeIdxValues", "capHeight"}));
}

TEST_F(TubeTest, TheCapListIsNoCapThenTheShippedModelsByName)
{
    const QStringList caps = tube.property("capTypeIdxValues").toStringList();
    // An assertion, so that a shorter list ends the test here instead of being indexed past its
    // end below.
    ASSERT_EQ(caps.size(), 23);
    EXPECT_EQ(caps[0], "");
    EXPECT_EQ(caps[1], "beer");
    EXPECT_EQ(caps[2], "cap-1");
    EXPECT_EQ(caps[6], "double-skirted-flat");
    // "-" sorts before ".": the puncture cap's file name comes first.
    EXPECT_EQ(caps[10], "fez-cap-puncture");
    EXPECT_EQ(caps[11], "fez-cap");
    EXPECT_EQ(caps[14], "flip-top-small-open");
    // The default cap. As with the puncture cap, the longer name "flip-top-small-open" sorts
    // first, which puts this one at 15 and not at 14.
    EXPECT_EQ(caps[15], "flip-top-small");
    EXPECT_EQ(caps[18], "jar-lid");
    EXPECT_EQ(caps[22], "round-cap");
}

// The map holds three materials, but the name and order lists give only the label and the head.
// Code that walks those lists does not meet "Cap".
TEST_F(TubeTest, TheMaterialsAreTheLabelTheHeadAndTheCap)
{
    const QVariantMap& materials = tube.Materials();
    EXPECT_EQ(materials.keys(), QStringList({"Cap", "Head", "Label"}));
    const QVariantMap label = materials.value("Label").toMap();
    const QVariantMap head = materials.value("Head").toMap();
    const QVariantMap cap = materials.value("Cap").toMap();
    EXPECT_EQ(label.value("diffuse-texture-name").toString(), ":/pharma/tube/TubeLabel.png");
    EXPECT_EQ(label.value("reflection-level").toString(), "0.05");
    EXPECT_EQ(label.value("bump-level").toString(), "1");
    EXPECT_EQ(label.value("wrap-uv").toString(), "false");
    EXPECT_EQ(head.value("reflection-level").toString(), "0.12");
    EXPECT_EQ(head.value("refraction-index").toString(), "1.5");
    EXPECT_EQ(head.value("reflection-samples").toString(), "4");
    EXPECT_FALSE(head.contains("wrap-uv"));
    EXPECT_EQ(head.value("diffuse-texture-name").toString(), "");
    // The head and the cap differ only in their names.
    EXPECT_EQ(head, cap);
    EXPECT_EQ(tube.MaterialNames(), QStringList({"Label", "Head"}));
    EXPECT_EQ(tube.MaterialOrder(), QStringList({"Label", "Head"}));
}

struct TubeSetterCase
{
    const char* property;
    QVariant value;
    // The property read back, which differs from the one written when a cap is chosen by name and
    // checked by its index.
    const char* field;
    QVariant expected;
    int pushes;
};

// The dimensions have a lower limit of 0.1. The length shows no upper limit at 5000, although its
// slider ends at 2000. Volume is held between 0 and 1, and a cap index between 0 and 22.
TEST_F(TubeTest, SettersClampAndPushOneCommandForEachChange)
{
    // As a command is pushed only for a real change, the last two cases expect none: "Beer"
    // matches no cap because case counts, and "flip-top-small" is the cap already chosen.
    const TubeSetterCase cases[] = {
        {"length", 0.05f, "length", 0.1f, 1},
        {"length", 5000.0f, "length", 5000.0f, 1},
        {"length", 15.0f, "length", 15.0f, 0},
        {"length", std::nanf(""), "length", 0.1f, 1},
        {"diameter", -1.0f, "diameter", 0.1f, 1},
        {"volume", -1.0f, "volume", 0.0f, 1},
        {"volume", 2.0f, "volume", 1.0f, 1},
        {"volume", 0.5f, "volume", 0.5f, 0},
        {"bottomLength", 0.0f, "bottomLength", 0.1f, 1},
        {"headHeight", 0.25f, "headHeight", 0.25f, 1},
        {"neckDiameter", 0.0f, "neckDiameter", 0.1f, 1},
        {"neckLength", 3.0f, "neckLength", 3.0f, 1},
        {"capHeight", 0.01f, "capHeight", 0.1f, 1},
        {"capTypeIdx", 100, "capTypeIdx", 22, 1},
        {"capTypeIdx", -3, "capTypeIdx", 0, 1},
        {"capTypeIdx", 15, "capTypeIdx", 15, 0},
        {"capType", "beer", "capTypeIdx", 1, 1},
        {"capType", "", "capTypeIdx", 0, 1},
        {"capType", "Beer", "capTypeIdx", 15, 0},
        {"capType", "flip-top-small", "capTypeIdx", 15, 0},
    };
    for (const TubeSetterCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.value.toString().toStdString());
        RecordingGeneratorHost host;
        GeneratorTube g;
        g.SetHost(&host);
        QSignalSpy changed(&g, &IGenerator::changed);
        // Fails for an undeclared property name, which Qt would otherwise accept as a dynamic
        // property.
        ASSERT_TRUE(g.setProperty(c.property, c.value));
        EXPECT_EQ(host.pushCount, c.pushes);
        EXPECT_EQ(changed.count(), c.pushes);
        if (QMetaType::Type(c.expected.type()) == QMetaType::Float)
            EXPECT_EQ(g.property(c.field).toFloat(), c.expected.toFloat());
        else
            EXPECT_EQ(g.property(c.field), c.expected);
        // The command's undo gives the old value back.
        if (c.pushes) {
            host.stack.undo();
            GeneratorTube fresh;
            EXPECT_EQ(g.property(c.field), fresh.property(c.field));
        }
    }
}

// Created() keeps a record of every model made, including deleted ones, so its size counts the
// reads and its entries show which models were released.
TEST_F(TubeTest, ChoosingAnotherCapDropsTheLoadedModel)
{
    tube.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 1u);
    EXPECT_TRUE(MadeFrom(*Created()[0], ":/pharma/caps/flip-top-small.fbx"));
    ASSERT_TRUE(tube.CapModel());
    tube.SetCapType("beer");
    // The old model is deleted as soon as the cap changes, not at the next build, so a stale cap
    // cannot get into a mesh.
    EXPECT_TRUE(Created()[0]->deleted);
    EXPECT_FALSE(tube.CapModel());
    tube.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 2u);
    EXPECT_TRUE(MadeFrom(*Created()[1], ":/pharma/caps/beer.fbx"));
    // Undo is a change of cap too.
    undo.stack.undo();
    EXPECT_TRUE(Created()[1]->deleted);
    EXPECT_EQ(tube.GetCapType(), "flip-top-small");
    // Other parameters keep the model.
    tube.BuildMesh(&builder);
    tube.SetLength(10);
    tube.SetCapHeight(2);
    tube.BuildMesh(&builder);
    // Three reads in all: the first cap, "beer", and the first cap again, since a dropped model is
    // not kept for a later undo. The build after the new length and cap height adds none.
    EXPECT_EQ(Created().size(), 3u);
    EXPECT_FALSE(Created()[2]->deleted);
}

// One label picture with the tube it should lead to, starting from length 15 and diameter 3.
struct TubeFitCase
{
    const char* what;
    bool hasLabel;
    // The width runs along the tube and the height goes round it.
    QSizeF label;
    float bottomLength;
    bool fits;
    float diameter;
    float length;
};

// Diameter = height / pi and length = width - bottom length, as the seal takes part of the label.
// For 20 x 9.42478 and a seal of 0.5 that is 9.42478 / 3.14159 = 3 and 20 - 0.5 = 19.5. Only the
// length is held at 0.1: a height of 0.1 gives a diameter of 0.031831, below what the setter
// allows.
TEST_F(TubeTest, TheFitWrapsTheLabelOnceRoundAndAlongTheBodyAndTheSeal)
{
    // The case of the unchanged shape multiplies by pi as rounded to a float. The fit then arrives
    // at 3 and 15 again, finds nothing to change and returns false.
    const TubeFitCase cases[] = {
        {"the height is the circumference", true, QSizeF(20, 9.42478), 0.5f, true, 3.0f, 19.5f},
        {"the seal takes its share of the width", true, QSizeF(20, 6.283185), 2.0f, true, 2.0f, 18.0f},
        {"a length below 0.1 is held at 0.1", true, QSizeF(0.5, 9.42478), 0.5f, true, 3.0f, 0.1f},
        {"the diameter is not clamped", true, QSizeF(10, 0.1), 0.5f, true, 0.0318310f, 9.5f},
        {"the picture of the shape as it is", true, QSizeF(15.5, 3.0 * 3.1415927410125732), 0.5f, false, 3.0f,
         15.0f},
        {"no label picture", false, QSizeF(), 0.5f, false, 3.0f, 15.0f},
        {"a picture without area", true, QSizeF(0, 9.42478), 0.5f, false, 3.0f, 15.0f},
    };
    for (const TubeFitCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGeneratorHost host;
        GeneratorTube g;
        g.SetHost(&host);
        g.SetBottomLength(c.bottomLength);
        if (c.hasLabel)
            host.SetImageSize("Label", c.label);
        // A picture on the head is there in every case, even the one without a label, to show that
        // the fit does not fall back on it.
        host.SetImageSize("Head", QSizeF(100, 100));
        // The count and the spy start after SetBottomLength(), which pushes a command of its own
        // when the seal is not 0.5.
        const int before = host.pushCount;
        QSignalSpy changed(&g, &IGenerator::changed);
        EXPECT_EQ(g.DoFitToImages(true), c.fits);
        EXPECT_EQ(host.pushCount - before, c.fits ? 1 : 0);
        EXPECT_EQ(changed.count(), c.fits ? 1 : 0);
        EXPECT_NEAR(g.GetDiameter(), c.diameter, 1e-5);
        EXPECT_NEAR(g.GetLength(), c.length, 1e-5);
    }
}

TEST_F(TubeTest, UndoOfTheFitRestoresBothValuesAndTheFitWithoutUndoIsSilent)
{
    undo.SetImageSize("Label", QSizeF(20, 9.42478));
    // Moves the diameter off 3, so that the fit changes both values and the undo has to bring back
    // both.
    tube.SetDiameter(4);
    QSignalSpy changed(&tube, &IGenerator::changed);
    ASSERT_TRUE(tube.DoFitToImages(true));
    EXPECT_EQ(changed.count(), 1);
    undo.stack.undo();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(tube.GetDiameter(), 4.0f);
    EXPECT_EQ(tube.GetLength(), 15.0f);
    undo.stack.redo();
    EXPECT_NEAR(tube.GetDiameter(), 3.0f, 1e-5);
    EXPECT_EQ(tube.GetLength(), 19.5f);

    GeneratorTube quiet;
    RecordingGeneratorHost host;
    host.SetImageSize("Label", QSizeF(20, 9.42478));
    quiet.SetHost(&host);
    QSignalSpy quietChanged(&quiet, &IGenerator::changed);
    EXPECT_TRUE(quiet.FitToImages());
    EXPECT_EQ(host.pushCount, 0);
    EXPECT_EQ(quietChanged.count(), 0);
    // FitToImages() changed the length although nothing was pushed or signalled; a caller that
    // needs either must use the other way in.
    EXPECT_EQ(quiet.GetLength(), 19.5f);
    // The slot of the properties list fits with undo.
    quiet.SetDiameter(5);
    // Called by name, as the button in the properties list names it, so renaming the slot breaks
    // the button without an error from the compiler.
    QMetaObject::invokeMethod(&quiet, "fitShapeToImages");
    // One command from SetDiameter(5) and one from the slot; the silent fit before them added
    // none.
    EXPECT_EQ(host.pushCount, 2);
    EXPECT_NEAR(quiet.GetDiameter(), 3.0f, 1e-5);
}

// Storing the cap by name and not by index keeps a record valid when models are added to the list.
TEST_F(TubeTest, SavingWritesNineValuesWithTheCapByName)
{
    tube.SetLength(12.5f);
    tube.SetVolume(0.25f);
    tube.SetCapType("jar-lid");
    MemorySaver saver;
    tube.Save(&saver);
    EXPECT_EQ(saver.valueOrder, QStringList({"length", "diameter", "volume", "bottom-length", "head-height",
                                             "neck-diameter", "neck-length", "cap-type", "cap-height"}));
    for (const QString& key : saver.valueOrder)
        if (key != "cap-type") {
            EXPECT_EQ(QMetaType::Type(saver.values.value(key).type()), QMetaType::Float) << key.toStdString();
        }
    EXPECT_EQ(saver.values.value("cap-type").toString(), "jar-lid");
    EXPECT_EQ(saver.values.value("length").toFloat(), 12.5f);

    MemoryLoader loader = saver.ToLoader();
    GeneratorTube back;
    back.Load(&loader);
    EXPECT_EQ(back.GetLength(), 12.5f);
    EXPECT_EQ(back.GetVolume(), 0.25f);
    EXPECT_EQ(back.GetCapType(), "jar-lid");
    // A value never touched above also passes through the record.
    EXPECT_EQ(back.GetNeckLength(), 0.6f);

    // Without a cap the name is empty, and loads as no cap.
    tube.SetCapTypeIdx(0);
    MemorySaver none;
    tube.Save(&none);
    EXPECT_EQ(none.values.value("cap-type").toString(), "");
    MemoryLoader noneLoader = none.ToLoader();
    GeneratorTube bare;
    bare.Load(&noneLoader);
    // A new tube starts with cap 15, so 0 here must come from the load.
    EXPECT_EQ(bare.GetCapTypeIdx(), 0);
}

// Load() does not clamp as the setters do, so code that reads these values cannot count on the
// setters' limits.
TEST_F(TubeTest, LoadingTakesTheRecordAsItIs)
{
    // A record without a cap name holds no cap, though a new tube has one.
    MemoryLoader onlyLength;
    onlyLength.SetValue("length", 9.0f);
    GeneratorTube a;
    a.Load(&onlyLength);
    EXPECT_EQ(a.GetLength(), 9.0f);
    EXPECT_EQ(a.GetCapTypeIdx(), 0);
    EXPECT_EQ(a.GetDiameter(), 3.0f);

    // Values the setters would clamp stay as stored; a cap name no model has is no cap.
    MemoryLoader odd;
    odd.SetValue("volume", 1.5f);
    odd.SetValue("diameter", 0.0f);
    odd.SetValue("cap-type", "Beer");
    GeneratorTube b;
    b.Load(&odd);
    // The volume setter would have made this 1, and the diameter setter would have raised 0 to
    // 0.1.
    EXPECT_EQ(b.GetVolume(), 1.5f);
    EXPECT_EQ(b.GetDiameter(), 0.0f);
    EXPECT_EQ(b.GetCapTypeIdx(), 0);

    // Loading another cap drops the model read for the old one; loading the same keeps it.
    tube.BuildMesh(&builder);
    MemoryLoader same;
    same.SetValue("cap-type", "flip-top-small");
    tube.Load(&same);
    EXPECT_TRUE(tube.CapModel());
    MemoryLoader other;
    other.SetValue("cap-type", "round-cap");
    QSignalSpy changed(&tube, &IGenerator::changed);
    tube.Load(&other);
    EXPECT_FALSE(tube.CapModel());
    EXPECT_EQ(tube.GetCapType(), "round-cap");
    // A load is neither announced nor undoable, even when it changes the cap and drops its model.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(undo.pushCount, 0);
}

// All nine values are moved off their defaults first, so one that Clone() forgot would differ from
// the source.
TEST_F(TubeTest, ACloneHasTheNineValuesNoHostAndNoModel)
{
    tube.SetLength(11);
    tube.SetDiameter(2.5f);
    tube.SetVolume(0.75f);
    tube.SetBottomLength(1.5f);
    tube.SetHeadHeight(0.4f);
    tube.SetNeckDiameter(1.2f);
    tube.SetNeckLength(0.9f);
    tube.SetCapType("cap-3");
    tube.SetCapHeight(1.75f);
    tube.BuildMesh(&builder);
    std::unique_ptr<GeneratorTube> clone(static_cast<GeneratorTube*>(tube.Clone()));
    for (const char* p : {"length", "diameter", "volume", "bottomLength", "headHeight", "neckDiameter",
                          "neckLength", "capTypeIdx", "capHeight"})
        EXPECT_EQ(clone->property(p), tube.property(p)) << p;
    // The source has a model at this point. Sharing it would be fatal, as each tube deletes its
    // model when its cap changes.
    EXPECT_FALSE(clone->CapModel());
    EXPECT_EQ(clone->Materials(), tube.Materials());
    // Without a host its setters still take values, with nothing to undo.
    const int pushes = undo.pushCount;
    // The clone has no host, so a setter has to work without one: the value is taken and the
    // source's undo stack does not grow.
    clone->SetLength(3);
    EXPECT_EQ(clone->GetLength(), 3.0f);
    EXPECT_EQ(undo.pushCount, pushes);
}

// The range of a slider limits only what can be dragged; the length setter takes values above
// 2000. The cap is chosen by index here, while records store its name.
TEST_F(TubeTest, ThePropertiesList)
{
    EXPECT_EQ(
        DescribeProperties(tube.GetProperties()),
        QStringList({"title|Tube", "slider|Length|length|0.1|2000|2114|1",
                     "slider|Diameter|diameter|0.1|2000|2114|1", "button|Fit to images|fitShapeToImages",
                     "label||0|0|0|", "slider|Bottom length|bottomLength|0.1|2000|2114|1",
                     "slider|Head height|headHeight|0.1|2000|2114|1", "slider|Volume|volume|0|1|1|3",
                     "panel|Cap", "combobox|Type|capTypeIdx|false|false",
                     "slider|Cap height|capHeight|0.1|2000|2114|1",
                     "slider|Neck diameter|neckDiameter|0.1|2000|2114|1",
                     "slider|Neck length|neckLength|0.1|2000|2114|1"}));
}

} // namespace
