// The texture cache: sharing by picture and treatment, the life of a texture, sizes and the
// resampling of pictures that change size.
#include "gl_fixture.h"

#include "render_mesh.h"
#include "render_node.h"
#include "scene_renderer.h"
#include "textures.h"

#include <hostcore/mesh_node.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Materials.h>
#include <vorta/Settings.h>

#include <QDir>

using namespace vistagl;

namespace {

// Checks the texture cache from its arithmetic up to the pictures seen in views. The first two
// tests feed plain numbers to the size rounding and the row resampling. The cache tests request
// textures with GetTexture and follow them through reference counts, the cache's size and the
// lines it logs. Each texture obtained is released once by the test, and the entry goes with its
// last reference; pictures are released separately by whoever made them. The last test changes a
// material's picture while two views, each with its own context, show it.
TEST(TextureSizeTest, WithoutNonPowerOfTwoTexturesSidesGoToTheNearestPowerOfTwo)
{
    // The switch lies halfway between two powers, and the halfway point itself goes down: 768 is
    // midway between 512 and 1024 and gives 512, 769 gives 1024; likewise 3, midway between 2 and
    // 4, gives 2.
    const int cases[][2] = {{700, 512}, {800, 1024}, {3, 2}, {1, 1}, {2, 2}, {768, 512}, {769, 1024}};
    for (const auto& c : cases) {
        EXPECT_EQ(PowerOfTwoSize(c[0]), c[1]) << c[0];
    }
}

TEST(TextureResampleTest, RowsAreBilinearBetweenTheNeighbouringTexels)
{
    // Two texels in a row, 0 and 200 in every channel, stretched to three.
    const unsigned char source[8] = {0, 0, 0, 0, 200, 200, 200, 200};
    const ResampleGrid grid = MakeResampleGrid(2, 1, 3, 1);
    // Start 0.5/3 - 0.5/2 = -1/12, step (2 - 1) / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ(grid.startX, 0.5f / 3.0f - 0.25f);
    EXPECT_FLOAT_EQ(grid.stepX, 0.5f);
    unsigned char all[12];
    // Channel -1 writes all four channels of each texel, 3 x 4 = 12 bytes. A channel number, as in
    // the call below, writes that channel alone, one byte a texel.
    ResampleRow(source, 2, 1, grid, 3, grid.startY, -1, all);
    // x = -1/12 clamps to texel 0; 5/12 gives 200 * 5/12 = 83.3; 11/12 gives 183.3.
    const int expected[3] = {0, 83, 183};
    for (int x = 0; x < 3; ++x) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(all[4 * x + c], expected[x]) << x << "," << c;
        }
    }
    unsigned char red[3];
    ResampleRow(source, 2, 1, grid, 3, grid.startY, 2, red);
    EXPECT_EQ(red[1], 83);
}

class TextureCacheTest : public GlTest
{
protected:
    // The caller owns the picture returned and has to release it.
    IImage* Picture(int width, int height, QColor colour)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        return host->Context()->ImageManager()->CreateImage(image.size(), image.constBits(),
                                                            IMAGE_FORMAT_ALPHA, 72, 72);
    }
    // Counts log lines, not live textures: a texture already deleted still counts, because the
    // line of its creation stays in the log.
    int Count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : context->log.Infos()) {
            n += line.startsWith(prefix) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TextureCacheTest, TheSameTreatmentSharesOneTextureUntilTheLastUserGoes)
{
    TextureCache cache;
    IImage* picture = Picture(4, 4, Qt::red);
    RenderTexture* a = cache.GetTexture(picture, Colour, 0, QRectF(0, 0, 1, 1));
    RenderTexture* b = cache.GetTexture(picture, Colour, 0, QRectF(0, 0, 1, 1));
    // The same picture with another crop or another treatment is an entry of its own, so the four
    // requests with a picture make three textures.
    RenderTexture* cropped = cache.GetTexture(picture, Colour, 0, QRectF(0, 0, 0.5, 1));
    RenderTexture* mask = cache.GetTexture(picture, Mask, 0, QRectF(0, 0, 1, 1));
    EXPECT_EQ(cache.GetTexture(nullptr, Colour, 0, QRectF()), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->References(), 2);
    EXPECT_NE(a, cropped);
    EXPECT_NE(a, mask);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(Count(QStringLiteral("New texture object created: #")), 3);
    EXPECT_TRUE(context->log.Contains(QStringLiteral("Allocating RGBA8 texture(2) 4x4")));
    EXPECT_TRUE(glIsTexture(a->Name()));

    // Kept aside because the texture must not be used once its last reference is gone, while the
    // deletion is checked by name.
    const GLuint name = a->Name();
    a->Release();
    // a and b are one texture with two references, so the first release only lowers the count and
    // the entry stays.
    EXPECT_EQ(cache.Size(), 3u);
    b->Release();
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_TRUE(context->log.Contains(QStringLiteral("Texture object deleted: #%1").arg(name)));
    EXPECT_FALSE(glIsTexture(name));
    // A new request makes a new texture.
    RenderTexture* again = cache.GetTexture(picture, Colour, 0, QRectF(0, 0, 1, 1));
    EXPECT_EQ(Count(QStringLiteral("New texture object created: #")), 4);
    again->Release();
    cropped->Release();
    mask->Release();
    EXPECT_EQ(cache.Size(), 0u);
    picture->Release();
}

TEST_F(TextureCacheTest, APictureHeldByItsTextureCannotBeReplacedAtTheSameAddress)
{
    TextureCache cache;
    IImage* picture = Picture(2, 2, Qt::red);
    // Kept for comparison only; the test gives up its own reference below.
    const IImage* address = picture;
    RenderTexture* texture = cache.GetTexture(picture, Colour, 0, QRectF(0, 0, 1, 1));
    // The caller lets its picture go; the texture's key keeps it alive.
    picture->Release();
    IImage* other = Picture(2, 2, Qt::blue);
    // Had the red picture been freed, the new one could have been placed at its address, and the
    // cache would have taken blue for red and returned the old texture.
    EXPECT_NE(static_cast<const IImage*>(other), address);
    RenderTexture* second = cache.GetTexture(other, Colour, 0, QRectF(0, 0, 1, 1));
    EXPECT_NE(second, texture);
    second->Release();
    other->Release();
    texture->Release();
}

// Each side is limited on its own, without keeping the aspect: 2048 x 1100 becomes 1024 x 1024.
// With the setting absent the limit applies as if it were true.
TEST_F(TextureCacheTest, LargePicturesAreLimitedWhileTextureQualityIsReduced)
{
    IImage* large = Picture(2048, 1100, Qt::green);
    struct Case
    {
        QVariant setting;
        const char* line;
    } cases[] = {{QVariant(), "Allocating RGBA8 texture(1) 1024x1024"},
                 {true, "Allocating RGBA8 texture(1) 1024x1024"},
                 {false, "Allocating RGBA8 texture(2) 2048x1100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The first case leaves the setting untouched to test the default. It has to stay first,
        // as the value stored by a later case would remain in place.
        if (c.setting.isValid()) {
            host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ReduceTexturesQuality"),
                                                  c.setting);
        }
        // The first two cases expect the same line, so one left over from the first would let the
        // second pass without a texture being made.
        context->log.Clear();
        TextureCache cache;
        RenderTexture* texture = cache.GetTexture(large, Colour, 0, QRectF(0, 0, 1, 1));
        EXPECT_TRUE(context->log.Contains(QLatin1String(c.line)))
            << context->log.Infos().join('\n').toStdString();
        EXPECT_TRUE(context->log.Warnings().isEmpty());
        texture->Release();
    }
    large->Release();
}

TEST_F(TextureCacheTest, APictureChangedWhileAnotherViewIsCurrentShowsInItsOwnView)
{
    // Each document window has a view with a context of its own; a material's picture can
    // change while the other window's context is current.
    auto picture = [](const QString& name, QColor colour) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = QDir::temp().filePath(name);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // lambda that returns the path.
        EXPECT_TRUE(image.save(path));
        return path;
    };
    // Full ambient light on a white box, with no skylight, floor or grid, lets the picture's
    // colour reach the frame unchanged, so exact colour names can be compared.
    scene->SetAmbientLevel(1.0f);
    scene->SetShowSkylight(false);
    scene->SetShowFloor(false);
    scene->SetBackgroundColor({0, 0, 0, 1});
    host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), false);
    LookAt({0, 0, 1}, 10, 90, 0);
    QVariantMap extra;
    extra.insert(QStringLiteral("diffuse-texture-name"), picture(QStringLiteral("vistagl_red.png"), Qt::red));
    ::MeshNode* box =
        AddBox(QStringLiteral("Pictured"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#ffffff"), 1.0f, extra);
    MakeView();
    // Both views draw red first, so each already has its texture when the picture changes;
    // otherwise the test would cover only a first load.
    ASSERT_EQ(MeanColour(Render(32, 32), 16, 16).name(), QStringLiteral("#ff0000"));
    AdvancedGLWidget other;
    other.Attach(scene, &events, &context->log);
    ASSERT_EQ(MeanColour(other.RenderOffscreen(32, 32), 16, 16).name(), QStringLiteral("#ff0000"));

    // The other view was drawn last: its context is current when the picture changes.
    IMaterial* material = box->GetMeshes().front()->GetMaterial();
    material->SetDiffuseTexture(picture(QStringLiteral("vistagl_green.png"), Qt::green));
    // This view's red texture has to give way although the other context was current at the
    // change; a red frame here would mean the old texture was still in use.
    EXPECT_EQ(MeanColour(Render(32, 32), 16, 16).name(), QStringLiteral("#00ff00"));
    EXPECT_EQ(MeanColour(other.RenderOffscreen(32, 32), 16, 16).name(), QStringLiteral("#00ff00"));
    // Drawing the other view left its context current, so the fixture's view is made current again
    // before that widget goes out of scope.
    view->makeCurrent();
}

} // namespace
