// Picture samplers: cubic and nearest lookups, wrapping and clamping, directions.
#include "image_wrapper.h"

#include <vorta/Images.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// A float picture for the sampler (the host's manager makes 8-bit ones only from bytes).
class FloatImage : public IImage
{
public:
    // px holds w * h texels of four floats each, B, G, R, A, row by row.
    FloatImage(int w, int h, std::vector<float> px) : w_(w), h_(h), px_(std::move(px)) {}
    static std::atomic<int> released;
    void AddRef() const override {}
    // Only counts and never deletes, so whoever creates the picture must delete it. The counter is
    // static and shared by all instances, so a test sets it to zero first.
    void Release() const override { ++released; }
    int GetWidth() const override { return w_; }
    int GetHeight() const override { return h_; }
    QSizeF GetSize() const override { return QSizeF(w_, h_); }
    bool IsFloat() const override { return true; }
    bool HasAlpha() const override { return false; }
    // Null because the pixels exist only as floats; a reader has to check IsFloat before it picks
    // a buffer.
    const uchar* GetBytes() const override { return nullptr; }
    const float* GetFloats() const override { return px_.data(); }
    IImage* GetConverted(bool) const override { return nullptr; }
    IImage* GetNormalMap(float) const override { return nullptr; }
    IImage* GetTransformed(int, const QRectF&) const override { return nullptr; }
    IImage* Convert(int) const override { return nullptr; }

private:
    int w_;
    int h_;
    std::vector<float> px_;
};
std::atomic<int> FloatImage::released{0};

// A w x h picture whose texel (x, y) has B = x * 10, G = y * 10, R = 200, A = 255.
std::vector<uint8_t> Ramp(int w, int h)
{
    // Rows follow each other without padding. Columns and rows stay distinct up to index 25 (250);
    // at 26 the byte would wrap round to 4.
    std::vector<uint8_t> px(size_t(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* t = &px[size_t((y * w + x) * 4)];
            t[0] = uint8_t(x * 10);
            t[1] = uint8_t(y * 10);
            t[2] = 200;
            t[3] = 255;
        }
    }
    return px;
}

TEST(ImageWrapper, CubicKernel)
{
    // Weight 1 at distance 0 and 0 at distances 1 and 2 mean that a lookup on a texel centre takes
    // nothing from its neighbours. Halfway between two texels the four weights still sum to one: 2
    // * 0.625 - 2 * 0.125 = 1.
    EXPECT_FLOAT_EQ(ImageWrapper::CubicKernel(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(ImageWrapper::CubicKernel(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ImageWrapper::CubicKernel(2.0f), 0.0f);
    // 1 - 2 (1/4) + 1/8 and 4 - 12 + 45/4 - 27/8.
    EXPECT_FLOAT_EQ(ImageWrapper::CubicKernel(0.5f), 0.625f);
    EXPECT_FLOAT_EQ(ImageWrapper::CubicKernel(1.5f), -0.125f);
}

TEST(ImageWrapper, TexelCentreReadsTheTexelExactly)
{
    const std::vector<uint8_t> px = Ramp(8, 6);
    const ImageWrapperBytes s(px.data(), 8, 6, true);
    struct Case
    {
        int x;
        // The corners (0, 0) and (7, 5) are included because their filter neighbourhoods reach
        // past the picture's edge.
        int y;
    } cases[] = {{3, 2}, {0, 0}, {7, 5}, {1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 10 + c.y);
        ColorRGBA out;
        // The half moves the coordinate to the texel's centre: column 3 of 8 gives u = 3.5 / 8 =
        // 0.4375. The factor 0.003921569 below is 1 / 255.
        s.Sample({(float(c.x) + 0.5f) / 8.0f, (float(c.y) + 0.5f) / 6.0f}, false, out);
        EXPECT_FLOAT_EQ(out.r, 200.0f * 0.003921569f);
        EXPECT_FLOAT_EQ(out.g, float(c.y * 10) * 0.003921569f);
        EXPECT_FLOAT_EQ(out.b, float(c.x * 10) * 0.003921569f);
        EXPECT_FLOAT_EQ(out.a, 1.0f);
    }
}

TEST(ImageWrapper, OneTexelPictureAnswersItsTexelEverywhere)
{
    const uint8_t px[4] = {10, 128, 255, 0};
    const ImageWrapperBytes s(px, 1, 1, true);
    for (const bool wrap : {true, false}) {
        // Coordinates inside, on the edge and far outside the picture: with one texel, each
        // neighbour resolves to it in both addressing modes.
        for (const TVec2<float> uv : {TVec2<float>{0, 0}, {0.3f, 0.9f}, {-4.2f, 7.5f}, {1, 1}}) {
            ColorRGBA out;
            s.Sample(uv, wrap, out);
            EXPECT_FLOAT_EQ(out.r, 1.0f);
            EXPECT_FLOAT_EQ(out.g, 128.0f * 0.003921569f);
            EXPECT_FLOAT_EQ(out.b, 10.0f * 0.003921569f);
            EXPECT_FLOAT_EQ(out.a, 0.0f);
            s.SampleNearest(uv, wrap, out);
            EXPECT_FLOAT_EQ(out.g, 128.0f * 0.003921569f);
        }
    }
}

TEST(ImageWrapper, WrapAndClampAddressing)
{
    const std::vector<uint8_t> px = Ramp(8, 6);
    const ImageWrapperBytes s(px.data(), 8, 6, false);
    auto sample = [&](float u, float v, bool wrap) {
        ColorRGBA out;
        s.Sample({u, v}, wrap, out);
        return out;
    };
    auto same = [](const ColorRGBA& a, const ColorRGBA& b) {
        EXPECT_FLOAT_EQ(a.r, b.r);
        EXPECT_FLOAT_EQ(a.g, b.g);
        EXPECT_FLOAT_EQ(a.b, b.b);
        EXPECT_FLOAT_EQ(a.a, b.a);
    };
    same(sample(-0.25f, 0.3f, true), sample(0.75f, 0.3f, true));
    same(sample(1.0f, 0.3f, true), sample(0.0f, 0.3f, true));
    same(sample(-5.0f, 0.3f, false), sample(0.0f, 0.3f, false));
    // Nearest: column 8 * 0.99 = 7, wrapped u = 1.1 -> column 8 -> 0.
    ColorRGBA n;
    s.SampleNearest({0.99f, 0.0f}, true, n);
    EXPECT_FLOAT_EQ(n.b, 70.0f * 0.003921569f);
    s.SampleNearest({1.1f, 0.0f}, true, n);
    EXPECT_FLOAT_EQ(n.b, 0.0f);
    // Without wrapping the same u stops at the last column, 7, so B is 70 instead of 0.
    s.SampleNearest({1.1f, 0.0f}, false, n);
    EXPECT_FLOAT_EQ(n.b, 70.0f * 0.003921569f);
}

TEST(ImageWrapper, BytesStayWithinZeroAndOne)
{
    // A sharp step overshoots with the a = -1 kernel; 8-bit results are clamped.
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 2; x < 4; ++x)
            px[size_t((y * 4 + x) * 4 + 2)] = 255;
    }
    const ImageWrapperBytes s(px.data(), 4, 4, false);
    // The step lies between columns 1 and 2. Unclamped, u = 0.25 would give -0.125, as column 2
    // enters with a negative weight, and u = 0.75 would give 1.125, as the black column 1 does.
    for (float u = 0.0f; u <= 1.0f; u += 0.05f) {
        ColorRGBA out;
        s.Sample({u, 0.5f}, false, out);
        EXPECT_GE(out.r, 0.0f);
        EXPECT_LE(out.r, 1.0f);
    }
}

TEST(ImageWrapper, FloatsAreReturnedUnclamped)
{
    FloatImage::released = 0;
    // 2 x 1: B, G, R, A per texel.
    auto* image = new FloatImage(2, 1, {0.5f, -1.0f, 7.0f, 1.0f, 0.0f, 0.0f, 3.0f, 1.0f});
    ImageWrapper* s = ImageWrapper::Create(image);
    ColorRGBA out;
    // u = 0.25 is the centre of the first of two texels, so 7 and -1 come back unblended, although
    // they lie outside 0 to 1.
    s->Sample({0.25f, 0.5f}, false, out);
    EXPECT_FLOAT_EQ(out.r, 7.0f);
    EXPECT_FLOAT_EQ(out.g, -1.0f);
    EXPECT_FLOAT_EQ(out.b, 0.5f);
    s->SampleNearest({0.75f, 0.5f}, false, out);
    EXPECT_FLOAT_EQ(out.r, 3.0f);
    // The wrapper gives back exactly one reference when it is destroyed. It calls Release on the
    // picture then, so the picture must be deleted after it.
    delete s;
    EXPECT_EQ(FloatImage::released.load(), 1);
    delete image;
}

TEST(ImageWrapper, DirectionsMapOntoLatitudeAndLongitude)
{
    // 4 x 3: column x has B = x * 10, row y G = y * 10.
    const std::vector<uint8_t> px = Ramp(4, 3);
    const ImageWrapperBytes s(px.data(), 4, 3, false);
    ColorRGBA out;
    // Row 2 alone gives G = 20; wrapping in v would mix in row 0 and pull the value down to 10.
    s.SampleDirection({0, 0, 1}, out); // up: the last row, not blended with the first
    EXPECT_FLOAT_EQ(out.g, 20.0f * 0.003921569f);
    s.SampleDirection({0, 0, -1}, out); // down: the first row
    EXPECT_FLOAT_EQ(out.g, 0.0f);
    // (1, 0, 0) at u = 0.25 and the horizon v = 0.5: between columns 0 and 1, middle row.
    ColorRGBA expected;
    // Longitude is cyclic, so the reference lookup wraps too: at u = 0.25 the filter lies halfway
    // between columns 0 and 1 and also reaches columns 3 and 2.
    s.Sample({0.25f, 0.5f}, true, expected);
    s.SampleDirection({1, 0, 0}, out);
    EXPECT_FLOAT_EQ(out.b, expected.b);
    EXPECT_FLOAT_EQ(out.g, 10.0f * 0.003921569f);
}

TEST(ImageWrapper, NoPixelsAnswersWhiteAndNonFiniteCoordinatesAreSafe)
{
    // With a size of 0 there is no texel to address, so the answer has to come before any wrapping
    // or indexing.
    const ImageWrapperBytes empty(nullptr, 0, 0, false);
    ColorRGBA out;
    empty.Sample({0.5f, 0.5f}, true, out);
    EXPECT_EQ(out.r, 1.0f);
    EXPECT_EQ(out.a, 1.0f);
    const std::vector<uint8_t> px = Ramp(4, 3);
    const ImageWrapperBytes s(px.data(), 4, 3, false);
    // Converting NaN or 1e30 to int is undefined in C++, so such coordinates must be caught before
    // they become indices.
    s.Sample({NAN, 1e30f}, true, out);
    s.SampleNearest({-1e30f, NAN}, false, out);
    // This also fails for NaN, since comparisons with NaN are false.
    EXPECT_GE(out.r, 0.0f);
}

} // namespace
