// The blister pack generator: the list of pill types and its order, defaults, clamping setters
// and their undo commands, the fit of the gaps to the pictures, the record format with its own
// defaults, cloning, its lists and materials.
#include "generator_pills.h"

#include "pill_cell_model.h"
#include "properties_checks.h"

#include <vortatest/memory_serialization.h>

#include <QMetaProperty>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>

namespace {

// Plain text order goes wrong for names ending in a number: as text "Caplet 120" comes before
// "Caplet 30", because '1' sorts before '3', while by value 30 comes before 120. Where the text
// before the number differs, that text decides, so "Caplet 150" stays ahead of "Capsule 0" ('l'
// before 's').
TEST(PillTypeOrderTest, NumbersAfterTheSameTextGoByValueOtherNamesByText)
{
    struct Pair
    {
        const char* a;
        const char* b;
        bool less;
    };
    // Some pairs appear both ways round, so a comparison that answers true for both orders fails
    // here. Two equal names must give false, as a strict order requires.
    const Pair pairs[] = {
        {"Caplet 30", "Caplet 120", true},    {"Caplet 120", "Caplet 30", false},
        {"Caplet 150", "Capsule 0", true},    {"Capsule 0", "Caplet 150", false},
        {"Fish Oil 0", "Fish Oil 90", true},  {"Diamond Pill", "Fish Oil 0", true},
        {"Pill", "Small Pill", true},         {"Small Pill", "Small Rounded Pill", true},
        {"Caplet 90", "Caplet 90", false},    {"Caplet x", "Caplet 5", true}, // no number reads 0
        {"Capsule 135", "Capsule 150", true},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(PillTypeLess(p.a, p.b), p.less) << p.a << " < " << p.b;
}

// Sorting with a comparison that is not a strict order is undefined behaviour in std::sort. The
// laws are tried on all 8 x 8 x 8 = 512 triples: no name before itself, no pair both ways round,
// and a before b before c means a before c.
TEST(PillTypeOrderTest, AnySetOfNamesSortsUnderAStrictOrder)
{
    // Such names make the plain rule go round in a circle; the order used stays strict.
    const QStringList names = {"A 10", "A 2", "A 10 b", "A", "A 2 b", "B 1", "A b", "A 02"};
    // An example of the circle, if numbers counted by value only at the end of both names: "A 2" <
    // "A 10" by value, "A 10" < "A 10 b" by text, and "A 10 b" < "A 2" by text again, since '1'
    // sorts before '2'.
    for (const QString& a : names) {
        EXPECT_FALSE(PillTypeLess(a, a)) << a.toStdString();
        for (const QString& b : names) {
            if (PillTypeLess(a, b)) {
                EXPECT_FALSE(PillTypeLess(b, a)) << a.toStdString() << " " << b.toStdString();
            }
            // A pair where neither name is less passes unchecked, so the test does not settle
            // whether "A 2" and "A 02" must be told apart.
            for (const QString& c : names)
                if (PillTypeLess(a, b) && PillTypeLess(b, c)) {
                    EXPECT_TRUE(PillTypeLess(a, c))
                        << a.toStdString() << " " << b.toStdString() << " " << c.toStdString();
                }
        }
    }
}

// Adds nothing to PillsTest; the name of its own puts these tests in a separate suite while they
// use the same pack, undo host and mesh builder.
class PillsClassTest : public PillsTest
{
};

// The position in this list is the value of pillTypeIdx, so a type added or moved shifts the
// indices used in the other tests: "Capsule 45" is 10, and the last of the 22 types is 21, the
// upper clamp.
TEST_F(PillsClassTest, TheShippedPillTypesInTheirOrder)
{
    EXPECT_EQ(pills.GetPillTypes(),
              QStringList({"Caplet 0",    "Caplet 30",         "Caplet 45",  "Caplet 60",   "Caplet 90",
                           "Caplet 120",  "Caplet 135",        "Caplet 150", "Capsule 0",   "Capsule 30",
                           "Capsule 45",  "Capsule 60",        "Capsule 90", "Capsule 120", "Capsule 135",
                           "Capsule 150", "Diamond Pill",      "Fish Oil 0", "Fish Oil 90", "Pill",
                           "Small Pill",  "Small Rounded Pill"}));
    EXPECT_EQ(pills.property("pillTypeIdxValues").toStringList(), pills.GetPillTypes());
}

TEST_F(PillsClassTest, ANewPackHasTheDefaults)
{
    EXPECT_EQ(pills.GetPillTypeIdx(), 0);
    EXPECT_EQ(pills.GetPillType(), "Caplet 0");
    EXPECT_EQ(pills.GetRows(), 3);
    EXPECT_EQ(pills.GetColumns(), 5);
    EXPECT_EQ(pills.GetPillSize(), 2.0f);
    EXPECT_EQ(pills.GetGap(), 1.0f);
    EXPECT_EQ(pills.GetRowGap(), 1.0f);
    EXPECT_TRUE(pills.GetTileFront());
    EXPECT_FALSE(pills.GetTileBack());
    EXPECT_TRUE(pills.GetRandomize());
    EXPECT_TRUE(pills.property("seedEnabled").toBool());
    EXPECT_EQ(pills.GetSeed(), 999);
    EXPECT_EQ(pills.GetCornerRadius(), 0.5f);
    EXPECT_EQ(pills.GetBend1(), 1.0f);
    EXPECT_EQ(pills.GetBend2(), -1.0f);
    EXPECT_TRUE(pills.PillParts().IsEmpty());
    EXPECT_STREQ(pills.ClassName(), "generator.pharma.Pills");
    EXPECT_STREQ(pills.metaObject()->className(), "GeneratorPills");
    // The casts start from a plain QObject pointer so that they go through Qt's meta-object data.
    // An interface that is inherited but not declared with Q_INTERFACES gives null here, though a
    // C++ conversion would still compile.
    QObject* object = &pills;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    QStringList properties;
    // Starting at propertyOffset() skips what the base classes declare. The rest comes in order of
    // declaration, so moving a Q_PROPERTY changes the expected list too.
    for (int i = pills.metaObject()->propertyOffset(); i < pills.metaObject()->propertyCount(); ++i)
        properties << pills.metaObject()->property(i).name();
    EXPECT_EQ(properties, QStringList({"pillTypeIdx", "pillTypeIdxValues", "rows", "columns", "randomize",
                                       "seed", "seedEnabled", "pillSize", "gap", "rowGap", "tileFront",
                                       "tileBack", "cornerRadius", "bend1", "bend2"}));
    // seedEnabled has no value of its own to set here: it follows randomize, and the seed stays as
    // it was.
    pills.SetRandomize(false);
    EXPECT_FALSE(pills.property("seedEnabled").toBool());
}

TEST_F(PillsClassTest, TheMaterialsAndTheirLists)
{
    const QVariantMap& materials = pills.Materials();
    EXPECT_EQ(materials.size(), 21);
    const QStringList names = pills.MaterialNames();
    const QStringList order = pills.MaterialOrder();
    EXPECT_EQ(names.size(), 21);
    EXPECT_EQ(order.size(), 21);
    EXPECT_EQ(order.first(), "Pad");
    EXPECT_EQ(order.last(), "Front");
    EXPECT_EQ(names.first(), "Caplet Top");
    EXPECT_EQ(names.last(), "Cover");
    // Both lists have their own order, unlike the map, whose keys come sorted. Sorting copies and
    // comparing them with the keys catches a missing, repeated or misspelt name, which the count
    // of 21 alone would let through.
    QStringList sortedNames = names, sortedOrder = order;
    std::sort(sortedNames.begin(), sortedNames.end());
    std::sort(sortedOrder.begin(), sortedOrder.end());
    EXPECT_EQ(sortedNames, materials.keys());
    EXPECT_EQ(sortedOrder, materials.keys());

    // One expected entry of one material. Values are compared as strings, so "2.77" checks the
    // stored text and not a rounded number.
    struct Value
    {
        const char* material;
        const char* key;
        const char* value;
    };
    const Value values[] = {
        {"Cover", "opacity", "0"},
        {"Cover", "refraction-index", "2.77"},
        {"Cover", "transparent-for-hit-test", "1"},
        {"Cover", "reflection-blur-new", "0.2"},
        {"Front", "diffuse-tint", "#8b8b8b"},
        {"Front", "reflection-samples", "4"},
        {"Back", "diffuse-texture-name", ":/pharma/pills/pills-back.png"},
        {"Back", "reflection-blur-new", "0.3"},
        {"Pad", "diffuse-tint", "#393939"},
        {"Pad", "wrap-uv", "false"},
        {"Fish Oil", "refraction-attenuation", "2"},
        {"Fish Oil", "refraction-transmittance", "#f0aa00"},
        {"Pill Bottom", "diffuse-texture-name", ":/pharma/pills/logo-square.png"},
        {"Small Pill Top", "diffuse-texture-name", ":/pharma/pills/logo-square.png"},
        {"Pill Top", "diffuse-texture-name", ""},
        {"Caplet Side", "diffuse-tint", "#fffcd7"},
        {"Capsule 2", "diffuse-tint", "#ff00ff"},
        {"Capsule 1", "refraction-blur-new", "0.7"},
        {"Small Rounded Pill Top", "bump-texture-name", ":/pharma/pills/logo-square.png"},
        {"Small Rounded Pill Bottom", "refraction-transmittance", "#00ef00"},
        {"Diamond Pill Side", "diffuse-tint", "#4d71b1"},
        {"Diamond Pill Top", "diffuse-texture-name", ":/pharma/pills/logo-square.png"},
    };
    for (const Value& v : values)
        EXPECT_EQ(materials.value(v.material).toMap().value(v.key).toString(), v.value)
            << v.material << " " << v.key;
    // What all share.
    for (const QString& name : materials.keys()) {
        const QVariantMap m = materials.value(name).toMap();
        EXPECT_EQ(m.value("diffuse-lighting").toString(), "false") << name.toStdString();
        EXPECT_EQ(m.value("repeat-u").toString(), "1") << name.toStdString();
        EXPECT_EQ(m.value("transformation").toString(), "0") << name.toStdString();
        // Compares two truths, so it fails both when the cover lacks the key and when another
        // material gains it.
        EXPECT_EQ(m.contains("transparent-for-hit-test"), name == "Cover") << name.toStdString();
    }
}

// One call of a setter through its property, made on a new pack.
struct PillsSetterCase
{
    const char* property;
    QVariant value;
    QVariant expected;
    // The number of undo commands expected, which is also the number of changed() signals.
    int pushes;
};

TEST_F(PillsClassTest, SettersClampAndEachChangeIsOneCommand)
{
    // Whether a command is pushed is judged after clamping, against the default. Index -5 becomes
    // 0, which a new pack already has, so nothing is pushed; rows 0 becomes 1, which differs from
    // 3, so one is. Every ordered comparison with NaN is false, so the last case fixes that the
    // lower bound wins.
    const PillsSetterCase cases[] = {
        {"pillTypeIdx", -5, 0, 0},
        {"pillTypeIdx", 100, 21, 1},
        {"pillTypeIdx", 12, 12, 1},
        {"rows", 0, 1, 1},
        {"rows", 1, 1, 1},
        {"rows", 3, 3, 0},
        {"columns", 25, 20, 1},
        {"columns", -2, 1, 1},
        {"seed", 0, 0, 1},
        {"seed", -3, 0, 1},
        {"seed", 10000, 9999, 1},
        {"seed", 9999, 9999, 1},
        {"pillSize", 0.05f, 0.1f, 1},
        {"pillSize", 11.0f, 10.0f, 1},
        {"pillSize", 2.0f, 2.0f, 0},
        {"gap", 0.0f, 0.01f, 1},
        {"gap", 150.0f, 100.0f, 1},
        {"rowGap", 0.5f, 0.5f, 1},
        {"cornerRadius", 60.0f, 50.0f, 1},
        {"cornerRadius", 0.0f, 0.01f, 1},
        {"bend1", 2.0f, 1.0f, 0},
        {"bend1", -2.0f, -1.0f, 1},
        {"bend2", 0.25f, 0.25f, 1},
        {"randomize", false, false, 1},
        {"tileFront", true, true, 0},
        {"tileBack", true, true, 1},
        {"gap", std::nanf(""), 0.01f, 1},
    };
    for (const PillsSetterCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.value.toString().toStdString());
        // A new host and a new pack for each case keep the counts at zero and the old values at
        // the defaults. The host is declared first, so it outlives the pack that points to it.
        RecordingGeneratorHost host;
        GeneratorPills g;
        g.SetHost(&host);
        QSignalSpy changed(&g, &IGenerator::changed);
        // setProperty() returns false for a name the class does not declare and quietly makes a
        // dynamic property of it, so a typing error in the table stops the test here.
        ASSERT_TRUE(g.setProperty(c.property, c.value));
        EXPECT_EQ(host.pushCount, c.pushes);
        EXPECT_EQ(changed.count(), c.pushes);
        // QVariant::Type has no entry for float, hence the cast to QMetaType::Type. Floats are
        // then compared as floats, so a bound such as 0.01f must match exactly.
        if (QMetaType::Type(c.expected.type()) == QMetaType::Float)
            EXPECT_EQ(g.property(c.property).toFloat(), c.expected.toFloat());
        else
            EXPECT_EQ(g.property(c.property), c.expected);
        // Only one command lies on the stack, so one undo must lead back to the defaults, read
        // from an untouched pack.
        if (c.pushes) {
            host.stack.undo();
            GeneratorPills fresh;
            EXPECT_EQ(g.property(c.property), fresh.property(c.property));
        }
    }
    // By name: only the exact name of a type.
    pills.SetPillType("Capsule 45");
    EXPECT_EQ(pills.GetPillTypeIdx(), 10);
    pills.SetPillType("capsule 45");
    pills.SetPillType("Capsule");
    EXPECT_EQ(pills.GetPillTypeIdx(), 10);
    // Three calls, one command: the two names that match no type leave the index and the undo
    // stack alone.
    EXPECT_EQ(undo.pushCount, 1);
}

// The parts read from a model belong to one pill type. If they survived a set, an undo or a redo,
// the next BuildMesh() would go on using the pill of the former type.
TEST_F(PillsClassTest, AChangeOfTypeEmptiesThePillModelEachWay)
{
    // The parts are read only when needed, so each step below first builds a mesh to have
    // something that can be dropped.
    pills.BuildMesh(&builder);
    ASSERT_FALSE(pills.PillParts().IsEmpty());
    pills.SetPillTypeIdx(5);
    EXPECT_TRUE(pills.PillParts().IsEmpty());
    pills.BuildMesh(&builder);
    EXPECT_FALSE(pills.PillParts().IsEmpty());
    undo.stack.undo();
    EXPECT_TRUE(pills.PillParts().IsEmpty());
    EXPECT_EQ(pills.GetPillTypeIdx(), 0);
    pills.BuildMesh(&builder);
    undo.stack.redo();
    EXPECT_TRUE(pills.PillParts().IsEmpty());
    // Other parameters leave it.
    pills.BuildMesh(&builder);
    pills.SetRows(4);
    pills.SetSeed(5);
    EXPECT_FALSE(pills.PillParts().IsEmpty());
}

// One pair of picture sizes, with the gaps the fit should reach from 3 rows, 5 columns and gaps of
// 1.
struct PillsFitCase
{
    const char* what;
    QSizeF back;
    QSizeF front;
    bool tileBack;
    bool tileFront;
    bool fits;
    float gap;
    float rowGap;
};

// The picture spans whole cells of bubble plus gap, so gap = width / columns - 2 and row gap =
// depth / rows - 1. An untiled 30 x 20 gives 30 / 5 - 2 = 4 and 20 / 3 - 1 = 17/3. Tiled, the
// picture is one cell: 30 - 2 = 28 and 20 - 1 = 19. A usable back picture goes before the front
// one, and its own tile flag counts.
TEST_F(PillsClassTest, TheFitChoosesTheGapsFromTheBackOrTheFrontPicture)
{
    // The test cell's bubble is twice as wide as deep: 2 x 1 at the pill size 2.
    const QSizeF none(-1, -1);
    // The clamped cases start outside the limits: 5 / 5 - 2 = -1 is raised to 0.01, and 1000 / 5 -
    // 2 = 198 is lowered to 100.
    const PillsFitCase cases[] = {
        {"the back picture covers the pack", QSizeF(30, 20), none, false, true, true, 4.0f, 17.0f / 3.0f},
        {"a tiled back picture covers one cell", QSizeF(30, 20), none, true, true, true, 28.0f, 19.0f},
        {"without a back picture the front's", none, QSizeF(25, 12), false, false, true, 3.0f, 3.0f},
        {"a tiled front picture", none, QSizeF(5, 4), false, true, true, 3.0f, 3.0f},
        {"a back picture without area gives way to the front's", QSizeF(0, 20), QSizeF(25, 12), false, false,
         true, 3.0f, 3.0f},
        {"gaps below 0.01 are held there", QSizeF(5, 2), none, false, false, true, 0.01f, 0.01f},
        {"gaps above 100 are held there", QSizeF(1000, 1000), none, false, false, true, 100.0f, 100.0f},
        {"no pictures", none, none, false, false, false, 1.0f, 1.0f},
    };
    for (const PillsFitCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGeneratorHost host;
        GeneratorPills g;
        g.SetHost(&host);
        g.SetTileBack(c.tileBack);
        g.SetTileFront(c.tileFront);
        if (c.back != none)
            host.SetImageSize("Back", c.back);
        if (c.front != none)
            host.SetImageSize("Front", c.front);
        // Setting the tile flags may already have pushed commands, so only the difference across
        // the fit is checked: one command for both gaps together.
        const int before = host.pushCount;
        EXPECT_EQ(g.DoFitToImages(true), c.fits);
        EXPECT_EQ(host.pushCount - before, c.fits ? 1 : 0);
        EXPECT_NEAR(g.GetGap(), c.gap, 1e-5);
        EXPECT_NEAR(g.GetRowGap(), c.rowGap, 1e-5);
        EXPECT_EQ(g.GetPillSize(), 2.0f);
    }
}

TEST_F(PillsClassTest, UndoOfTheFitRestoresBothGapsAndTheFitWithoutUndoIsSilent)
{
    undo.SetImageSize("Back", QSizeF(30, 20));
    QSignalSpy changed(&pills, &IGenerator::changed);
    ASSERT_TRUE(pills.DoFitToImages(true));
    undo.stack.undo();
    // One signal comes from the fit and one from its undo, though each changes two values.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(pills.GetGap(), 1.0f);
    EXPECT_EQ(pills.GetRowGap(), 1.0f);

    RecordingGeneratorHost host;
    host.SetImageSize("Back", QSizeF(30, 20));
    GeneratorPills quiet;
    quiet.SetHost(&host);
    QSignalSpy quietChanged(&quiet, &IGenerator::changed);
    EXPECT_TRUE(quiet.FitToImages());
    EXPECT_EQ(quiet.GetGap(), 4.0f);
    EXPECT_EQ(host.pushCount, 0);
    EXPECT_EQ(quietChanged.count(), 0);
    // The result tells whether a gap changed, not whether a picture was found: the second call
    // arrives at the same gaps and returns false.
    EXPECT_FALSE(quiet.FitToImages()) << "fitted already";
}

TEST_F(PillsClassTest, APillModelWithoutItsFoilOrBubbleGivesNoFitAndAnEmptyMesh)
{
    ScriptedModel noPad = TestCell();
    // Takes out the third part of the test cell, so this depends on the order in which TestCell()
    // lists its parts.
    noPad.parts.erase(noPad.parts.begin() + 2);
    // The model must be replaced before the first fit or build, since the parts once read are kept
    // until the type changes.
    SetModel(":/pharma/pills/Caplet 0.fbx", noPad);
    undo.SetImageSize("Back", QSizeF(30, 20));
    EXPECT_FALSE(pills.DoFitToImages(true));
    EXPECT_EQ(undo.pushCount, 0);
    pills.BuildMesh(&builder);
    // The builder still gets its matching Begin and End, with no geometry between them.
    EXPECT_EQ(builder.calls, QStringList({"Begin", "End"}));
}

// Load() does not fall back on the values of a new pack: without keys it gives 2 rows instead of
// 3, pill size 1 instead of 2, gaps of 0.5 instead of 1, corner radius 0.3 instead of 0.5 and both
// bends 0. Bringing the two sets into line would change how records with absent keys load.
TEST_F(PillsClassTest, AnEmptyRecordLoadsTheFormatsOwnDefaults)
{
    // A type other than the first, so that the load has to reset it.
    pills.SetPillTypeIdx(7);
    MemoryLoader empty;
    pills.Load(&empty);
    EXPECT_EQ(pills.GetPillType(), "Caplet 0");
    EXPECT_EQ(pills.GetRows(), 2);
    EXPECT_EQ(pills.GetColumns(), 5);
    EXPECT_EQ(pills.GetPillSize(), 1.0f);
    EXPECT_EQ(pills.GetGap(), 0.5f);
    EXPECT_EQ(pills.GetRowGap(), 0.5f);
    EXPECT_EQ(pills.GetSeed(), 999);
    EXPECT_EQ(pills.GetCornerRadius(), 0.3f);
    EXPECT_EQ(pills.GetBend1(), 0.0f);
    EXPECT_EQ(pills.GetBend2(), 0.0f);
    EXPECT_TRUE(pills.GetTileFront());
    EXPECT_FALSE(pills.GetTileBack());
    EXPECT_TRUE(pills.GetRandomize());
}

struct PillsLoadCase
{
    // The key in the record, which often differs from the property: "column-gap" fills gap.
    const char* key;
    QVariant stored;
    const char* property;
    QVariant expected;
};

TEST_F(PillsClassTest, LoadingClampsLikeTheSetters)
{
    const PillsLoadCase cases[] = {
        {"rows", 0, "rows", 1},
        {"columns", 40, "columns", 20},
        {"seed", -1, "seed", 0},
        {"seed", 12000, "seed", 9999},
        {"pill-size", 20.0f, "pillSize", 10.0f},
        {"column-gap", 0.0f, "gap", 0.01f},
        {"row-gap", 500.0f, "rowGap", 100.0f},
        {"corner-radius", 0.001f, "cornerRadius", 0.01f},
        {"bend-1", -3.0f, "bend1", -1.0f},
        {"bend-2", 0.5f, "bend2", 0.5f},
        {"pill-type", "capsule 45", "pillTypeIdx", 0},
        {"pill-type", "Capsule 45", "pillTypeIdx", 10},
        {"tile-back", true, "tileBack", true},
        {"randomize", false, "randomize", false},
    };
    for (const PillsLoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        MemoryLoader loader;
        loader.SetValue(c.key, c.stored);
        GeneratorPills g;
        QSignalSpy changed(&g, &IGenerator::changed);
        g.Load(&loader);
        if (QMetaType::Type(c.expected.type()) == QMetaType::Float)
            EXPECT_EQ(g.property(c.property).toFloat(), c.expected.toFloat());
        else
            EXPECT_EQ(g.property(c.property), c.expected);
        // Loading sets the values without announcing them.
        EXPECT_EQ(changed.count(), 0);
    }
}

// Each value set here differs both from that of a new pack and from the one Load() takes for an
// absent key. A key lost on either side therefore shows up as a difference.
TEST_F(PillsClassTest, SavingAndLoadingGiveBackEveryParameter)
{
    pills.SetPillType("Fish Oil 90");
    pills.SetRows(4);
    pills.SetColumns(7);
    pills.SetPillSize(2.5f);
    pills.SetGap(0.75f);
    pills.SetRowGap(1.25f);
    pills.SetTileFront(false);
    pills.SetTileBack(true);
    pills.SetRandomize(false);
    pills.SetSeed(42);
    pills.SetCornerRadius(0.2f);
    pills.SetBend1(0.5f);
    pills.SetBend2(-0.25f);
    MemorySaver saver;
    pills.Save(&saver);
    EXPECT_EQ(saver.valueOrder,
              QStringList({"pill-type", "columns", "rows", "pill-size", "column-gap", "row-gap", "tile-front",
                           "tile-back", "randomize", "seed", "corner-radius", "bend-1", "bend-2"}));
    // The type is stored by name, so a record keeps its pill when new types shift the indices.
    EXPECT_EQ(saver.values.value("pill-type").toString(), "Fish Oil 90");
    EXPECT_EQ(QMetaType::Type(saver.values.value("rows").type()), QMetaType::Int);
    EXPECT_EQ(QMetaType::Type(saver.values.value("pill-size").type()), QMetaType::Float);
    EXPECT_EQ(QMetaType::Type(saver.values.value("tile-back").type()), QMetaType::Bool);
    MemoryLoader loader = saver.ToLoader();
    GeneratorPills back;
    back.Load(&loader);
    for (const char* p : {"pillTypeIdx", "rows", "columns", "pillSize", "gap", "rowGap", "tileFront",
                          "tileBack", "randomize", "seed", "cornerRadius", "bend1", "bend2"})
        EXPECT_EQ(back.property(p), pills.property(p)) << p;
}

TEST_F(PillsClassTest, LoadingAnotherTypeDropsTheModelReadForTheOldOne)
{
    pills.BuildMesh(&builder);
    ASSERT_FALSE(pills.PillParts().IsEmpty());
    MemoryLoader same;
    same.SetValue("pill-type", "Caplet 0");
    pills.Load(&same);
    EXPECT_FALSE(pills.PillParts().IsEmpty());
    MemoryLoader other;
    other.SetValue("pill-type", "Pill");
    pills.Load(&other);
    EXPECT_TRUE(pills.PillParts().IsEmpty());
    // Counted after the load and before the build, so the one model added is the one BuildMesh()
    // reads for the new type.
    const size_t made = Created().size();
    pills.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), made + 1);
    EXPECT_TRUE(MadeFrom(*Created().back(), ":/pharma/pills/Pill.fbx"));
}

TEST_F(PillsClassTest, ACloneHasTheParametersAndEmptyCaches)
{
    pills.SetPillTypeIdx(3);
    pills.SetRows(6);
    pills.SetSeed(7);
    pills.SetBend2(0.5f);
    // Fills the source's pill parts first; otherwise an empty cache in the clone would prove
    // nothing.
    pills.BuildMesh(&builder);
    // Clone() returns an object the caller owns, hence the unique_ptr.
    std::unique_ptr<GeneratorPills> clone(static_cast<GeneratorPills*>(pills.Clone()));
    for (const char* p : {"pillTypeIdx", "rows", "columns", "pillSize", "gap", "rowGap", "tileFront",
                          "tileBack", "randomize", "seed", "cornerRadius", "bend1", "bend2"})
        EXPECT_EQ(clone->property(p), pills.property(p)) << p;
    EXPECT_TRUE(clone->PillParts().IsEmpty());
    EXPECT_TRUE(clone->EdgeParts().IsEmpty());
    EXPECT_TRUE(clone->CornerParts().IsEmpty());
    EXPECT_EQ(clone->Materials(), pills.Materials());
}

// The slider ranges repeat the limits of the setters, such as 0.01 to 100 for the gaps, so a
// changed limit has to be changed in both places. The space at the end of "Other " is part of the
// compared title.
TEST_F(PillsClassTest, ThePropertiesList)
{
    EXPECT_EQ(DescribeProperties(pills.GetProperties()),
              QStringList({"title|Pills", "combobox|Pill type|pillTypeIdx|false|false",
                           "slider|Pills in a row|columns|1|20|40|3", "slider|Rows|rows|1|20|40|3",
                           "checkbox|Randomize pills|randomize|0", "slider|Seed|seed|0|9999|40|3",
                           "panel|Size and gaps", "slider|Pill size|pillSize|0.1|10|2114|2",
                           "slider|Gap|gap|0.01|100|2114|2", "slider|Row gap|rowGap|0.01|100|2114|2",
                           "slider|Corner radius|cornerRadius|0.01|50|2114|2",
                           "button|Fit to images|fitShapeToImages", "panel|Other ",
                           "slider|Bend 1|bend1|-1|1|673|0", "slider|Bend 2|bend2|-1|1|673|0",
                           "checkbox|Tile front image|tileFront|0", "checkbox|Tile back image|tileBack|0"}));
}

} // namespace
