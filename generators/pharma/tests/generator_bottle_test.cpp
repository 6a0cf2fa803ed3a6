// The bottle's parameters: defaults and the cap list, clamping setters with their undo commands,
// fitting to the label picture, saving, loading old bottle and vial records, cloning and the
// properties list.
#include "generator_bottle.h"

#include "pharma_fixture.h"
#include "properties_checks.h"

#include <vortatest/memory_serialization.h>

#include <QSignalSpy>
#include <cmath>

namespace {

// Checks the bottle generator as a set of parameters rather than as a shape: which values it
// holds, how setters clamp them, and how they travel through undo, records and clones. A setter on
// a bottle with a host pushes an undo command and emits changed only when the clamped value
// differs from the held one; loading and FitToImages() write values without commands. A build
// loads the cap model and a change of cap type drops it, so the test of reloading builds between
// its steps. The tables of cases use a new bottle for each row, so that rows cannot affect each
// other.
const QStringList kCapList = {"",
                              "beer",
                              "cap-1",
                              "cap-2",
                              "cap-3",
                              "cap-4",
                              "double-skirted-flat",
                              "double-skirted-in",
                              "double-skirted-round",
                              "double-skirted-simple",
                              "fez-cap-puncture",
                              "fez-cap",
                              "flip-top-high-open",
                              "flip-top-high",
                              "flip-top-small-open",
                              "flip-top-small",
                              "flip-top-wide-open",
                              "flip-top-wide",
                              "jar-lid",
                              "laminate-1",
                              "plastic-1",
                              "plastic-2",
                              "round-cap"};

class BottleTest : public PharmaTest
{
protected:
    void SetUp() override
    {
        PharmaTest::SetUp();
        // With a host the setters go through its undo stack. Bottles made inside a test without
        // SetHost() take changes directly.
        bottle.SetHost(&undo);
    }

    GeneratorBottle bottle;
};

TEST_F(BottleTest, ANewBottleHasItsDefaultsAndTheCapList)
{
    EXPECT_EQ(bottle.GetDiameter(), 4.0f);
    EXPECT_EQ(bottle.GetHeight(), 7.6f);
    EXPECT_EQ(bottle.GetLabelHeight(), 5.0f);
    EXPECT_EQ(bottle.GetLiquidLevel(), 8.0f);
    EXPECT_EQ(bottle.GetNeckDiameter(), 2.6f);
    EXPECT_EQ(bottle.GetNeckHeight(), 0.5f);
    EXPECT_EQ(bottle.GetTopHeight(), 0.7f);
    EXPECT_EQ(bottle.GetNeckCurve(), 0.5f);
    EXPECT_EQ(bottle.GetTopCurve(), 0.5f);
    EXPECT_EQ(bottle.GetBottomCurve(), 0.5f);
    EXPECT_EQ(bottle.GetCapHeight(), 0.7f);
    EXPECT_TRUE(bottle.GetShowLabel());
    EXPECT_FALSE(bottle.GetShowLiquid());
    EXPECT_FALSE(bottle.GetReplaceGlassWithLabel());

    EXPECT_EQ(bottle.GetCapTypes(), kCapList);
    EXPECT_EQ(bottle.property("capTypeIdxValues").toStringList(), kCapList);
    // Index 2 and not 0, because the choice of no cap and beer come before cap-1 in the list.
    EXPECT_EQ(bottle.GetCapTypeIdx(), 2);
    EXPECT_EQ(bottle.property("capType").toString(), "cap-1");

    EXPECT_STREQ(bottle.ClassName(), "generator.pharma.Bottle");
    EXPECT_EQ(bottle.MaterialNames(), QStringList({"Label", "Body", "Cap", "Label Back", "Liquid"}));
    EXPECT_EQ(bottle.MaterialOrder(), QStringList({"Liquid", "Label Back", "Body", "Label", "Cap"}));
    // qobject_cast finds an interface only if the class names it in Q_INTERFACES; inheriting it is
    // not enough.
    QObject* object = &bottle;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    // Shows that the class carries its own Q_OBJECT; without it Qt would report the name of a base
    // class.
    EXPECT_STREQ(bottle.metaObject()->className(), "GeneratorBottle");
}

TEST_F(BottleTest, TheMaterialsComeFromTheFiveMaterialFiles)
{
    const QVariantMap& m = bottle.Materials();
    // The map sorts its keys, so this order is alphabetical and says nothing about the order of
    // MaterialNames().
    EXPECT_EQ(m.keys(), QStringList({"Body", "Cap", "Label", "Label Back", "Liquid"}));
    const QVariantMap label = m.value("Label").toMap(), body = m.value("Body").toMap();
    const QVariantMap cap = m.value("Cap").toMap(), liquid = m.value("Liquid").toMap();
    const QVariantMap back = m.value("Label Back").toMap();
    EXPECT_EQ(label.value("diffuse-texture-name").toString(), ":/pharma/Label_Bottle.png");
    EXPECT_EQ(label.value("thin-object").toString(), "true");
    EXPECT_EQ(back.value("diffuse-texture-name").toString(), "");
    EXPECT_EQ(body.value("opacity").toString(), "0");
    EXPECT_EQ(body.value("refraction-attenuation").toString(), "10000");
    // A parameter that the body does not set is absent from its map, not present with a false
    // value.
    EXPECT_FALSE(body.contains("thin-object"));
    EXPECT_EQ(cap.value("reflection-samples").toString(), "4");
    EXPECT_EQ(cap.value("reflection-level").toString(), "0.12");
    EXPECT_EQ(liquid.value("refraction-transmittance").toString(), "#00ff00");
    EXPECT_EQ(liquid.value("diffuse-lighting").toString(), "false");
    EXPECT_FALSE(liquid.contains("reflection-depth"));
}

// One row of the setter table: a value written through the property system and what it must lead
// to. For capType the expected value is the index, not the name.
struct SetterCase
{
    const char* property;
    QVariant value;
    QVariant expected; // what the field holds afterwards
    // Counts both the undo commands and the changed signals, since a setter must give one of each
    // or neither.
    int pushes;
};

TEST_F(BottleTest, SettersClampAndPushOneCommandForAChange)
{
    // The rows fix these rules: diameter, height, label height and liquid level are at least
    // 0.0001, curves stay within 0 to 1, and the cap index stays within 0 to 22. The neck diameter
    // is not simply limited from below: 0 becomes 0.4, yet 0.1 is kept. The cap height does have a
    // lower limit, so 0.05 becomes 0.1. An unknown cap name leaves the index at 2, and a value
    // equal to the held one pushes nothing.
    const SetterCase cases[] = {
        {"diameter", 0.0f, 0.0001f, 1},
        {"diameter", -3.0f, 0.0001f, 1},
        {"diameter", 4.0f, 4.0f, 0},
        {"height", 0.0f, 0.0001f, 1},
        {"labelHeight", -1.0f, 0.0001f, 1},
        {"liquidLevel", 0.0f, 0.0001f, 1},
        {"topHeight", 2.5f, 2.5f, 1},
        {"neckDiameter", 0.0f, 0.4f, 1},
        {"neckDiameter", 0.1f, 0.1f, 1},
        {"neckCurve", 1.5f, 1.0f, 1},
        {"topCurve", -0.5f, 0.0f, 1},
        {"bottomCurve", 0.25f, 0.25f, 1},
        {"bottomCurve", 0.5f, 0.5f, 0},
        {"capHeight", 0.05f, 0.1f, 1},
        {"capTypeIdx", -1, 0, 1},
        {"capTypeIdx", 99, 22, 1},
        {"capTypeIdx", 2, 2, 0},
        {"capType", "", 0, 1},
        {"capType", "flip-top-small", 15, 1},
        {"capType", "no-such-cap", 2, 0},
        {"capType", "cap-1", 2, 0},
        {"showLabel", false, false, 1},
        {"showLiquid", true, true, 1},
        {"showLiquid", false, false, 0},
        {"replaceGlassWithLabel", true, true, 1},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.value.toString().toStdString());
        // A new host and bottle for each row, because the expected pushes are counted from the
        // default values.
        RecordingGeneratorHost host;
        GeneratorBottle b;
        b.SetHost(&host);
        QSignalSpy changed(&b, &IGenerator::changed);
        // setProperty() returns false for a name that is no declared property, so a misspelt row
        // stops here instead of quietly making a dynamic property.
        ASSERT_TRUE(b.setProperty(c.property, c.value));
        EXPECT_EQ(host.pushCount, c.pushes);
        EXPECT_EQ(changed.count(), c.pushes);
        // A cap set by name is checked through its index: "flip-top-small" must give 15.
        const char* field = QByteArray(c.property) == "capType" ? "capTypeIdx" : c.property;
        // QVariant::Type has no enumerator for float, so the type is compared as a QMetaType.
        if (c.expected.type() == QVariant::Double || QMetaType::Type(c.expected.type()) == QMetaType::Float)
            EXPECT_EQ(b.property(field).toFloat(), c.expected.toFloat());
        else
            EXPECT_EQ(b.property(field), c.expected);
    }
}

TEST_F(BottleTest, UndoAndRedoRestoreTheValuesAndSignalEachChange)
{
    QSignalSpy changed(&bottle, &IGenerator::changed);
    bottle.SetDiameter(6.5f);
    bottle.SetShowLabel(false);
    ASSERT_EQ(undo.stack.count(), 2);
    EXPECT_EQ(changed.count(), 2);
    undo.stack.undo();
    EXPECT_TRUE(bottle.GetShowLabel());
    undo.stack.undo();
    EXPECT_EQ(bottle.GetDiameter(), 4.0f);
    // Two setter calls and two undos make four signals; the redo below adds the fifth and brings
    // back the diameter alone.
    EXPECT_EQ(changed.count(), 4);
    undo.stack.redo();
    EXPECT_EQ(bottle.GetDiameter(), 6.5f);
    EXPECT_EQ(changed.count(), 5);
    // The commands carry no text and do not merge.
    EXPECT_TRUE(undo.stack.command(0)->text().isEmpty());
    // QUndoStack never merges commands whose id is -1, so each change stays an undo step of its
    // own.
    EXPECT_EQ(undo.stack.command(0)->id(), -1);
}

TEST_F(BottleTest, ChangingTheCapDropsTheLoadedCapModel)
{
    RecordingMeshBuilder builder;
    bottle.BuildMesh(&builder);
    ASSERT_TRUE(bottle.CapModel());
    ASSERT_EQ(Created().size(), 1u);
    EXPECT_TRUE(MadeFrom(*Created()[0], ":/pharma/caps/cap-1.fbx"));

    bottle.SetCapHeight(1.2f);
    bottle.BuildMesh(&builder);
    EXPECT_EQ(Created().size(), 1u) << "the cap height does not reload the model";

    bottle.SetCapType("round-cap");
    // The model goes at once and not at the next build, so the old cap cannot be used once the
    // type has changed.
    EXPECT_FALSE(bottle.CapModel());
    EXPECT_TRUE(Created()[0]->deleted);
    bottle.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 2u);
    EXPECT_TRUE(MadeFrom(*Created()[1], ":/pharma/caps/round-cap.fbx"));
    undo.stack.undo();
    // Undo writes the type back and must drop the model just as the setter does. The first cap-1
    // node is already deleted, so the next build has to make a third one.
    EXPECT_FALSE(bottle.CapModel());
    bottle.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 3u);
    EXPECT_TRUE(MadeFrom(*Created()[2], ":/pharma/caps/cap-1.fbx"));
}

TEST_F(BottleTest, FittingTakesTheLabelPictureAsCircumferenceAndLabelHeight)
{
    // 31.4159265 is 10 pi, so this picture goes once round a bottle of diameter 10.
    undo.SetImageSize("Label", QSizeF(31.4159265, 5));
    QSignalSpy changed(&bottle, &IGenerator::changed);
    EXPECT_TRUE(bottle.FitToImages());
    // FitToImages() writes the values itself, without signal or command; fitShapeToImages() is the
    // undoable way.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(undo.pushCount, 0);
    EXPECT_NEAR(bottle.GetDiameter(), 10.0f, 1e-5);
    // The diameter grows by 10 / 4 = 2.5 and takes the height and the top height with it: 7.6 *
    // 2.5 = 19 and 0.7 * 2.5 = 1.75. The label height comes from the picture, and the neck
    // diameter is left alone.
    EXPECT_NEAR(bottle.GetHeight(), 19.0f, 1e-4);
    EXPECT_NEAR(bottle.GetTopHeight(), 1.75f, 1e-5);
    EXPECT_EQ(bottle.GetLabelHeight(), 5.0f);
    EXPECT_EQ(bottle.GetNeckDiameter(), 2.6f);
    // The sizes fit now: nothing more to do.
    EXPECT_FALSE(bottle.FitToImages());
}

TEST_F(BottleTest, TheUndoableFitIsOneCommandForAllFiveValues)
{
    undo.SetImageSize("Label", QSizeF(31.4159265, 5));
    QSignalSpy changed(&bottle, &IGenerator::changed);
    // Called by name, as the button row in the properties list refers to it. A plain method that
    // is neither slot nor invokable would not run here.
    QMetaObject::invokeMethod(&bottle, "fitShapeToImages");
    EXPECT_EQ(undo.pushCount, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NEAR(bottle.GetDiameter(), 10.0f, 1e-5);
    undo.stack.undo();
    EXPECT_EQ(changed.count(), 2);
    // Compared without a tolerance: undo must give back the exact old values, not ones scaled down
    // again.
    EXPECT_EQ(bottle.GetDiameter(), 4.0f);
    EXPECT_EQ(bottle.GetHeight(), 7.6f);
    EXPECT_EQ(bottle.GetTopHeight(), 0.7f);
    EXPECT_EQ(bottle.GetLabelHeight(), 5.0f);
}

TEST_F(BottleTest, NoFitWithoutAShownLabelOrALabelPicture)
{
    EXPECT_FALSE(bottle.FitToImages()) << "no pictures at all";
    undo.SetImageSize("Body", QSizeF(20, 20));
    EXPECT_FALSE(bottle.FitToImages()) << "no label picture";
    undo.SetImageSize("Label", QSizeF(31.4159265, 5));
    // The label picture is in place by now, so only the hidden label can stop the fit.
    bottle.SetShowLabel(false);
    EXPECT_FALSE(bottle.FitToImages()) << "label hidden";
    EXPECT_EQ(bottle.GetDiameter(), 4.0f);
}

TEST_F(BottleTest, AFitOfABottleLoadedWithoutDiameterChangesNothing)
{
    // A record with a zero diameter gives no proportion for the height; the fit leaves the
    // bottle alone instead of making its height infinite.
    MemoryLoader loader;
    loader.SetValue("diameter", 0.0f);
    // Marks the record as one that knows the curves. Without this key it would be converted as an
    // older bottle, which changes the neck and the top as well.
    loader.SetValue("top-curve", 0.5f);
    bottle.Load(&loader);
    undo.SetImageSize("Label", QSizeF(31.4159265, 5));
    EXPECT_FALSE(bottle.FitToImages());
    // The record has no height, so the default is still there; a factor of 10 / 0 would have
    // destroyed it.
    EXPECT_EQ(bottle.GetHeight(), 7.6f);
}

TEST_F(BottleTest, SavingWritesTheFourteenKeysInOrder)
{
    bottle.SetCapType("");
    MemorySaver saver;
    bottle.Save(&saver);
    EXPECT_EQ(saver.valueOrder,
              QStringList({"diameter", "height", "label-height", "liquid-level", "top-height",
                           "neck-diameter", "neck-curve", "top-curve", "bottom-curve", "cap-type",
                           "cap-height", "show-label", "show-liquid", "label-instead-glass"}));
    EXPECT_EQ(QMetaType::Type(saver.values.value("diameter").type()), QMetaType::Float);
    EXPECT_EQ(saver.values.value("height").toFloat(), 7.6f);
    // The cap is saved as its name and not as its index, so a record does not depend on the order
    // of the cap list.
    EXPECT_EQ(saver.values.value("cap-type"), QVariant(QString()));
    EXPECT_EQ(saver.values.value("show-label").type(), QVariant::Bool);
    // The neck height does not travel with a record; a bottle loaded from one has 0.5 again.
    EXPECT_FALSE(saver.values.contains("neck-height"));
}

TEST_F(BottleTest, ASavedBottleLoadsBackFromText)
{
    // 5.5 and 0.125 are exact in binary, so they must come back through the record without any
    // tolerance.
    bottle.SetDiameter(5.5f);
    bottle.SetBottomCurve(0.125f);
    bottle.SetCapType("fez-cap");
    bottle.SetShowLabel(false);
    bottle.SetShowLiquid(true);
    bottle.SetReplaceGlassWithLabel(true);
    MemorySaver saver;
    bottle.Save(&saver);
    MemoryLoader loader = saver.ToLoader();
    GeneratorBottle back;
    back.Load(&loader);
    EXPECT_EQ(back.GetDiameter(), 5.5f);
    EXPECT_EQ(back.GetBottomCurve(), 0.125f);
    EXPECT_EQ(back.GetCapType(), "fez-cap");
    EXPECT_FALSE(back.GetShowLabel());
    EXPECT_TRUE(back.GetShowLiquid());
    EXPECT_TRUE(back.GetReplaceGlassWithLabel());
    EXPECT_EQ(back.GetNeckHeight(), 0.5f);
}

// An old record and the bottle it must turn into. The rows fill the five floats by position, so
// two values in the wrong order would still compile.
struct LegacyCase
{
    const char* what;
    QString className;
    QList<std::pair<const char*, QVariant>> values;
    QString cap;
    float neckDiameter, topHeight, neckHeight, neckCurve, topCurve;
};

TEST_F(BottleTest, OldRecordsLoadAsTheBottlesTheyWere)
{
    // A numeric cap-type counts from 0: "0" gives cap-1 and "2" gives cap-3, while "7" matches no
    // cap and leaves the bottle without one. A vial is known by its class name in any letter case;
    // it gets cap-4 even where its record says cap-2, and a neck of 2.04 instead of the default
    // 2.6. The last row has no top-curve key and is no vial, so it is taken as a bottle from
    // before the curves: cap-2, a neck curve of 0 and a top curve of 0.2.
    const LegacyCase cases[] = {
        {"numbered cap",
         "generator.pharma.Bottle",
         {{"cap-type", "2"}, {"top-curve", 0.5f}},
         "cap-3",
         2.6f,
         0.7f,
         0.5f,
         0.5f,
         0.5f},
        {"numbered cap 0",
         "generator.pharma.Bottle",
         {{"cap-type", "0"}, {"top-curve", 0.5f}},
         "cap-1",
         2.6f,
         0.7f,
         0.5f,
         0.5f,
         0.5f},
        {"no such cap",
         "generator.pharma.Bottle",
         {{"cap-type", "7"}, {"top-curve", 0.5f}},
         "",
         2.6f,
         0.7f,
         0.5f,
         0.5f,
         0.5f},
        {"vial",
         "generator.pharma.Vial",
         {{"diameter", 3.0f}, {"height", 5.0f}, {"cap-type", "cap-2"}},
         "cap-4",
         2.04f,
         0.5f,
         0.5f,
         0.5f,
         0.5f},
        {"vial, other case",
         "GENERATOR.PHARMA.VIAL",
         {{"diameter", 3.0f}, {"height", 5.0f}},
         "cap-4",
         2.04f,
         0.5f,
         0.5f,
         0.5f,
         0.5f},
        {"bottle before the curves",
         "generator.pharma.Bottle",
         {{"diameter", 4.0f}, {"height", 10.0f}},
         "cap-2",
         2.2f,
         1.7f,
         0.5f,
         0.0f,
         0.2f},
    };
    for (const LegacyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The class name has to go into the loader, because it is what tells a vial's record from
        // a bottle's.
        MemoryLoader loader(QString(), c.className);
        for (const auto& value : c.values)
            loader.SetValue(value.first, value.second);
        GeneratorBottle b;
        b.Load(&loader);
        EXPECT_EQ(b.GetCapType(), c.cap);
        EXPECT_NEAR(b.GetNeckDiameter(), c.neckDiameter, 1e-6);
        EXPECT_NEAR(b.GetTopHeight(), c.topHeight, 1e-6);
        EXPECT_NEAR(b.GetNeckHeight(), c.neckHeight, 1e-6);
        EXPECT_EQ(b.GetNeckCurve(), c.neckCurve);
        EXPECT_EQ(b.GetTopCurve(), c.topCurve);
        // A converted vial is a bottle from here on and reports itself as one.
        EXPECT_STREQ(b.ClassName(), "generator.pharma.Bottle");
    }
}

TEST_F(BottleTest, LoadingTakesMissingKeysFromTheCurrentValues)
{
    MemoryLoader loader;
    loader.SetValue("top-curve", 0.75f);
    loader.SetValue("show-label", false);
    bottle.SetShowLiquid(true);
    bottle.SetReplaceGlassWithLabel(true);
    // Missing keys do not all fall back the same way: show-liquid and diameter keep what the
    // bottle holds, label-instead-glass turns false, and cap-type becomes no cap even though cap-1
    // was set.
    bottle.Load(&loader);
    EXPECT_EQ(bottle.GetTopCurve(), 0.75f);
    EXPECT_FALSE(bottle.GetShowLabel());
    EXPECT_TRUE(bottle.GetShowLiquid()) << "current value as the default";
    EXPECT_FALSE(bottle.GetReplaceGlassWithLabel()) << "false as the default";
    EXPECT_EQ(bottle.GetCapType(), "") << "no cap-type: no cap";
    EXPECT_EQ(bottle.GetDiameter(), 4.0f);
}

TEST_F(BottleTest, ACloneOfAnOldBottleKeepsItsNeckHeight)
{
    MemoryLoader loader;
    loader.SetValue("diameter", 4.0f);
    loader.SetValue("height", 10.0f);
    // Without top-curve this record is converted as an old bottle, so the clone has to carry the
    // converted values, such as cap-2.
    bottle.Load(&loader);
    RecordingMeshBuilder builder;
    bottle.BuildMesh(&builder);
    // Clone() returns a new object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<GeneratorBottle> clone(static_cast<GeneratorBottle*>(bottle.Clone()));
    EXPECT_EQ(clone->GetNeckHeight(), 0.5f);
    EXPECT_EQ(clone->GetHeight(), 10.0f);
    EXPECT_EQ(clone->GetCapType(), "cap-2");
    // The cap model is not shared. The bottle deletes its own when the cap type changes, which
    // would leave a clone holding the same pointer with a dead node.
    EXPECT_FALSE(clone->CapModel());
    // Without a host a clone still takes a change; there is nothing to undo it with.
    clone->SetDiameter(3);
    EXPECT_EQ(clone->GetDiameter(), 3.0f);
    // Neither the load, the build nor the clone's change reached the fixture's host.
    EXPECT_EQ(undo.pushCount, 0);
}

TEST_F(BottleTest, EnabledCompanionsFollowTheirSwitches)
{
    EXPECT_TRUE(bottle.property("labelHeightEnabled").toBool());
    EXPECT_TRUE(bottle.property("replaceGlassWithLabelEnabled").toBool());
    EXPECT_FALSE(bottle.property("liquidLevelEnabled").toBool());
    bottle.SetShowLabel(false);
    bottle.SetShowLiquid(true);
    EXPECT_FALSE(bottle.property("labelHeightEnabled").toBool());
    EXPECT_FALSE(bottle.property("replaceGlassWithLabelEnabled").toBool());
    EXPECT_TRUE(bottle.property("liquidLevelEnabled").toBool());
    // Read-only.
    EXPECT_FALSE(bottle.setProperty("liquidLevelEnabled", false));
}

TEST_F(BottleTest, ThePropertiesListHasItsNineteenRowsUnderItsTitle)
{
    // The rows refer to properties and to the fit slot by name, so renaming one in the class
    // without its row compiles but breaks the link. The neck height has no row, just as it has no
    // key in a record.
    EXPECT_EQ(DescribeProperties(bottle.GetProperties()),
              QStringList({"title|Pharma Bottle",
                           "slider|Diameter|diameter|0.4|2000|2114|1",
                           "slider|Height|height|0.1|2000|2114|1",
                           "slider|Top height|topHeight|0.1|2000|2114|1",
                           "button|Fit to images|fitShapeToImages",
                           "label||0|0|0|",
                           "checkbox|Show label|showLabel|0",
                           "checkbox|Replace glass with label|replaceGlassWithLabel|0",
                           "slider|Label height|labelHeight|0.1|2000|2114|1",
                           "label||0|0|0|",
                           "checkbox|Show liquid|showLiquid|0",
                           "slider|Liquid level|liquidLevel|0.1|2000|2114|1",
                           "panel|Cap",
                           "combobox|Type|capTypeIdx|false|false",
                           "slider|Cap height|capHeight|0.1|2000|2114|1",
                           "slider|Neck diameter|neckDiameter|0.4|2000|2114|1",
                           "panel|Curve",
                           "slider|Neck|neckCurve|0|1|1|3",
                           "slider|Top|topCurve|0|1|1|3",
                           "slider|Bottom|bottomCurve|0|1|1|3"}));
}

} // namespace
