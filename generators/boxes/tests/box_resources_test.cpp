// The deliverable's resources: material files with their parameter sets and names, pictures at
// the sizes fitting relies on, icons and templates.
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The parameters every side material shares; each names its own picture.
const QVariantMap kSideSet = {
    {"bump-level", "1"},
    {"bump-texture-name", ""},
    {"diffuse-tint", "#ffffff"},
    {"glossiness", "0"},
    {"opacity", "1"},
    {"reflection-blur", "0.5"},
    {"reflection-depth", "4"},
    {"reflection-exit-color", "#000000"},
    {"reflection-fresnel", "false"},
    {"reflection-level", "0.05"},
    {"reflection-mask-name", ""},
    {"reflection-physical", "true"},
    {"reflection-samples", "1"},
    {"reflection-texture-name", ""},
    {"reflection-tint", "#ffffff"},
    {"refraction-blur", "0"},
    {"refraction-depth", "4"},
    {"refraction-exit-color", "#000000"},
    {"refraction-exit-color-enabled", "false"},
    {"refraction-fog-color", "#ffffff"},
    {"refraction-fog-level", "0"},
    {"refraction-index", "1"},
    {"refraction-samples", "1"},
    {"refraction-tint", "#ffffff"},
    {"specular-color", "#e6e6e6"},
    {"specular-level", "0.5"},
    {"wrap-uv", "false"},
};

// Returns the name stored inside the material file, which need not match the file's own name; the
// parameters read along with it are dropped.
QString MaterialName(const QString& path)
{
    QString name;
    QVariantMap parameters;
    ReadMaterial(ReadAllFile(path), name, parameters);
    return name;
}

// One side material: the resource file without its .mtl ending, the name stored in it, and the
// picture it refers to with that picture's size in pixels.
struct PicturedMaterial
{
    const char* file;
    const char* name;
    const char* picture;
    QSize size;
};

TEST(BoxResources, SideMaterialsShareOneSetAndNameTheirPictures)
{
    // Sizes agree where sides meet: the left picture is 205 wide and the top one 205 high. On the
    // tagged box the two front pictures stack to the height of the back, 386 + 665 = 1051, and the
    // left and right ones are 665 high like the lower front. The insert has a material file of its
    // own but carries the name and picture of the back.
    const PicturedMaterial cases[] = {
        {"material_front", "Front", "front.png", {1024, 1186}},
        {"material_back", "Back", "back.png", {1024, 1186}},
        {"material_left", "Left", "left.png", {205, 1186}},
        {"material_right", "Right", "right.png", {205, 1186}},
        {"material_top", "Top", "top.png", {1024, 205}},
        {"material_bottom", "Bottom", "bottom.png", {1024, 205}},
        {"material_insert", "Back", "back.png", {1024, 1186}},
        {"material_tagged_front_top", "Tagged Front Top", "tagged-front-top.png", {1024, 386}},
        {"material_tagged_front_bottom", "Tagged Front Bottom", "tagged-front-bottom.png", {1024, 665}},
        {"material_tagged_back", "Tagged Back", "tagged-back.png", {1024, 1051}},
        {"material_tagged_left", "Tagged Left", "tagged-left.png", {410, 665}},
        {"material_tagged_right", "Tagged Right", "tagged-right.png", {410, 665}},
        {"material_tagged_top", "Tagged Top", "tagged-top.png", {1024, 410}},
        {"material_tagged_bottom", "Tagged Bottom", "tagged-bottom.png", {1024, 410}},
    };
    for (const PicturedMaterial& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QString(":/boxes/%1.mtl").arg(c.file);
        EXPECT_EQ(MaterialName(path), c.name);
        // Kept non-const because take() below removes the picture entry, the one parameter that
        // differs between sides. What remains can then be compared with the shared set as a whole.
        QVariantMap parameters = GetDefaultMaterial(path);
        const QString picture = QString(":/boxes/") + c.picture;
        EXPECT_EQ(parameters.take("diffuse-texture-name").toString(), picture);
        // Comparing whole maps fails on a missing key, an extra key or a changed value, so a
        // parameter added to one side material has to be added to the others and to kSideSet.
        EXPECT_EQ(parameters, kSideSet);
        // Fitting takes these sizes as lengths.
        EXPECT_EQ(QImage(picture).size(), c.size);
    }
}

// The inside material is the shared set with a grey tint and no picture, while the plastic one has
// a set of its own and is checked key by key.
TEST(BoxResources, InsideAndPlasticMaterials)
{
    EXPECT_EQ(MaterialName(":/boxes/material_inside.mtl"), "Inside");
    QVariantMap inside = GetDefaultMaterial(":/boxes/material_inside.mtl");
    EXPECT_EQ(inside.take("diffuse-texture-name").toString(), "");
    EXPECT_EQ(inside.take("diffuse-tint").toString(), "#808080");
    // The tint was taken out of the inside map above, so it has to leave this copy too, or the
    // maps would differ by that key.
    QVariantMap sideWithoutTint = kSideSet;
    sideWithoutTint.remove("diffuse-tint");
    EXPECT_EQ(inside, sideWithoutTint);

    EXPECT_EQ(MaterialName(":/boxes/material_plastic.mtl"), "Plastic");
    const QVariantMap plastic = GetDefaultMaterial(":/boxes/material_plastic.mtl");
    // Values are compared as text, so the spelling counts: this file holds #FFFFFF in capitals
    // where the side materials hold #ffffff.
    const QVariantMap expected = {{"diffuse-tint", "#FFFFFF"},    {"opacity", "0.9"},
                                  {"reflection-fresnel", "true"}, {"reflection-level", "0.12"},
                                  {"refraction-index", "1.48"},   {"bump-level", "0.5"},
                                  {"diffuse-texture-name", ""}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(plastic.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // Tested with contains(), since value() on a missing key gives an invalid variant whose text
    // is empty and could not be told from a key stored with no text.
    for (const char* absent : {"glossiness", "specular-color", "specular-level", "wrap-uv"})
        EXPECT_FALSE(plastic.contains(absent)) << absent;
}

TEST(BoxResources, IconsAndTemplates)
{
    for (const char* icon : {"icon-box", "icon-box-sliding", "icon-box-tagged", "icon-box-rounded"}) {
        SCOPED_TRACE(icon);
        // A picture that is missing or can't be decoded gives a null pixmap of size 0 by 0, so
        // this also proves that the icon loads.
        EXPECT_EQ(QPixmap(QString(":/boxes/%1.png").arg(icon)).size(), QSize(48, 48));
    }
    for (const char* model : {"sliding-round", "sliding-square", "tagged-box"}) {
        SCOPED_TRACE(model);
        // The templates carry the .fbx ending but hold glTF JSON, where the top-level "asset"
        // object is mandatory. The search is made on raw bytes, without parsing the document.
        const QByteArray bytes = ReadAllFile(QString(":/boxes/%1.fbx").arg(model));
        EXPECT_TRUE(bytes.contains("\"asset\"")) << "a glTF document";
    }
}

} // namespace
