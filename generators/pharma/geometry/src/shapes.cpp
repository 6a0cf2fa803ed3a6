#include <pharmageometry/shapes.h>

#include <cmath>

namespace pharma {

IShape::~IShape() = default;

Circle::Circle(uint64_t count)
{
    SetSegments(count);
}

void Circle::SetSegments(uint64_t count)
{
    if (count == segments)
        return;
    segments = count;
    points.resize(count + 1, ShapePoint{0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    // The reciprocal first, then the product, as every user of the shape expects.
    const float step = 1.0f / float(count);
    for (uint64_t i = 0; i <= count; ++i) {
        const float t = float(i) * step;
        const float angle = 6.2831855f * t;
        const float x = -std::sin(angle);
        const float y = std::cos(angle);
        points[i] = ShapePoint{x, y, x, y, t};
    }
}

} // namespace pharma
