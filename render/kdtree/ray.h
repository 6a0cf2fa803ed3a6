// The ray record every tracer of the engine passes on, its slope record for the kd-tree's box
// test, and the per-thread ray ids that key the traversal mailbox.
#pragma once

#include <foundation/Vector.h>

#include <cstdint>

struct RayRecord;
class IRenderingMaterial;

using TVec3f = TVec3<float>;
using TVec2f = TVec2<float>;

// Plücker data of the ray's line, derived from origin and direction (not the segment).
struct RaySlopes
{
    const RayRecord* ray = nullptr;
    // 4 (d.x >= 0) + 2 (d.y >= 0) + (d.z >= 0); a NaN component counts as non-negative.
    int cls = 7;
    float c_xy = 0.0f;
    float c_xz = 0.0f;
    float c_yz = 0.0f;
};

struct RayRecord
{
    uint64_t id = 0;
    TVec3f origin{0.0f, 0.0f, 0.0f};
    TVec3f direction{0.0f, 0.0f, 0.0f};
    // direction x length: the ray is origin + t segment, t in [0, 1].
    TVec3f segment{0.0f, 0.0f, 0.0f};
    float length = 0.0f;
    int bounceDepth = 0;
    int insideCount = 0;
    uint8_t secondary = 0;
    uint8_t sampled = 0;
    float weight = 1.0f;
    const IRenderingMaterial* medium = nullptr;
    RaySlopes slopes;

    // Must follow every change of origin or direction.
    void UpdateSlopes()
    {
        const TVec3f& o = origin;
        const TVec3f& d = direction;
        slopes.ray = this;
        slopes.c_xy = o.x * d.y - d.x * o.y;
        slopes.c_xz = o.x * d.z - d.x * o.z;
        slopes.c_yz = o.y * d.z - o.z * d.y;
        slopes.cls = 4 * int(!(d.x < 0.0f)) + 2 * int(!(d.y < 0.0f)) + int(!(d.z < 0.0f));
    }

    // Sets direction, segment = direction x length, and the slopes.
    void SetDirection(const TVec3f& dir, float len)
    {
        direction = dir;
        length = len;
        segment = dir * len;
        UpdateSlopes();
    }
};

class IRayIdGenerator
{
public:
    virtual uint64_t Next() = 0;

protected:
    ~IRayIdGenerator() = default;
};

// Ids are unique per thread only, which is all a per-thread mailbox needs.
class RayIdGenerator final : public IRayIdGenerator
{
public:
    uint64_t Next() override { return counter_++; }

private:
    uint64_t counter_ = 0;
};
