/*
 * Checks how a host material is turned into the values that shading asks for: texture coordinates,
 * diffuse colour, reflection, absorption and the normal map. Each test fills in a FakeMaterial,
 * wraps it in a ShadingMaterial and compares the answers with values worked out by hand. Where
 * pictures are involved, a shared counter follows their references, and it must be back at its
 * starting level once the holders are gone.
 */
#include "fake_pictures.h"
#include "image_wrapper.h"
#include "shading_material.h"

#include <gtest/gtest.h>

#include <cmath>

using rayfleet::ShadingMaterial;

namespace {

TEST(ShadingMaterialTest, TextureCoordinatesRepeatThenWrapOrClamp)
{
    struct Case
    {
        bool wrap;
        float repeat, offset, in, out;
    } cases[] = {
        {true, 2.0f, 0.0f, 0.75f, 0.5f},                                      // 1.5 folds to 0.5
        {false, 2.0f, 0.0f, 0.75f, 1.0f},                                     // 1.5 clamps to 1
        {true, 2.0f, 0.0f, 0.5f, 1.0f},                                       // exactly 1 stays
        {true, 1.0f, 0.25f, 0.75f, 1.0f},  {true, 1.0f, -0.5f, 0.25f, 0.75f}, // -0.25 folds to 0.75
        {false, 1.0f, -0.5f, 0.25f, 0.0f},
    };
    // The coordinate is in * repeat + offset, and only then wrapped or clamped. For example 0.75 *
    // 1 + 0.25 gives exactly 1, which wrapping leaves at 1 instead of folding it to 0, so the far
    // edge of a picture does not jump to its near edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        FakeMaterial m;
        m.wrapUV = c.wrap;
        m.repeatU = m.repeatV = c.repeat;
        m.offsetU = m.offsetV = c.offset;
        ShadingMaterial s(&m);
        const TVec2<float> p = s.TransformUV({c.in, c.in});
        EXPECT_NEAR(p.x, c.out, 1e-6f);
        EXPECT_NEAR(p.y, c.out, 1e-6f);
    }
}

TEST(ShadingMaterialTest, DiffuseColourIsTheTintWithOpacityTimesThePicture)
{
    // Declared outside the block because the pictures write to it until they are destroyed. The
    // block ends the life of the materials before the count is compared with zero.
    std::atomic<int> refs{0};
    {
        FakeMaterial m;
        m.diffuseTint = {0.5f, 1.0f, 1.0f, 0.2f};
        m.opacity = 0.8f;
        ShadingMaterial plain(&m);
        const rayfleet::Color4 c = plain.DiffuseColor({0.3f, 0.3f});
        EXPECT_FLOAT_EQ(c.r, 0.5f);
        // The tint's own alpha of 0.2 is ignored; the opacity of 0.8 takes its place.
        EXPECT_FLOAT_EQ(c.a, 0.8f);
        EXPECT_TRUE(plain.Transparent());

        m.opacity = 1.0f;
        m.SetImage(MATERIAL_SLOT_DIFFUSE, SolidImage(2, 2, 255, 0, 255, 255, &refs));
        ShadingMaterial pictured(&m);
        const rayfleet::Color4 p = pictured.DiffuseColor({0.3f, 0.3f});
        EXPECT_NEAR(p.r, 0.5f, 1e-5f);
        EXPECT_NEAR(p.g, 0.0f, 1e-5f);
        EXPECT_NEAR(p.b, 1.0f, 1e-5f);
        EXPECT_FALSE(pictured.Transparent());
        // A picture with alpha makes the material transparent even at full opacity.
        m.SetImage(MATERIAL_SLOT_DIFFUSE, SolidImage(2, 2, 255, 255, 255, 128, &refs));
        // The average picture alpha is 128 / 255, but opacity is still 1 here, so the answer can
        // come from the picture alone.
        ShadingMaterial cutout(&m);
        EXPECT_TRUE(cutout.Transparent());
    }
    EXPECT_EQ(refs.load(), 0);
}

TEST(ShadingMaterialTest, ReflectionAmountFixedLevelOrFresnel)
{
    struct Case
    {
        bool fresnel;
        float level, nt, ni, cosine, expected;
    } cases[] = {
        {false, 0.0f, 1.5f, 1.0f, 1.0f, 0.0f},
        {false, 0.3f, 1.5f, 1.0f, 0.2f, 0.3f},
        {true, 0.0f, 1.5f, 1.0f, 1.0f, 0.04f}, // normal incidence into glass; the level is not used
        {true, 0.7f, 1.5f, 1.0f, 1.0f, 0.04f},
        {true, 0.0f, 1.0f, 1.5f, 0.5f, 1.0f}, // leaving glass beyond the critical angle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        FakeMaterial m;
        m.fresnel = c.fresnel;
        m.reflectionLevel = c.level;
        m.refractionIndex = c.nt;
        ShadingMaterial s(&m);
        const TVec3<float> n{0.0f, 0.0f, 1.0f};
        // A unit vector going down onto the surface, whose angle to the normal has the cosine
        // given by the case. Into glass at cosine 1 the result is (0.5 / 2.5)^2 = 0.04. Leaving
        // glass at cosine 0.5 the sine is 0.866, and 0.866 * 1.5 = 1.3 exceeds 1, so everything is
        // reflected.
        const TVec3<float> d{std::sqrt(1.0f - c.cosine * c.cosine), 0.0f, -c.cosine};
        EXPECT_NEAR(s.ReflectionAmount({0.5f, 0.5f}, n, d, c.ni), c.expected, 1e-5f);
    }
}

TEST(ShadingMaterialTest, MasksScaleReflectionAndBlurByTheirLuminance)
{
    std::atomic<int> refs{0};
    {
        FakeMaterial m;
        m.reflectionLevel = 0.5f;
        m.reflectionBlur = 0.8f;
        m.SetImage(MATERIAL_SLOT_REFLECTION_MASK, SolidImage(2, 2, 255, 0, 0, 255, &refs));
        m.SetImage(MATERIAL_SLOT_REFLECTION_BLUR_MASK, SolidImage(2, 2, 0, 255, 0, 255, &refs));
        ShadingMaterial s(&m);
        // A pure red mask weighs 0.2989 and a pure green one 0.587, giving about 0.149 and 0.470.
        EXPECT_NEAR(s.ReflectionAmount({0.5f, 0.5f}, {0, 0, 1}, {0, 0, -1}, 1.0f), 0.5f * 0.2989f, 1e-5f);
        EXPECT_NEAR(s.ReflectionBlurAt({0.5f, 0.5f}), 0.8f * 0.587f, 1e-5f);
    }
    EXPECT_EQ(refs.load(), 0);
}

TEST(ShadingMaterialTest, AbsorptionModeFromAttenuationAndTransmittance)
{
    struct Case
    {
        ColorF transmittance;
        float attenuation;
        // 0 means no attenuation distance, 2 a distance with a white transmittance, and 1 a
        // coloured body, the one mode for which the coefficients are checked.
        int mode;
        // The coefficient is the logarithm of the transmittance divided by the distance, hence
        // negative or zero: ln(0.5) / 5 = -0.139, so 5 units let half the light through. Black is
        // raised to 1/255 first, since ln(0) would be minus infinity; that gives -5.541 / 2 =
        // -2.77.
        float red;
    } cases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 5.0f, 2, 0.0f},
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0, 0.0f},
        {{0.5f, 1.0f, 1.0f, 1.0f}, 5.0f, 1, std::log(0.5f) / 5.0f},
        {{0.0f, 1.0f, 1.0f, 1.0f}, 2.0f, 1, std::log(0.003921569f) / 2.0f}, // black stays finite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FakeMaterial m;
        m.transmittance = c.transmittance;
        m.attenuation = c.attenuation;
        ShadingMaterial s(&m);
        EXPECT_EQ(s.AbsorptionMode(), c.mode);
        if (c.mode == 1) {
            EXPECT_NEAR(s.Absorption().x, c.red, 1e-5f);
            EXPECT_NEAR(s.Absorption().y, 0.0f, 1e-6f);
        }
    }
}

TEST(ShadingMaterialTest, NormalMapSurvivesReloadsUnlessTheBumpPictureChanges)
{
    std::atomic<int> refs{0};
    {
        FakeMaterial m;
        CountingImage* bump = SolidImage(4, 4, 128, 128, 128, 255, &refs);
        m.SetImage(MATERIAL_SLOT_BUMP, bump);
        ShadingMaterial s(&m);
        const rayfleet::ImageWrapper* first = s.NormalMap();
        ASSERT_NE(first, nullptr);
        const IImage* firstImage = first->Image();
        TVec3<float> n;
        ASSERT_TRUE(s.BumpNormalAt({0.5f, 0.5f}, n));
        EXPECT_NEAR(n.z, 1.0f, 1e-5f);
        // A level of 128 is not quite the middle of 0 to 255, so x is about 0.0039 and not 0.
        EXPECT_NEAR(n.x, 128.0f / 255.0f * 2.0f - 1.0f, 1e-5f);

        // A change that does not touch the bump picture, so the reload must keep the same wrapper
        // and not build the map again.
        m.reflectionLevel = 0.4f;
        s.Reload();
        EXPECT_EQ(s.NormalMap(), first);
        // The test holds no reference of its own to bump, so it has to be read before the next
        // SetImage replaces it in the material.
        EXPECT_EQ(bump->normalMapsMade, 1);

        m.SetImage(MATERIAL_SLOT_BUMP, SolidImage(4, 4, 10, 10, 10, 255, &refs));
        s.Reload();
        ASSERT_NE(s.NormalMap(), nullptr);
        EXPECT_NE(s.NormalMap()->Image(), firstImage);
    }
    EXPECT_EQ(refs.load(), 0);
}

// A bump picture from which no normal map can be made is still let go.
class NoNormalImage final : public IImage
{
public:
    // The shared counter follows references and not objects, so it starts with the one the creator
    // holds, just as refs_ starts at 1.
    explicit NoNormalImage(std::atomic<int>* c) : c_(c) { ++*c_; }
    void AddRef() const override { ++*c_, ++refs_; }
    // The shared counter is lowered first because c_ is a member and cannot be read after the
    // delete. The destructor is private, so an instance has to be created with new and ended
    // through here.
    void Release() const override
    {
        --*c_;
        if (--refs_ == 0)
            delete this;
    }
    int GetWidth() const override { return 1; }
    int GetHeight() const override { return 1; }
    QSizeF GetSize() const override { return QSizeF(1, 1); }
    bool IsFloat() const override { return false; }
    bool HasAlpha() const override { return false; }
    const uchar* GetBytes() const override { return px_; }
    const float* GetFloats() const override { return nullptr; }
    IImage* GetConverted(bool) const override { return nullptr; }
    IImage* GetNormalMap(float) const override { return nullptr; }
    IImage* GetTransformed(int, const QRectF&) const override { return nullptr; }
    IImage* Convert(int) const override { return nullptr; }

private:
    ~NoNormalImage() override = default;
    std::atomic<int>* c_;
    mutable int refs_ = 1;
    uchar px_[4] = {0, 0, 0, 255};
};

TEST(ShadingMaterialTest, EveryPictureReferenceIsReturned)
{
    std::atomic<int> refs{0};
    {
        FakeMaterial m;
        for (int slot = 0; slot < 5; ++slot)
            m.SetImage(eMaterialSlot(slot), SolidImage(2, 2, 1, 2, 3, 255, &refs));
        m.SetImage(MATERIAL_SLOT_BUMP, new NoNormalImage(&refs));
        // The material still holds its pictures at this point, so the baseline is this count and
        // not zero. Construction, two reloads and destruction of the wrapper must together leave
        // it unchanged, even though the normal map fails each time.
        const int held = refs.load();
        {
            ShadingMaterial s(&m);
            s.Reload();
            s.Reload();
            EXPECT_EQ(s.NormalMap(), nullptr);
        }
        EXPECT_EQ(refs.load(), held);
    }
    EXPECT_EQ(refs.load(), 0);
}

} // namespace
