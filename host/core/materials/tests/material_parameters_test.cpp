/*
 * Checks how a HostMaterial turns a map of named values into typed getters and back into text. A
 * typical case builds a material from a QVariantMap and a base folder, letting the constructor
 * convert, clamp or refuse what it is given, and then reads the getters or GetParameters. The
 * round trip joins both directions: values set through setters are written out, and a second
 * material built from that map must report the same map. Pictures come from Qt resources, where
 * front.png is 4x2 and back.png is 2x3, so an image's size tells which file was read.
 */
#include "test_materials.h"

#include <materials/material_parameters.h>
#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>

namespace {

// The leading ":/" makes this a Qt resource path, so "front.png" resolves to
// ":/materialtest/front.png" without a file on disk.
const QString kBase = QStringLiteral(":/materialtest");

// Compares with EXPECT_FLOAT_EQ, which allows a few units in the last place, because a channel
// such as 230 / 255 may be rounded differently on its way through the material. Failures are
// reported inside this helper, so a caller that loops needs a SCOPED_TRACE to show which case
// failed.
void ExpectColour(const ColorF& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

} // namespace

TEST(MaterialParameters, SideMaterialMapsOntoTheGetters)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    EXPECT_EQ(material.GetName(), "Front");
    EXPECT_FLOAT_EQ(material.GetBumpLevel(), 1.0f);
    ExpectColour(material.GetDiffuseTint(), 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(material.GetGlossiness(), 0.0f);
    EXPECT_FLOAT_EQ(material.GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(material.GetReflectionBlur(), 0.5f);
    EXPECT_FALSE(material.GetFresnelReflection());
    EXPECT_FLOAT_EQ(material.GetReflectionLevel(), 0.05f);
    EXPECT_TRUE(material.GetPhysicalReflection());
    EXPECT_EQ(material.GetReflectionSamples(), 1);
    ExpectColour(material.GetReflectionTint(), 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(material.GetRefractionBlur(), 0.0f);
    ExpectColour(material.GetRefractionTransmittance(), 1, 1, 1, 1);
    // The map holds a fog level and the getter gives a distance that runs the other way: 10000 -
    // 9999 x 0 = 10000.
    EXPECT_FLOAT_EQ(material.GetRefractionAttenuation(), 10000.0f); // fog level 0
    EXPECT_FLOAT_EQ(material.GetRefractionIndex(), 1.0f);
    EXPECT_EQ(material.GetRefractionSamples(), 1);
    // 230 is hex e6, so this is the grey written as #e6e6e6.
    ExpectColour(material.GetSpecularColor(), 230 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1);
    EXPECT_FLOAT_EQ(material.GetSpecularLevel(), 0.5f);
    EXPECT_FALSE(material.GetWrapUV());
    // Keys the side set does not name keep their defaults.
    EXPECT_EQ(material.GetCrop(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(material.GetTextureTransformation(), 0);
    EXPECT_FLOAT_EQ(material.GetRepeatU(), 1.0f);
    EXPECT_FLOAT_EQ(material.GetRepeatV(), 1.0f);
    EXPECT_FLOAT_EQ(material.GetOffsetU(), 0.0f);
    EXPECT_FLOAT_EQ(material.GetOffsetV(), 0.0f);
    EXPECT_TRUE(material.GetDiffuseLighting());
    EXPECT_FALSE(material.GetThinObject());

    EXPECT_EQ(material.GetDiffuseTexture(), ":/materialtest/front.png");
    // GetImage takes a reference for the caller, so each non-null result needs its own Release;
    // otherwise the image outlives the material.
    IImage* picture = material.GetImage(MATERIAL_SLOT_DIFFUSE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 4);
    EXPECT_EQ(picture->GetHeight(), 2);
    picture->Release();
    // A slot without a picture gives null, so this loop has no reference to release.
    for (eMaterialSlot slot : {MATERIAL_SLOT_REFLECTION, MATERIAL_SLOT_REFLECTION_MASK, MATERIAL_SLOT_BUMP,
                               MATERIAL_SLOT_REFLECTION_BLUR_MASK})
        EXPECT_EQ(material.GetImage(slot), nullptr);
}

// The plastic file lacks four keys; they take the side set's values.
TEST(MaterialParameters, MissingKeysTakeTheSideMaterialValues)
{
    HostMaterial plastic("Plastic", PlasticParameters(), kBase);
    // These first four getters belong to the missing keys and repeat the numbers of the side
    // material test.
    EXPECT_FLOAT_EQ(plastic.GetGlossiness(), 0.0f);
    ExpectColour(plastic.GetSpecularColor(), 230 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1);
    EXPECT_FLOAT_EQ(plastic.GetSpecularLevel(), 0.5f);
    EXPECT_FALSE(plastic.GetWrapUV());
    // From here on the values differ from the side set (opacity 0.9 against 1, index 1.48 against
    // 1), which proves that filling the gaps does not overwrite what the map does name.
    EXPECT_FLOAT_EQ(plastic.GetOpacity(), 0.9f);
    EXPECT_TRUE(plastic.GetFresnelReflection());
    EXPECT_FLOAT_EQ(plastic.GetReflectionLevel(), 0.12f);
    EXPECT_FLOAT_EQ(plastic.GetRefractionIndex(), 1.48f);
    EXPECT_FLOAT_EQ(plastic.GetBumpLevel(), 0.5f);
    EXPECT_EQ(plastic.GetImage(MATERIAL_SLOT_DIFFUSE), nullptr);
}

// A material made from nothing writes exactly the side set (with no pictures) for the keys
// of the files, in the files' own spelling.
TEST(MaterialParameters, EmptyMapGivesTheSideSetBack)
{
    // With no picture named, there is nothing to resolve and the base folder can stay empty.
    HostMaterial material("Empty", QVariantMap(), QString());
    QVariantMap written = material.GetParameters();
    QVariantMap side = SideMaterialParameters("");
    // Walks the side set and not the written map, because the material writes more keys than the
    // side set names; several of those extra keys are checked after the loop.
    for (auto it = side.constBegin(); it != side.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // A missing key would read as an empty string and so pass for an empty picture name; the
        // assertion rules that out before the texts are compared.
        ASSERT_TRUE(written.contains(it.key()));
        EXPECT_EQ(written.value(it.key()).toString(), it.value().toString());
    }
    // The order is x, y, width, height in fractions of the picture, so this is the whole picture.
    EXPECT_EQ(written.value("crop").toString(), "0,0,1,1");
    EXPECT_EQ(written.value("texture-transformation").toString(), "0");
    EXPECT_EQ(written.value("repeat-u").toString(), "1");
    EXPECT_EQ(written.value("offset-v").toString(), "0");
    EXPECT_EQ(written.value("diffuse-lighting").toString(), "true");
    EXPECT_EQ(written.value("thin-object").toString(), "false");
    EXPECT_EQ(written.value("reflection-blur-mask-name").toString(), "");
}

namespace {

// One row of the table: a map holding just this key and value goes into a new material, and check
// reads the getter that the key must reach. The value is a QVariant so that a row can pass a
// float, bool, QColor or QRectF as well as text.
struct KeyCase
{
    const char* name;
    const char* key;
    QVariant value;
    // Gives the table's generic lambdas one common type; their auto& becomes const HostMaterial&,
    // so they can call const getters only.
    std::function<void(const HostMaterial&)> check;
};

// Numbers outside their range are clamped and not refused: opacity 1.5 becomes 1, 12 samples
// become 8, a repeat of 0 becomes 0.001 and an offset of -5000 becomes -1000. Crops are cut to the
// unit square: "-0.5 0 1 1" spans x from -0.5 to 0.5, of which 0 to 0.5 remains. A negative width
// is turned round first: x 0.25 with width -0.5 covers -0.25 to 0.25, which leaves 0 to 0.25,
// while y from 0.25 to 1.25 is cut to a height of 0.75.
std::vector<KeyCase> KeyCases()
{
    // Eight hex digits carry alpha first, so #80ff0000 is red with alpha 128 / 255, while three
    // plain numbers leave alpha at 1. In the row with backslashes, "sub\..\back.png" must become
    // slashes and lose its "sub/.." step before it is joined to the base folder.
    return {
        {"opacity", "opacity", "0.25", [](auto& m) { EXPECT_FLOAT_EQ(m.GetOpacity(), 0.25f); }},
        {"opacity above 1", "opacity", "1.5", [](auto& m) { EXPECT_FLOAT_EQ(m.GetOpacity(), 1.0f); }},
        {"opacity as a float", "opacity", QVariant(0.3f),
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetOpacity(), 0.3f); }},
        {"tint #rrggbb", "diffuse-tint", "#804020",
         [](auto& m) { ExpectColour(m.GetDiffuseTint(), 128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 1); }},
        {"tint #aarrggbb", "diffuse-tint", "#80ff0000",
         [](auto& m) { ExpectColour(m.GetDiffuseTint(), 1, 0, 0, 128 / 255.0f); }},
        {"tint by name", "diffuse-tint", "blue",
         [](auto& m) { ExpectColour(m.GetDiffuseTint(), 0, 0, 1, 1); }},
        {"tint as numbers", "diffuse-tint", "0.1, 0.2, 0.3",
         [](auto& m) { ExpectColour(m.GetDiffuseTint(), 0.1f, 0.2f, 0.3f, 1); }},
        {"tint as QColor", "diffuse-tint", QColor(0, 255, 0),
         [](auto& m) { ExpectColour(m.GetDiffuseTint(), 0, 1, 0, 1); }},
        {"specular colour", "specular-color", "#000000",
         [](auto& m) { ExpectColour(m.GetSpecularColor(), 0, 0, 0, 1); }},
        {"reflection tint", "reflection-tint", "#ff0000",
         [](auto& m) { ExpectColour(m.GetReflectionTint(), 1, 0, 0, 1); }},
        {"fog colour is the transmittance", "refraction-fog-color", "#00ff00",
         [](auto& m) { ExpectColour(m.GetRefractionTransmittance(), 0, 1, 0, 1); }},
        {"fog level 1", "refraction-fog-level", "1",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetRefractionAttenuation(), 1.0f); }},
        // 10000 - 9999 x 0.5 = 5000.5
        {"fog level 0.5", "refraction-fog-level", "0.5",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetRefractionAttenuation(), 5000.5f); }},
        {"fresnel", "reflection-fresnel", "true", [](auto& m) { EXPECT_TRUE(m.GetFresnelReflection()); }},
        {"physical in capitals", "reflection-physical", "FALSE",
         [](auto& m) { EXPECT_FALSE(m.GetPhysicalReflection()); }},
        {"wrap as a bool", "wrap-uv", QVariant(true), [](auto& m) { EXPECT_TRUE(m.GetWrapUV()); }},
        {"thin object as 1", "thin-object", "1", [](auto& m) { EXPECT_TRUE(m.GetThinObject()); }},
        {"diffuse lighting off", "diffuse-lighting", "false",
         [](auto& m) { EXPECT_FALSE(m.GetDiffuseLighting()); }},
        {"reflection samples", "reflection-samples", "5",
         [](auto& m) { EXPECT_EQ(m.GetReflectionSamples(), 5); }},
        {"samples above 8", "reflection-samples", "12",
         [](auto& m) { EXPECT_EQ(m.GetReflectionSamples(), 8); }},
        {"samples below 1", "refraction-samples", "0",
         [](auto& m) { EXPECT_EQ(m.GetRefractionSamples(), 1); }},
        {"samples written 3.0", "refraction-samples", "3.0",
         [](auto& m) { EXPECT_EQ(m.GetRefractionSamples(), 3); }},
        {"index below 1", "refraction-index", "0.5",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetRefractionIndex(), 1.0f); }},
        {"index above 4", "refraction-index", "6",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetRefractionIndex(), 4.0f); }},
        {"reflection level", "reflection-level", " 0.7 ",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetReflectionLevel(), 0.7f); }},
        {"reflection blur", "reflection-blur", "0",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetReflectionBlur(), 0.0f); }},
        {"refraction blur", "refraction-blur", "0.3",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetRefractionBlur(), 0.3f); }},
        {"bump level", "bump-level", "0.25", [](auto& m) { EXPECT_FLOAT_EQ(m.GetBumpLevel(), 0.25f); }},
        {"glossiness", "glossiness", "40", [](auto& m) { EXPECT_FLOAT_EQ(m.GetGlossiness(), 40.0f); }},
        {"specular level", "specular-level", "0.8",
         [](auto& m) { EXPECT_FLOAT_EQ(m.GetSpecularLevel(), 0.8f); }},
        {"repeat u of 0", "repeat-u", "0", [](auto& m) { EXPECT_FLOAT_EQ(m.GetRepeatU(), 0.001f); }},
        {"repeat v", "repeat-v", "2.5", [](auto& m) { EXPECT_FLOAT_EQ(m.GetRepeatV(), 2.5f); }},
        {"offset u", "offset-u", "0.125", [](auto& m) { EXPECT_FLOAT_EQ(m.GetOffsetU(), 0.125f); }},
        {"offset v far out", "offset-v", "-5000", [](auto& m) { EXPECT_FLOAT_EQ(m.GetOffsetV(), -1000.0f); }},
        {"transformation", "texture-transformation", "3",
         [](auto& m) { EXPECT_EQ(m.GetTextureTransformation(), 3); }},
        {"crop", "crop", "0.25,0.5,0.5,0.25",
         [](auto& m) { EXPECT_EQ(m.GetCrop(), QRectF(0.25, 0.5, 0.5, 0.25)); }},
        {"crop with blanks and outside", "crop", "-0.5 0 1 1",
         [](auto& m) { EXPECT_EQ(m.GetCrop(), QRectF(0, 0, 0.5, 1)); }},
        {"crop as a rectangle", "crop", QRectF(0.25, 0.25, -0.5, 1),
         [](auto& m) { EXPECT_EQ(m.GetCrop(), QRectF(0, 0.25, 0.25, 0.75)); }},
        {"blur mask picture", "reflection-blur-mask-name", "back.png",
         [](auto& m) {
             // Name and image are checked separately, because a material keeps the name even when
             // the file cannot be read.
             EXPECT_EQ(m.GetReflectionBlurMask(), ":/materialtest/back.png");
             IImage* image = m.GetImage(MATERIAL_SLOT_REFLECTION_BLUR_MASK);
             // A failed ASSERT returns from this lambda only, so the remaining rows of the table
             // still run.
             ASSERT_NE(image, nullptr);
             // 3 is the height of back.png; front.png would give 2.
             EXPECT_EQ(image->GetHeight(), 3);
             image->Release();
         }},
        {"bump picture", "bump-texture-name", "back.png",
         [](auto& m) { EXPECT_EQ(m.GetBumpTexture(), ":/materialtest/back.png"); }},
        {"backslashes", "reflection-mask-name", "sub\\..\\back.png",
         [](auto& m) { EXPECT_EQ(m.GetReflectionMask(), ":/materialtest/back.png"); }},
        {"reflection picture by resource path", "reflection-texture-name", ":/materialtest/front.png",
         [](auto& m) { EXPECT_EQ(m.GetReflectionTexture(), ":/materialtest/front.png"); }},
    };
}

} // namespace

// Each row gets a fresh material, so no value can leak from one row into the next.
TEST(MaterialParameters, EachKeySetsItsGetter)
{
    for (const KeyCase& c : KeyCases()) {
        // The checks fail inside the lambdas of the table, so the trace is what ties a failure to
        // its row.
        SCOPED_TRACE(c.name);
        HostMaterial material("M", QVariantMap{{c.key, c.value}}, kBase);
        c.check(material);
    }
}

// Refusal is for values with no usable meaning, unlike numbers that are merely out of range. "inf"
// is refused and not clamped to the top index of 4, "1.5" is no sample count although "3.0" is,
// and the integer 2 is no bool although QVariant would convert it to true. The transformation is
// an index, so 6 and -1 are refused where a level would be clamped.
TEST(MaterialParameters, ValuesThatDoNotConvertAreRefused)
{
    const std::pair<const char*, QVariant> bad[] = {
        {"opacity", "abc"},
        {"opacity", "nan"},
        {"opacity", ""},
        {"refraction-index", "inf"},
        {"wrap-uv", "maybe"},
        {"wrap-uv", QVariant(2)},
        {"diffuse-tint", "#12"},
        {"diffuse-tint", "colour"},
        {"diffuse-tint", "0.1,0.2"},
        {"reflection-samples", "1.5"},
        {"crop", "1,2,3"},
        {"crop", "a,b,c,d"},
        {"texture-transformation", "6"},
        {"texture-transformation", "-1"},
        {"refraction-fog-level", "x"},
    };
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(std::string(key) + " = " + value.toString().toStdString());
        // The constructor itself throws, so no material with part of its values comes into being.
        EXPECT_THROW(HostMaterial("M", QVariantMap{{key, value}}, kBase), InvalidParameterException);
    }
}

// SetParameters is all or nothing: one bad value leaves every value and emits nothing.
TEST(MaterialParameters, RefusedMapChangesNothing)
{
    HostMaterial material("M", SideMaterialParameters("front.png"), kBase);
    QSignalSpy changed(&material, &IMaterial::changed);
    // Taking the whole map as the reference catches a change in any written key, not just in the
    // three that are passed below.
    QVariantMap before = material.GetParameters();
    // A QVariantMap is sorted by key, so a plain walk meets the picture and the opacity before the
    // bad "wrap-uv". Code that stored values as it went would have changed two of them by then;
    // the whole map has to be converted before the first value is stored.
    EXPECT_THROW(material.SetParameters(
                     {{"opacity", "0.5"}, {"diffuse-texture-name", "back.png"}, {"wrap-uv", "?"}}, kBase),
                 Exception);
    EXPECT_EQ(material.GetParameters(), before);
    EXPECT_FLOAT_EQ(material.GetOpacity(), 1.0f);
    EXPECT_EQ(changed.count(), 0);
}

// The constructor fills missing keys from the side set, but SetParameters on an existing material
// must leave them alone: the reflection level stays 0.05 and the picture stays in place.
TEST(MaterialParameters, OtherKeysKeepTheirValues)
{
    HostMaterial material("M", SideMaterialParameters("front.png"), kBase);
    // The empty base folder must not disturb the stored picture path, which was resolved when the
    // material was built.
    material.SetParameters({{"opacity", "0.5"}}, QString());
    EXPECT_FLOAT_EQ(material.GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(material.GetReflectionLevel(), 0.05f);
    EXPECT_EQ(material.GetDiffuseTexture(), ":/materialtest/front.png");
}

// Keys that have no getter are kept as text and written back unchanged, even one like "house-key",
// so passing a map through a material does not lose entries.
TEST(MaterialParameters, KeysWithoutGetterTravelWithTheMaterial)
{
    HostMaterial material(
        "M", {{"reflection-depth", "7"}, {"refraction-tint", "#123456"}, {"house-key", "x y"}}, kBase);
    QVariantMap written = material.GetParameters();
    EXPECT_EQ(written.value("reflection-depth").toString(), "7");
    EXPECT_EQ(written.value("refraction-tint").toString(), "#123456");
    EXPECT_EQ(written.value("house-key").toString(), "x y");
    EXPECT_EQ(written.value("refraction-depth").toString(), "4"); // default of the side set
}

// What GetParameters writes reads back into the same values, also for values that no 8-bit
// colour or short decimal can hold.
TEST(MaterialParameters, ParametersRoundTripExactly)
{
    HostMaterial source("S", SideMaterialParameters("front.png"), kBase);
    // 0.3 x 255 = 76.5 falls between two 8-bit steps, so writing this colour in hex would change
    // it.
    source.SetDiffuseTint(ColorF{0.3f, 0.1f, 0.7f, 1.0f});
    source.SetSpecularColor(ColorF{0.5f, 0.5f, 0.5f, 0.25f});
    // The key in the map is a fog level, here (10000 - 1234.5678) / 9999 or about 0.8766, and the
    // way there and back must return the same float.
    source.SetRefractionAttenuation(1234.5678f);
    source.SetOpacity(1.0f / 3.0f);
    source.SetCrop(QRectF(0.1, 0.2, 0.3, 0.4));
    // 5 is the highest index accepted, as 6 is refused.
    source.SetTextureTransformation(5);
    source.SetRepeatU(7.25f);
    source.SetReflectionSamples(6);
    source.SetThinObject(true);

    QVariantMap written = source.GetParameters();
    // With strings throughout, the map in memory equals one read back from a file, where the
    // variant types are gone.
    for (auto it = written.constBegin(); it != written.constEnd(); ++it)
        EXPECT_EQ(it.value().type(), QVariant::String) << it.key().toStdString();
    // The empty base folder works because GetParameters writes the picture with its full path.
    HostMaterial copy("C", written, QString());
    // Comparing the two maps also covers the keys that have no check of their own below.
    EXPECT_EQ(copy.GetParameters(), written);
    ExpectColour(copy.GetDiffuseTint(), 0.3f, 0.1f, 0.7f, 1.0f);
    ExpectColour(copy.GetSpecularColor(), 0.5f, 0.5f, 0.5f, 0.25f);
    // EXPECT_EQ and not EXPECT_FLOAT_EQ: the float must come back exactly, without tolerance.
    EXPECT_EQ(copy.GetRefractionAttenuation(), 1234.5678f);
    EXPECT_EQ(copy.GetOpacity(), 1.0f / 3.0f);
    EXPECT_EQ(copy.GetCrop(), QRectF(0.1, 0.2, 0.3, 0.4));
    EXPECT_EQ(copy.GetTextureTransformation(), 5);
    EXPECT_TRUE(copy.GetThinObject());
    EXPECT_EQ(copy.GetDiffuseTexture(), ":/materialtest/front.png");
}

TEST(MaterialParameters, TextForms)
{
    using namespace MaterialText;
    // The text is as short as it can be while still reading back to the same float: 0.05f is
    // nearer to 0.0500000007, yet "0.05" finds it again, whereas a third needs eight digits.
    EXPECT_EQ(FromFloat(0.05f), "0.05");
    EXPECT_EQ(FromFloat(0.5f), "0.5");
    EXPECT_EQ(FromFloat(10000.0f), "10000");
    EXPECT_EQ(FromFloat(1.0f / 3.0f), "0.33333334");
    // Channels that are whole 255ths are written in hex, with alpha put in front only when it is
    // below 1.
    EXPECT_EQ(FromColor(ColorF{1, 1, 1, 1}), "#ffffff");
    EXPECT_EQ(FromColor(ColorF{float(230 / 255.0), float(230 / 255.0), float(230 / 255.0), 1}), "#e6e6e6");
    EXPECT_EQ(FromColor(ColorF{1, 0, 0, float(128 / 255.0)}), "#80ff0000");
    // 0.3 is no whole 255th, so the colour is written as four numbers, here with alpha last and
    // present even at 1.
    EXPECT_EQ(FromColor(ColorF{0.3f, 0.1f, 0.7f, 1}), "0.3,0.1,0.7,1");
}

TEST(MaterialParameters, RelativePicturesResolveAgainstTheBaseFolder)
{
    QTemporaryDir dir;
    // QFile::copy does not create folders, so "pics" must exist before the copy.
    QDir(dir.path()).mkdir("pics");
    ASSERT_TRUE(QFile::copy(":/materialtest/back.png", dir.filePath("pics/back.png")));
    HostMaterial material("M", {{"diffuse-texture-name", "pics/back.png"}}, dir.path());
    // The getter reports the full path, not the relative name that was passed in.
    EXPECT_EQ(material.GetDiffuseTexture(), QDir(dir.path()).filePath("pics/back.png"));
    EXPECT_EQ(material.GetParameters().value("diffuse-texture-name").toString(),
              material.GetDiffuseTexture());
    IImage* image = material.GetImage(MATERIAL_SLOT_DIFFUSE);
    ASSERT_NE(image, nullptr);
    image->Release();

    // An absolute name ignores the base folder.
    HostMaterial absolute("A", {{"diffuse-texture-name", dir.filePath("pics/back.png")}}, "/elsewhere");
    // The base folder need not even exist when the name is absolute.
    EXPECT_EQ(absolute.GetDiffuseTexture(), dir.filePath("pics/back.png"));
}

// A picture that cannot be read keeps its name (it is saved and found again later) and leaves
// the slot without an image.
TEST(MaterialParameters, MissingPictureKeepsItsName)
{
    // A missing file is no bad value: the constructor does not throw, in contrast to text that
    // does not convert.
    HostMaterial material("M", {{"diffuse-texture-name", "gone.png"}}, kBase);
    EXPECT_EQ(material.GetDiffuseTexture(), ":/materialtest/gone.png");
    EXPECT_EQ(material.GetImage(MATERIAL_SLOT_DIFFUSE), nullptr);
    // The label shows the file name without its folder and marks it, so the user can see why the
    // slot is empty.
    EXPECT_EQ(material.property("diffuseTextureLabel").toString(), "gone.png (not found)");
}
