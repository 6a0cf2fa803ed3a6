// The material object of a mesh: its values and their ranges, the crop rectangle, the
// parameters map, and the deprecated fog aliases.
#include "panel_generator.h"
#include "script_fixture.h"

#include <vorta/Materials.h>
#include <vorta/Scene.h>

#include <QRectF>

namespace {

// A script and the text it must lead to: the value of its last expression, or the message of the
// error it raises.
struct Case
{
    const char* script;
    const char* expected;
};

// Each test starts with one panel under the root. The script variables m (the mesh) and f (its
// "Front" material) stay defined between scripts, so a test can set a value in one script and read
// it in another.
class MaterialScriptObject : public ScriptTest
{
protected:
    void SetUp() override
    {
        // Has to come before addMesh, which finds the generator by its class id.
        PanelGenerator::Register();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // undefined f.
        ASSERT_EQ(Value("var m = scene.root.addMesh('panel', '" +
                        QString::fromLatin1(PanelGenerator::staticClassName()) +
                        "'); var f = m.material('Front'); f.name"),
                  "Front");
    }

    // Reaches the same material from the C++ side. It relies on the panel being the root's first
    // child and on "Front" being the first of its materials; it returns null if that child isn't a
    // mesh.
    IMaterial* Front()
    {
        IMeshNode* mesh = qobject_cast<IMeshNode*>(Scene()->GetRoot()->GetChildren()[0]);
        return mesh ? mesh->GetMaterials()[0] : nullptr;
    }
};

TEST_F(MaterialScriptObject, ValuesAtTheEndsOfTheirRangesAreTaken)
{
    // Each script writes a value and reads it back through the property. Colour parts given as 0
    // to 255 come back as fractions: 128 / 255 is printed as 0.501961, and alpha, when left out,
    // as 1.
    const Case cases[] = {
        {"f.opacity = 0; f.opacity", "0"},
        {"f.opacity = 1; f.opacity", "1"},
        {"f.textureTransformation = 5; f.textureTransformation", "5"},
        {"f.reflectionSamples = 1; f.reflectionSamples", "1"},
        {"f.refractionSamples = 8; f.refractionSamples", "8"},
        {"f.refractionIndex = 4; f.refractionIndex", "4"},
        {"f.refractionAttenuation = 10000; f.refractionAttenuation", "10000"},
        {"f.repeatU = 1000; f.repeatU", "1000"},
        {"f.repeatV = 0.5; f.repeatV", "0.5"},
        {"f.offsetU = -1000; f.offsetU", "-1000"},
        {"f.offsetV = 0.25; f.offsetV", "0.25"},
        {"f.bumpLevel = 0.5; f.bumpLevel", "0.5"},
        {"f.reflectionLevel = 0.25; f.reflectionLevel", "0.25"},
        {"f.reflectionBlur = 1; f.reflectionBlur", "1"},
        {"f.refractionBlur = 0; f.refractionBlur", "0"},
        {"f.wrapUV = false; f.wrapUV", "false"},
        {"f.thinObject = true; f.thinObject", "true"},
        {"f.physicalReflection = true; f.physicalReflection", "true"},
        {"f.fresnelReflection = false; f.fresnelReflection", "false"},
        {"f.diffuseLighting = false; f.diffuseLighting", "false"},
        {"f.diffuseTint = color(255, 128, 0); String(f.diffuseTint)", "color(1, 0.501961, 0, 1)"},
        {"f.reflectionTint = color('#0000FF'); String(f.reflectionTint)", "color(0, 0, 1, 1)"},
        {"f.diffuseTexture = ''; f.diffuseTexture", ""},
        {"String(f)", "Material"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Value(c.script), c.expected);
    }
    // Read from the material itself, to show that the values got past the script object.
    EXPECT_FLOAT_EQ(Front()->GetOffsetU(), -1000.0f);
    EXPECT_EQ(Front()->GetRefractionSamples(), 8);
}

TEST_F(MaterialScriptObject, RefusedValuesLeaveTheMaterial)
{
    // Known starting values: the checks after the loop expect exactly these, although the loop
    // tries to overwrite each of them.
    ASSERT_EQ(
        Value("f.reflectionSamples = 4; f.textureTransformation = 2; f.repeatU = 3; f.opacity = 0.5; 'set'"),
        "set");
    // Numbers lie outside the range, some only just: 9 for [1:8], 1.01 for [0:1]. Other types
    // aren't converted, so 'yes' is no boolean. The error for refractionFogColor names
    // refractionTransmittance, the property it stands for.
    const Case cases[] = {
        {"f.name = 'Other'", "can't change material's name"},
        {"f.reflectionSamples = 0", "The 'reflectionSamples' property should be in range [1:8]"},
        {"f.reflectionSamples = 9", "The 'reflectionSamples' property should be in range [1:8]"},
        {"f.textureTransformation = 6", "The 'textureTransformation' property should be in range [0:5]"},
        {"f.repeatU = 0", "The 'repeatU' property should be in range [0.001:1000]"},
        {"f.opacity = 1.01", "The 'opacity' property should be in range [0:1]"},
        {"f.refractionIndex = 0.5", "The 'refractionIndex' property should be in range [1:4]"},
        {"f.refractionAttenuation = 10001",
         "The 'refractionAttenuation' property should be in range [0:10000]"},
        {"f.offsetV = 1001", "The 'offsetV' property should be in range [-1000:1000]"},
        {"f.wrapUV = 'yes'", "The 'wrapUV' property expected to be a boolean"},
        {"f.diffuseTint = 3", "diffuseTint: invalid parameter '3', color expected"},
        {"f.refractionFogColor = 3", "refractionTransmittance: invalid parameter '3', color expected"},
        {"f.diffuseTexture = 5", "The 'diffuseTexture' property expected to be a string"},
        {"f.parameters = 5", "Error setting parameters: a dictionary is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Error(c.script), c.expected);
    }
    EXPECT_EQ(Front()->GetName(), "Front");
    EXPECT_EQ(Front()->GetReflectionSamples(), 4);
    EXPECT_EQ(Front()->GetTextureTransformation(), 2);
    EXPECT_FLOAT_EQ(Front()->GetRepeatU(), 3.0f);
    EXPECT_FLOAT_EQ(Front()->GetOpacity(), 0.5f);
}

TEST_F(MaterialScriptObject, CropIsClampedToTheUnitSquare)
{
    // The rectangle is [x, y, width, height], and its edges are clamped, not its size. [-0.5, 0,
    // 1, 1] spans x from -0.5 to 0.5 and keeps 0 to 0.5. A negative width extends to the left:
    // 0.25 with -0.5 spans -0.25 to 0.25 and keeps 0 to 0.25. A rectangle wholly outside, such as
    // x from 2 to 3, shrinks to zero width at the edge 1.
    struct
    {
        const char* crop;
        QRectF stored;
    } cases[] = {
        {"[-0.5, 0, 1, 1]", QRectF(0, 0, 0.5, 1)}, {"[0.25, 0.25, -0.5, 1]", QRectF(0, 0.25, 0.25, 0.75)},
        {"[2, 0, 1, 1]", QRectF(1, 0, 0, 1)},      {"[0.1, 0.2, 0.3, 0.4]", QRectF(0.1, 0.2, 0.3, 0.4)},
        {"[0, -3, 1, 1]", QRectF(0, 0, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crop);
        EXPECT_EQ(Error(QStringLiteral("f.crop = %1").arg(c.crop)), "<no error>");
        const QRectF crop = Front()->GetCrop();
        // Compared with a tolerance, as numbers like 0.1 have no exact binary form.
        EXPECT_NEAR(crop.x(), c.stored.x(), 1e-6);
        EXPECT_NEAR(crop.y(), c.stored.y(), 1e-6);
        EXPECT_NEAR(crop.width(), c.stored.width(), 1e-6);
        EXPECT_NEAR(crop.height(), c.stored.height(), 1e-6);
    }
    // These numbers are exact in binary, so the joined text can be compared as it stands. They are
    // also the crop that the refused writes below must leave.
    EXPECT_EQ(Value("f.crop = [0.5, 0, 0.5, 1]; f.crop.join()"), "0.5,0,0.5,1");
    // Too few elements, strings in place of numbers, an object, too many elements, and no array at
    // all.
    for (const char* bad :
         {"[1, 2, 3]", "['0', '0', '1', '1']", "{x: 0, y: 0, w: 1, h: 1}", "[0, 0, 1, 1, 1]", "0.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Error(QStringLiteral("f.crop = %1").arg(bad)),
                  "crop: invalid parameter, array of 4 elements is expected");
    }
    EXPECT_EQ(Value("f.crop.join()"), "0.5,0,0.5,1");
}

TEST_F(MaterialScriptObject, FogAliasesMapOntoAttenuationAndTransmittanceAndSayTheyAreDeprecated)
{
    // Drops whatever was printed before, so that the lists below hold only the messages of this
    // test's scripts.
    output.Clear();
    // The scale is reversed: fog level 0 is the longest attenuation, 10000, and level 1 the
    // shortest, 1.
    EXPECT_EQ(Value("f.refractionFogLevel = 0; f.refractionAttenuation"), "10000");
    EXPECT_EQ(Value("f.refractionFogLevel = 1; f.refractionAttenuation"), "1");
    EXPECT_EQ(output.prints,
              (QStringList{"refractionFogLevel is deprecated, use refractionAttenuation instead",
                           "refractionFogLevel is deprecated, use refractionAttenuation instead"}));
    output.Clear();
    // Read back, the level is the one written.
    EXPECT_EQ(Value("f.refractionFogLevel = 0.5; Math.round(f.refractionFogLevel * 1000) / 1000"), "0.5");
    // One message for the write and one for the read, since both go through the deprecated name.
    EXPECT_EQ(output.prints.size(), 2);
    output.Clear();
    // Only the write uses the old name, so a single message is expected; reading
    // refractionTransmittance prints none.
    EXPECT_EQ(Value("f.refractionFogColor = color(0, 1, 0); String(f.refractionTransmittance)"),
              "color(0, 1, 0, 1)");
    EXPECT_EQ(output.prints,
              QStringList{"refractionFogColor is deprecated, use refractionTransmittance instead"});
    // The alias checks its own range, [0:1], and the error names the alias and not
    // refractionAttenuation.
    EXPECT_EQ(Error("f.refractionFogLevel = 2"),
              "The 'refractionFogLevel' property should be in range [0:1]");
}

TEST_F(MaterialScriptObject, ParametersAreReadAsVariantsAndWrittenAsAMap)
{
    // The map has only the one key, so a partial map is accepted.
    EXPECT_EQ(Value("f.parameters = {opacity: 0.25}; f.opacity"), "0.25");
    // The values read are variant objects, not plain numbers.
    EXPECT_EQ(Value("var p = f.parameters; (p.opacity === 0.25) + ' ' + (p.opacity == 0.25)"), "false true");
}

} // namespace
