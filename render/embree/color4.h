// The tracer's colour: four floats red, green, blue, alpha, not clamped. Sample colours carry
// red, green and blue weighted by their alpha (the frame buffer divides by the alpha sum).
#pragma once

namespace rayfleet {

struct Color4
{
    float r, g, b, a;
};

inline Color4 operator+(const Color4& x, const Color4& y)
{
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color4& operator+=(Color4& x, const Color4& y)
{
    x = x + y;
    return x;
}
inline Color4 operator*(const Color4& x, float s)
{
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
// Component-wise product.
inline Color4 operator*(const Color4& x, const Color4& y)
{
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline bool operator==(const Color4& x, const Color4& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// Perceived brightness of the colour part.
inline float Luminance(float r, float g, float b)
{
    return 0.2989f * r + 0.587f * g + 0.114f * b;
}
inline float Luminance(const Color4& c)
{
    return Luminance(c.r, c.g, c.b);
}

} // namespace rayfleet
