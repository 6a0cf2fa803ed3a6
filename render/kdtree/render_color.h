// Colours inside the tracer: four floats, premultiplied by coverage where they are samples.
#pragma once

struct ColorRGBA
{
    float r, g, b, a;
};

inline ColorRGBA operator+(const ColorRGBA& x, const ColorRGBA& y)
{
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline ColorRGBA& operator+=(ColorRGBA& x, const ColorRGBA& y)
{
    x.r += y.r;
    x.g += y.g;
    x.b += y.b;
    x.a += y.a;
    return x;
}
inline ColorRGBA operator*(const ColorRGBA& x, float s)
{
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
// Channel by channel.
inline ColorRGBA operator*(const ColorRGBA& x, const ColorRGBA& y)
{
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

inline float Luminance(float r, float g, float b)
{
    return 0.2989f * r + 0.587f * g + 0.114f * b;
}
inline float Luminance(const ColorRGBA& c)
{
    return Luminance(c.r, c.g, c.b);
}
