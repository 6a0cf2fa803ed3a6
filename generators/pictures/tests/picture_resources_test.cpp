// The deliverable's resources: the four material files with their parameter sets and names, the
// default pictures at their sizes and the icons.
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The parameters the four materials share.
const QVariantMap kShared = {
    {"bump-level", "0.5"},
    {"bump-texture-name", ""},
    {"diffuse-tint", "#ffffff"},
    {"glossiness", "0.5"},
    {"opacity", "1"},
    {"reflection-depth", "4"},
    {"reflection-exit-color", "#000000"},
    {"reflection-fresnel", "false"},
    {"reflection-mask-name", ""},
    {"reflection-physical", "false"},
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
    {"specular-color", "#ffffff"},
    {"specular-level", "0.5"},
    {"wrap-uv", "false"},
};

// What sets one material file apart: its name and the five parameters that vary. The test takes
// those five out of the file's parameters and expects the remainder to equal kShared, so a
// parameter belongs either here or there, not in both.
struct MaterialCase
{
    const char* file;
    const char* name;
    const char* picture;
    const char* level;
    const char* blur;
    const char* samples;
    const char* environment;
};

TEST(PictureResources, TheFourMaterialsDifferOnlyInPictureAndReflection)
{
    const MaterialCase cases[] = {
        {"ImageImage", "Image", ":/images/ImageFront.png", "0.05", "0.5", "4", ":/textures/env1 med.hdr"},
        {"ImageBack", "Back", ":/images/ImageBack.png", "0.05", "0.5", "4", ":/textures/env1 med.hdr"},
        {"ImageSide", "Side", "", "0", "0", "1", ""},
        {"ImageBorder", "Border", "", "0", "0", "1", ""},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The file name and the material name differ: ImageSide.mtl holds the material called
        // Side.
        const QString path = QString(":/images/%1.mtl").arg(c.file);
        QString name;
        QVariantMap read;
        ReadMaterial(ReadAllFile(path), name, read);
        EXPECT_EQ(name, c.name);
        // The map is a modifiable copy because each take below both returns a value and removes
        // it.
        QVariantMap parameters = GetDefaultMaterial(path);
        EXPECT_EQ(parameters.take("diffuse-texture-name").toString(), c.picture);
        EXPECT_EQ(parameters.take("reflection-level").toString(), c.level);
        EXPECT_EQ(parameters.take("reflection-blur").toString(), c.blur);
        EXPECT_EQ(parameters.take("reflection-samples").toString(), c.samples);
        EXPECT_EQ(parameters.take("reflection-texture-name").toString(), c.environment);
        // With the five varying parameters gone, the 23 shared ones must be all that is left. A
        // parameter added to a material file fails here until it is listed in kShared or taken out
        // above.
        EXPECT_EQ(parameters, kShared);
    }
}

TEST(PictureResources, PicturesAndIcons)
{
    for (const char* picture : {"ImageFront", "ImageBack"}) {
        SCOPED_TRACE(picture);
        // An image that cannot be loaded is null and has size 0 x 0, so the size check also proves
        // that the resource exists and decodes.
        const QImage image(QString(":/images/%1.png").arg(picture));
        EXPECT_EQ(image.size(), QSize(1024, 569));
    }
    for (const char* icon : {"image", "images_stack", "images_stack_1", "images_fan"}) {
        SCOPED_TRACE(icon);
        // QPixmap, unlike QImage above, needs a running QGuiApplication, so this test depends on
        // the test program creating one.
        EXPECT_EQ(QPixmap(QString(":/images/%1.png").arg(icon)).size(), QSize(48, 48));
    }
}

} // namespace
