// Closed cross-sections that a loft sweeps along a profile.
#pragma once

#include <cstdint>
#include <vector>

namespace pharma {

// One point of a cross-section: position, outward normal, texture u around the shape.
struct ShapePoint
{
    float x;
    float y;
    float nx;
    float ny;
    float u;
};

// A cross-section of n segments holds n + 1 points; a closed one repeats its first point last,
// with u running from 0 to 1.
class IShape
{
public:
    virtual ~IShape();

    // Sets the segment count and recomputes the points.
    virtual void SetSegments(uint64_t segments) = 0;

    uint64_t Segments() const { return segments; }
    const std::vector<ShapePoint>& Points() const { return points; }

protected:
    uint64_t segments = 0;
    std::vector<ShapePoint> points;
};

// The unit circle: point 0 at (0, 1), counter-clockwise seen from +z.
class Circle : public IShape
{
public:
    explicit Circle(uint64_t segments);

    void SetSegments(uint64_t segments) override;
};

} // namespace pharma
