// The picture card generator: defaults and materials, the setters' limits and their undo
// commands, fitting to the pictures, saving and loading, cloning, the properties list and the
// mesh it hands to the host.
#include "image_generator.h"
#include "picture_checks.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>

#include <QSignalSpy>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Exercises the picture card generator from its defaults to the mesh it builds, against a host,
// saver, loader and mesh builder that record what reaches them. A value given to a setter is
// limited, then either pushed as a command on the attached host's stack or, with no host, written
// directly; both ways emit changed(). Load and FitToImages write without a command or a signal,
// and Load without the limits too, so BuildMesh has to cope with values that no setter would
// store. Tests that count signals finish their setup before creating the spy, because counting
// starts there.
TEST(ImageGeneratorTest, ANewCardHasItsDefaultsAndFourMaterials)
{
    ImageGenerator g;
    EXPECT_EQ(g.GetWidth(), 25.0f);
    EXPECT_EQ(g.GetHeight(), 18.0f);
    EXPECT_EQ(g.GetCorner(), 0.02f);
    EXPECT_EQ(g.GetBorder(), 0.0f);
    EXPECT_EQ(g.GetBend(), 0.0f);
    EXPECT_EQ(g.GetThickness(), 0.03f);
    EXPECT_EQ(g.MaterialNames(), QStringList({"Image", "Back", "Border", "Side"}));
    EXPECT_TRUE(g.MaterialOrder().isEmpty());
    EXPECT_STREQ(g.ClassName(), "generator.Images.Image");
    EXPECT_EQ(g.ClassName(), ImageGenerator::staticClassName());

    const struct
    {
        const char* part;
        const char* texture;
        const char* reflection;
        const char* samples;
    } materials[] = {{"Image", ":/images/ImageFront.png", ":/textures/env1 med.hdr", "4"},
                     {"Back", ":/images/ImageBack.png", ":/textures/env1 med.hdr", "4"},
                     {"Side", "", "", "1"},
                     {"Border", "", "", "1"}};
    // Together with the four lookups below, the exact count rules out a fifth material that has no
    // row in the table.
    ASSERT_EQ(g.Materials().size(), 4);
    for (const auto& m : materials) {
        SCOPED_TRACE(m.part);
        const QVariantMap p = g.Materials().value(m.part).toMap();
        // A missing key yields an invalid QVariant, whose string is empty, so for Side and Border
        // an absent texture name passes just like an empty one.
        EXPECT_EQ(p.value("diffuse-texture-name").toString(), m.texture);
        EXPECT_EQ(p.value("reflection-texture-name").toString(), m.reflection);
        EXPECT_EQ(p.value("reflection-samples").toString(), m.samples);
        EXPECT_EQ(p.value("glossiness").toString(), "0.5");
        EXPECT_EQ(p.value("reflection-physical").toString(), "false");
    }
}

// One setter call on a card that still has its defaults. The setter is reached through the
// property name, so the declared property is tested along with the limit.
struct SetterCase
{
    const char* property;
    float value;
    float stored; // what the field holds afterwards, from the default
    // Expected commands and also expected changed() signals. It is 0 when the limited value equals
    // the current one: border -0.5 becomes 0, which is already the default.
    int pushes;
};

TEST(ImageGeneratorTest, SettersLimitTheirValuesAndPushOneCommandForAChange)
{
    // Width turns zero, negative and NaN input into 0.0001, yet keeps a smaller positive value
    // such as 0.00001 and has no upper limit at 5000. Corner and border stay within 0 to 1, bend
    // within -100 to 100. NaN ends at the lower limit: 0 for corner, -100 for bend.
    const SetterCase cases[] = {
        {"width", 0, 0.0001f, 1},   {"width", -5, 0.0001f, 1},   {"width", 0.00001f, 0.00001f, 1},
        {"width", 5000, 5000, 1},   {"width", 25, 25, 0},        {"width", NAN, 0.0001f, 1},
        {"height", -1, 0.0001f, 1}, {"height", 30, 30, 1},       {"corner", 1.5f, 1, 1},
        {"corner", -1, 0, 1},       {"corner", 0.02f, 0.02f, 0}, {"corner", NAN, 0, 1},
        {"border", 2, 1, 1},        {"border", 0.25f, 0.25f, 1}, {"border", -0.5f, 0, 0},
        {"thickness", 1.2f, 1, 1},  {"thickness", 0, 0, 1},      {"bend", 150, 100, 1},
        {"bend", -150, -100, 1},    {"bend", 42.5f, 42.5f, 1},   {"bend", NAN, -100, 1},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.value));
        RecordingGeneratorHost host;
        // Each case needs its own card and host, since the expected push count depends on starting
        // from the default value.
        ImageGenerator g;
        g.SetHost(&host);
        QSignalSpy changed(&g, &IGenerator::changed);
        // setProperty() returns false for a name that is not a declared property, so a misspelt
        // row stops here instead of comparing a dynamic property with itself.
        ASSERT_TRUE(g.setProperty(c.property, c.value));
        EXPECT_EQ(g.property(c.property).toFloat(), c.stored);
        EXPECT_EQ(host.pushCount, c.pushes);
        EXPECT_EQ(changed.count(), c.pushes);
    }
}

TEST(ImageGeneratorTest, UndoAndRedoSwapTheValueAndEmitOnceEach)
{
    RecordingGeneratorHost host;
    ImageGenerator g;
    g.SetHost(&host);
    g.SetCorner(0.5f);
    g.SetBend(-30);
    // Created after the two setters, so it counts only the two undos and two redos, four signals
    // in the end.
    QSignalSpy changed(&g, &IGenerator::changed);
    host.stack.undo();
    EXPECT_EQ(g.GetBend(), 0.0f);
    EXPECT_EQ(g.GetCorner(), 0.5f);
    EXPECT_EQ(changed.count(), 1);
    host.stack.undo();
    EXPECT_EQ(g.GetCorner(), 0.02f);
    EXPECT_EQ(changed.count(), 2);
    host.stack.redo();
    host.stack.redo();
    EXPECT_EQ(g.GetCorner(), 0.5f);
    EXPECT_EQ(g.GetBend(), -30.0f);
    EXPECT_EQ(changed.count(), 4);
    // Corner and bend stay two separate commands, and undoing or redoing them adds none to the
    // stack.
    EXPECT_EQ(host.stack.count(), 2);
}

TEST(ImageGeneratorTest, WithoutAHostAChangeIsMadeDirectly)
{
    ImageGenerator g;
    QSignalSpy changed(&g, &IGenerator::changed);
    g.SetWidth(12);
    // The property system ends in the same direct write as the setter call above: one change, one
    // signal.
    g.setProperty("thickness", 0.5f);
    EXPECT_EQ(g.GetWidth(), 12.0f);
    EXPECT_EQ(g.GetThickness(), 0.5f);
    EXPECT_EQ(changed.count(), 2);
    g.fitShapeToImages(); // no host, no pictures: nothing happens
    EXPECT_EQ(g.GetWidth(), 12.0f);
    EXPECT_FALSE(g.FitToImages());
}

struct FitCase
{
    const char* name;
    // Picture sizes the host reports, keyed by material name. Only "Image" and "Back" matter to
    // the fit.
    QMap<QString, QSizeF> sizes;
    // False whenever the card must stay as it is, which includes a picture that already has the
    // card's size.
    bool fits;
    // Size expected after the fit; 25 by 18, the defaults, where nothing fits.
    float width, height;
};

TEST(ImageGeneratorTest, TheCardTakesTheFrontPictureSizeElseTheBackOne)
{
    // The front decides as soon as the host has an entry for it, even an unusable one: with (-1,
    // -1) for "Image" the valid back size of 800 by 600 is not tried. Both sides must be usable,
    // so 800 by 0 is refused as a whole.
    const FitCase cases[] = {
        {"front", {{"Image", QSizeF(800, 600)}}, true, 800, 600},
        {"front before back", {{"Image", QSizeF(800, 600)}, {"Back", QSizeF(30, 20)}}, true, 800, 600},
        {"back alone", {{"Back", QSizeF(300, 200)}}, true, 300, 200},
        {"unusable front hides the back",
         {{"Image", QSizeF(-1, -1)}, {"Back", QSizeF(800, 600)}},
         false,
         25,
         18},
        {"front without height", {{"Image", QSizeF(800, 0)}}, false, 25, 18},
        {"other pictures only", {{"Side", QSizeF(800, 600)}, {"Border", QSizeF(8, 6)}}, false, 25, 18},
        {"no pictures", {}, false, 25, 18},
        {"already that size", {{"Image", QSizeF(25, 18)}}, false, 25, 18},
        {"taken as reported", {{"Image", QSizeF(12.345, 0.5)}}, true, 12.345f, 0.5f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost host;
        host.sizes = c.sizes;
        ImageGenerator g;
        g.SetHost(&host);
        QSignalSpy changed(&g, &IGenerator::changed);
        g.fitShapeToImages();
        EXPECT_EQ(g.GetWidth(), c.width);
        EXPECT_EQ(g.GetHeight(), c.height);
        // Width and height travel in a single command. Two setter calls would push twice and take
        // two undos to reverse.
        EXPECT_EQ(host.pushCount, c.fits ? 1 : 0);
        EXPECT_EQ(changed.count(), c.fits ? 1 : 0);
        // Without a fit nothing was pushed, so there is no command to undo.
        if (!c.fits)
            continue;
        // One undo gives both back, with one changed().
        host.stack.undo();
        EXPECT_EQ(g.GetWidth(), 25.0f);
        EXPECT_EQ(g.GetHeight(), 18.0f);
        EXPECT_EQ(changed.count(), 2);
    }
}

// FitToImages is the quiet counterpart of fitShapeToImages: it sets the size itself and reports
// through its return value whether anything changed, leaving the undo stack and the signal alone.
TEST(ImageGeneratorTest, TheHostsOwnFitChangesTheSizeSilently)
{
    RecordingGeneratorHost host;
    host.SetImageSize("Image", QSizeF(40, 30));
    ImageGenerator g;
    g.SetHost(&host);
    QSignalSpy changed(&g, &IGenerator::changed);
    EXPECT_TRUE(g.FitToImages());
    EXPECT_EQ(g.GetWidth(), 40.0f);
    EXPECT_EQ(g.GetHeight(), 30.0f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(host.pushCount, 0);
    // The card already measures 40 by 30, so a second fit changes nothing and returns false.
    EXPECT_FALSE(g.FitToImages());
}

TEST(ImageGeneratorTest, SavingWritesSixFloatsInOrder)
{
    ImageGenerator g;
    g.SetBend(-12.5f);
    MemorySaver saver;
    g.Save(&saver);
    EXPECT_EQ(saver.valueOrder, QStringList({"width", "height", "corner", "border", "bend", "thickness"}));
    // The stored type has to be float, not merely something convertible; a double would fail here.
    for (const QString& key : saver.valueOrder)
        EXPECT_EQ(saver.values.value(key).userType(), int(QMetaType::Float)) << key.toStdString();
    EXPECT_EQ(saver.values.value("bend").toFloat(), -12.5f);
    EXPECT_EQ(saver.values.value("corner").toFloat(), 0.02f);
}

TEST(ImageGeneratorTest, LoadingTakesStoredValuesAsTheyAreAndFixedDefaultsForMissingKeys)
{
    RecordingGeneratorHost host;
    ImageGenerator g;
    g.SetHost(&host);
    // These three values differ from the defaults and are left out of the record or unreadable in
    // it, so what Load puts in their place becomes visible.
    g.SetWidth(3);
    g.SetBorder(0.5f);
    g.SetThickness(0.7f);
    QSignalSpy changed(&g, &IGenerator::changed);
    // Three commands are already on record from the setters; Load must not add a fourth.
    const int pushes = host.pushCount;

    MemoryLoader loader;
    // Above the 1 that SetCorner allows, as 250 is above SetBend's 100. Load stores both
    // unchanged.
    loader.SetValue("corner", 5.0f);
    loader.SetValue("bend", 250.0f);
    // A key that is present but does not convert gives 0, not the default height of 18. Only a
    // missing key brings the default back.
    loader.SetValue("height", QString("not a number"));
    g.Load(&loader);
    // All six keys are asked for, in the order Save writes them, whether or not the record holds
    // them.
    EXPECT_EQ(loader.asked, QStringList({"width", "height", "corner", "border", "bend", "thickness"}));
    EXPECT_EQ(g.GetWidth(), 25.0f);
    EXPECT_EQ(g.GetHeight(), 0.0f);
    EXPECT_EQ(g.GetCorner(), 5.0f);
    EXPECT_EQ(g.GetBorder(), 0.0f);
    EXPECT_EQ(g.GetBend(), 250.0f);
    EXPECT_EQ(g.GetThickness(), 0.03f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(host.pushCount, pushes);
}

TEST(ImageGeneratorTest, ACloneCarriesTheSixValuesButNoHost)
{
    RecordingGeneratorHost host;
    ImageGenerator g;
    g.SetHost(&host);
    g.SetWidth(10);
    g.SetHeight(7);
    g.SetCorner(0.3f);
    g.SetBorder(0.2f);
    g.SetBend(60);
    g.SetThickness(0.1f);
    // Clone returns a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<IGenerator> clone(g.Clone());
    ImageGenerator* copy = qobject_cast<ImageGenerator*>(clone.get());
    ASSERT_TRUE(copy);
    const char* names[] = {"width", "height", "corner", "border", "bend", "thickness"};
    for (const char* name : names)
        EXPECT_EQ(copy->property(name), g.property(name)) << name;
    // Materials are compared separately because they are not among the six float properties.
    EXPECT_EQ(copy->Materials(), g.Materials());
    // Not attached: its changes reach no undo stack.
    const int pushes = host.pushCount;
    copy->SetWidth(99);
    EXPECT_EQ(copy->GetWidth(), 99.0f);
    EXPECT_EQ(host.pushCount, pushes);
    EXPECT_EQ(g.GetWidth(), 10.0f);
}

TEST(ImageGeneratorTest, ThePropertiesListHasItsEightRows)
{
    ImageGenerator g;
    // DescribeProperties joins each entry's fields with '|'. For a slider these are label,
    // property, minimum, maximum, style and precision; a button ends with the slot it calls.
    // Limits pass through QString::number, which prints the float 0.1 as "0.1" because it keeps
    // six significant digits.
    EXPECT_EQ(DescribeProperties(g.GetProperties()), QStringList({
                                                         "title|Image",
                                                         "slider|Width|width|0.1|2000|2114|1",
                                                         "slider|Height|height|0.1|2000|2114|1",
                                                         "slider|Thickness|thickness|0|1|2114|2",
                                                         "button|Fit to images|fitShapeToImages",
                                                         "label||0|0|0|",
                                                         "percent|Corner|corner|true",
                                                         "percent|Border|border|true",
                                                         "slider|Bend|bend|-100|100|680|3",
                                                     }));
    // The interface queries the host makes.
    QObject* object = &g;
    // qobject_cast to an interface succeeds only if the class names it in Q_INTERFACES; inheriting
    // from it is not enough.
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    // Looks the interface up by its identifier string, so a changed identifier fails here even if
    // the casts above still work.
    EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.IUserInterfaceProperties"));
}

TEST(ImageGeneratorTest, TheMeshIsTheStandingCardWithEachPartsMaterial)
{
    ImageGenerator g;
    RecordingMeshBuilder builder;
    g.BuildMesh(&builder);
    // The default border is 0, so no "Border" part is built. The builder's Begin and End come from
    // BuildMesh, once each around the parts.
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Side", "AddMesh:Image", "AddMesh:Back", "End"}));
    for (const RecordingMeshBuilder::Part& part : builder.parts) {
        SCOPED_TRACE(part.name.toStdString());
        EXPECT_EQ(part.material, part.name);
        EXPECT_EQ(part.parameters, g.Materials().value(part.name).toMap());
    }
    // A second build gives the same mesh: nothing is kept between builds.
    RecordingMeshBuilder again;
    g.BuildMesh(&again);
    ASSERT_EQ(again.parts.size(), builder.parts.size());
    // The comparison is by bytes, so even 0 against -0 would count as a difference.
    for (size_t i = 0; i < again.parts.size(); ++i)
        EXPECT_EQ(0, std::memcmp(again.parts[i].vertices.data(), builder.parts[i].vertices.data(),
                                 again.parts[i].vertices.size() * sizeof(Vertex)));
}

TEST(ImageGeneratorTest, TheBendIsAPercentageOfAFullTurn)
{
    // 100 per cent closes the card into a cylinder of radius width / 2 pi, the front inside.
    ImageGenerator g;
    g.SetBend(100);
    g.SetBorder(0.2f); // a framed card bends as a whole
    RecordingMeshBuilder builder;
    g.BuildMesh(&builder);
    EXPECT_EQ(builder.PartNames(), QStringList({"Side", "Image", "Back", "Border", "Border"}));
    // With the default width of 25 this is about 3.979. The default thickness of 0.03 puts the two
    // faces 0.015 to either side, at about 3.964 and 3.994.
    const float R = 25 / (2 * 3.14159265f);
    // The fronts ("Image" and the first "Border") lie inside, the backs outside.
    const float radius[] = {0, R - 0.015f, R + 0.015f, R - 0.015f, R + 0.015f};
    // Starts at 1 because "Side" joins the inner to the outer face and has no single radius; the 0
    // in the table only fills its place.
    for (size_t i = 1; i < builder.parts.size(); ++i) {
        SCOPED_TRACE(i);
        // The cylinder's axis runs along z through (0, -R), so adding R to y gives the distance
        // from it. The tolerance of 0.001 is well below the 0.03 between front and back.
        for (const Vertex& v : builder.parts[i].vertices)
            ASSERT_NEAR(std::hypot(v.pos.x, v.pos.y + R), radius[i], 1e-3f);
    }
}

TEST(ImageGeneratorTest, ADamagedRecordStillBuildsAFiniteCard)
{
    const struct
    {
        const char* key;
        QVariant value;
    } cases[] = {{"width", 0.0f},           {"height", -4.0f},
                 {"width", QString("nan")}, {"corner", QString("inf")},
                 {"bend", QString("nan")},  {"thickness", QString("-inf")},
                 {"border", QString("nan")}};
    // One key is damaged at a time; the other five are missing from the record and load as their
    // defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + (" " + c.value.toString().toStdString()));
        ImageGenerator g;
        MemoryLoader loader;
        // Stored as text, so "nan" and "inf" reach Load as strings that Qt converts to real NaN
        // and infinity. Load does not limit them, which leaves it to BuildMesh to keep the
        // geometry finite.
        loader.values.insert(c.key, c.value.toString());
        g.Load(&loader);
        RecordingMeshBuilder builder;
        g.BuildMesh(&builder);
        // Stops before the loop, which would pass without checking anything if no part had been
        // built.
        ASSERT_GE(builder.parts.size(), 2u);
        for (const RecordingMeshBuilder::Part& part : builder.parts) {
            EXPECT_FALSE(part.vertices.empty()) << part.name.toStdString();
            EXPECT_TRUE(AllFinite(part.vertices)) << part.name.toStdString();
        }
    }
}

} // namespace
