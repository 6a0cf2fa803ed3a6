// Files that libvorta carries for every plug-in, found by their resource paths.
#include <vorta/Functions.h>

#include <vorta/Materials.h>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// Both icons get the same checks, so another icon of the same size and style needs only its path
// in the list.
TEST(HostResources, ResultPanelIconsAreThere)
{
    for (const char* path : {":/render-ui-close.png", ":/render-ui-share.png"}) {
        // Says which icon failed, as the loop body is shared.
        SCOPED_TRACE(path);
        // Read as plug-ins read their resources.
        const QImage icon = QImage::fromData(ReadAllFile(QString::fromLatin1(path)), "PNG");
        // Has to stop the test here: the pixel reads below need a valid image.
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(24, 24));
        // Drawn on a transparent ground: the corner is clear, the middle is not.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        // Each comparison adds 0 or 1, so this counts the pixels that are more than half opaque.
        // Over 10 of the 576 is enough to rule out a blank picture without tying the test to the
        // exact drawing.
        int opaque = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 10);
    }
}

// Unlike the icons, this picture is checked at chosen pixels, so a redrawn arrow must keep its
// shaft on the middle row and its centre column clear near the edges.
TEST(HostResources, TheTransitionArrowIsThere)
{
    const QImage arrow = QImage::fromData(ReadAllFile(QStringLiteral(":/arrow.png")), "PNG");
    ASSERT_FALSE(arrow.isNull());
    // With 48 by 24 pixels, the point (24, 12) used below is the centre.
    EXPECT_EQ(arrow.size(), QSize(48, 24));
    // A shaft along the middle row, clear above and below its head.
    EXPECT_GT(qAlpha(arrow.pixel(24, 12)), 200);
    // Rows 2 and 21 lie near the top and bottom edges in the same centre column, where only the
    // shaft may show.
    EXPECT_EQ(qAlpha(arrow.pixel(24, 2)), 0);
    EXPECT_EQ(qAlpha(arrow.pixel(24, 21)), 0);
}

// Loads the material the way a plug-in would, through GetDefaultMaterial, and then follows its
// picture name to the file.
TEST(HostResources, TheCeramicMaterialHasTheKeysOfTheShippedMaterialFiles)
{
    const QVariantMap ceramic = GetDefaultMaterial(QStringLiteral(":/materials/material_ceramic_white.mtl"));
    // QVariantMap returns its keys sorted, so this list must be in alphabetical order too.
    // Comparing whole lists finds an extra key as well as a missing one; a new key goes in at its
    // sorted place.
    const QStringList keys{"bump-level",
                           "bump-texture-name",
                           "diffuse-texture-name",
                           "diffuse-tint",
                           "glossiness",
                           "opacity",
                           "reflection-blur",
                           "reflection-depth",
                           "reflection-exit-color",
                           "reflection-fresnel",
                           "reflection-level",
                           "reflection-mask-name",
                           "reflection-physical",
                           "reflection-samples",
                           "reflection-texture-name",
                           "reflection-tint",
                           "refraction-blur",
                           "refraction-depth",
                           "refraction-exit-color",
                           "refraction-exit-color-enabled",
                           "refraction-fog-color",
                           "refraction-fog-level",
                           "refraction-index",
                           "refraction-samples",
                           "refraction-tint",
                           "specular-color",
                           "specular-level"};
    EXPECT_EQ(ceramic.keys(), keys);
    // Values are kept as the text in the file, hence "1" and not a number.
    EXPECT_EQ(ceramic.value("opacity").toString(), QStringLiteral("1"));
    // Its reflection is the host's own environment picture, which is there too.
    const QString environment = ceramic.value("reflection-texture-name").toString();
    // The name is already a full resource path, so loading must not put the material's own folder
    // in front of it.
    EXPECT_EQ(environment, QStringLiteral(":/textures/env1 high.hdr"));
    EXPECT_FALSE(ReadAllFile(environment).isEmpty());
}

// Flat means that the pixels are stored without run-length packing, so the file size follows from
// the width and height alone.
TEST(HostResources, TheEnvironmentPicturesAreFlatRadianceFiles)
{
    struct Case
    {
        const char* path;
        int width;
        int height;
    } cases[] = {{":/textures/env1 med.hdr", 64, 32}, {":/textures/env1 high.hdr", 128, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QByteArray bytes = ReadAllFile(QString::fromLatin1(c.path));
        // The size line gives the height first: for the 64 by 32 picture it reads "-Y 32 +X 64".
        // The empty line before it ends the header's text fields.
        const QByteArray header = QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y ") +
                                  QByteArray::number(c.height) + " +X " + QByteArray::number(c.width) + "\n";
        // The size check below counts from the end of this header, so it means nothing unless the
        // header matches byte for byte.
        ASSERT_TRUE(bytes.startsWith(header));
        // Four bytes a pixel, nothing else.
        EXPECT_EQ(bytes.size(), header.size() + c.width * c.height * 4);
    }
}
