// The deliverable's resources: the seven material files with their parameters and names, the
// default pictures at their sizes, the icons and the template.
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// The parameters the seven materials share.
const QVariantMap kShared = {
    {"bump-texture-name", ""},
    {"opacity", "1"},
    {"reflection-physical", "true"},
    {"reflection-depth", "4"},
    {"reflection-tint", "#ffffff"},
    {"reflection-exit-color", "#000000"},
    {"reflection-mask-name", ""},
    {"reflection-texture-name", ""},
    {"refraction-tint", "#ffffff"},
    {"refraction-exit-color", "#000000"},
    {"refraction-exit-color-enabled", "false"},
    {"refraction-fog-level", "0"},
    {"refraction-fog-color", "#ffffff"},
    {"refraction-blur", "0"},
    {"refraction-samples", "1"},
    {"refraction-depth", "4"},
};

// One material file and what it should hold. Only the keys that differ from kShared are listed,
// and the loop in the test joins the two sets before comparing.
struct MaterialCase
{
    const char* file;
    const char* name;
    QVariantMap own; // the parameters beyond the shared ones, "-" in the table left out
};

TEST(BinderResources, TheSevenMaterials)
{
    // The three cover materials of the punched binders differ only in their picture, so their
    // common values are kept once and the picture is added by with().
    const QVariantMap cover = {
        {"diffuse-tint", "#ffffff"}, {"bump-level", "0"},           {"glossiness", "0"},
        {"reflection-level", "0"},   {"reflection-blur", "0.1"},    {"reflection-fresnel", "true"},
        {"reflection-samples", "1"}, {"refraction-index", "1.045"}, {"wrap-uv", "false"}};
    // The map is taken by value, so adding the picture changes a copy and cover or angleD can
    // serve again for the next row.
    auto with = [](QVariantMap map, const char* picture) {
        map.insert("diffuse-texture-name", picture);
        return map;
    };
    // The rows don't all carry the same keys: Leaves has no wrap-uv, and Metal and Comb have
    // neither glossiness nor the specular pair. Because whole maps are compared, a key left out
    // here must also be absent from the material that is read.
    const MaterialCase cases[] = {
        {"material_binder_front", "Front", with(cover, ":/binders/binder_front.png")},
        {"material_binder_back", "Back", with(cover, ":/binders/binder_back.png")},
        {"material_binder_inside", "Inside", with(cover, ":/binders/binder_inside.png")},
        {"material_page",
         "Page",
         {{"diffuse-texture-name", ":/binders/page.png"},
          {"diffuse-tint", "#ffffff"},
          {"bump-level", "1"},
          {"glossiness", "0"},
          {"reflection-level", "0"},
          {"reflection-blur", "1"},
          {"reflection-fresnel", "false"},
          {"reflection-samples", "1"},
          {"refraction-index", "1"},
          {"specular-color", "#e6e6e6"},
          {"specular-level", "0"},
          {"wrap-uv", "false"}}},
        {"material_leaves",
         "Leaves",
         {{"diffuse-texture-name", ""},
          {"diffuse-tint", "#f0f0f0"},
          {"bump-level", "1"},
          {"glossiness", "0"},
          {"reflection-level", "0"},
          {"reflection-blur", "0.5"},
          {"reflection-fresnel", "false"},
          {"reflection-samples", "1"},
          {"refraction-index", "1"},
          {"specular-color", "#e6e6e6"},
          {"specular-level", "0"}}},
        {"material_metal",
         "Metal",
         {{"diffuse-texture-name", ""},
          {"diffuse-tint", "#FFFFFF"},
          {"bump-level", "0.5"},
          {"reflection-level", "0.7"},
          {"reflection-blur", "0"},
          {"reflection-fresnel", "false"},
          {"reflection-samples", "2"},
          {"refraction-index", "1"}}},
        {"material_comb",
         "Comb",
         {{"diffuse-texture-name", ""},
          {"diffuse-tint", "#000000"},
          {"bump-level", "0"},
          {"reflection-level", "0"},
          {"reflection-blur", "0"},
          {"reflection-fresnel", "true"},
          {"reflection-samples", "2"},
          {"refraction-index", "1.3"}}},
    };
    // The Angle-D binder's two, alike but for name and picture.
    const QVariantMap angleD = {
        {"bump-level", "1"},          {"diffuse-tint", "#ffffff"}, {"glossiness", "0"},
        {"reflection-level", "0.05"}, {"reflection-blur", "0.5"},  {"reflection-fresnel", "false"},
        {"reflection-samples", "1"},  {"refraction-index", "1"},   {"specular-color", "#e6e6e6"},
        {"specular-level", "0.5"},    {"wrap-uv", "false"}};
    const MaterialCase angleDCases[] = {
        {"material_angle_d_binder_cover", "Angle-D Binder Cover",
         with(angleD, ":/binders/angle_d_binder.png")},
        {"material_angle_d_binder_inside", "Angle-D Binder Inside",
         with(angleD, ":/binders/angle_d_binder_inside.png")},
    };
    // Both tables go into one list so that a single loop applies the same checks to the Angle-D
    // materials.
    std::vector<MaterialCase> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(angleDCases), std::end(angleDCases));
    for (const MaterialCase& c : all) {
        SCOPED_TRACE(c.file);
        const QString path = QString(":/binders/%1.mtl").arg(c.file);
        QString name;
        QVariantMap read;
        // This call is used for the material's name. The parameters are compared further down,
        // through GetDefaultMaterial.
        ReadMaterial(ReadAllFile(path), name, read);
        EXPECT_EQ(name, c.name);
        QVariantMap expected = kShared;
        // insert() replaces an existing key, so an own value would win over a shared one. For
        // Front the 16 shared keys and 10 own ones, picture included, make 26 expected entries.
        for (auto it = c.own.begin(); it != c.own.end(); ++it)
            expected.insert(it.key(), it.value());
        // Comparing whole maps makes a surplus or missing key fail as well as a wrong value. A
        // parameter added to a file therefore needs an entry in kShared or in the rows that use
        // it.
        EXPECT_EQ(GetDefaultMaterial(path), expected);
    }
}

TEST(BinderResources, PicturesIconsAndTemplate)
{
    // The sizes are exact, not rounded to a common shape: the front cover is one pixel taller than
    // the back and the inside.
    const struct
    {
        const char* file;
        QSize size;
    } pictures[] = {{"binder_front", {512, 711}},    {"binder_back", {512, 710}},
                    {"binder_inside", {512, 710}},   {"page", {512, 682}},
                    {"angle_d_binder", {1024, 649}}, {"angle_d_binder_inside", {1024, 649}}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        // An image that is missing or can't be decoded is null and reports 0 by 0, so the size
        // check covers loading too.
        EXPECT_EQ(QImage(QString(":/binders/%1.png").arg(p.file)).size(), p.size);
    }
    // QPixmap, unlike the QImage used above, needs a GUI application object to exist while this
    // test runs.
    for (const char* icon : {"icon-binder-comb", "icon-binder-wire", "icon-binder-coil", "icon-andled"}) {
        SCOPED_TRACE(icon);
        EXPECT_EQ(QPixmap(QString(":/binders/%1.png").arg(icon)).size(), QSize(48, 48));
    }
    // The file ending is fbx but the content is searched as glTF text, whose JSON must have a
    // top-level "asset" entry.
    const QByteArray model = ReadAllFile(":/binders/binders.fbx");
    EXPECT_TRUE(model.contains("\"asset\"")) << "a glTF document";
    // Each name is searched with its quotation marks, so only a whole JSON string matches and a
    // longer name that merely contains it doesn't count.
    for (const char* part : {"CoverMain", "InsideMain", "LeavesMain", "PaperMain", "CombHole",
                             "WireLeavesHole", "CoilBinderMid_High"})
        EXPECT_TRUE(model.contains(QByteArray("\"") + part + "\"")) << part;
    const QByteArray angleD = ReadAllFile(":/binders/angle-d.fbx");
    for (const char* part : {"FixerBase", "Cover", "Inside", "Page", "Leaves", "Metal"})
        EXPECT_TRUE(angleD.contains(QByteArray("\"") + part + "\"")) << part;
    // These two checks only show that the keys for animations and skins occur in the text; they
    // say nothing about what stands under them.
    EXPECT_TRUE(angleD.contains("\"animations\""));
    EXPECT_TRUE(angleD.contains("\"skins\""));
}

} // namespace
