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
    RaySlopes() : ray(nullptr), cls(7), c_xy(0.0f), c_xz(0.0f), c_yz(0.0f) {}

    const RayRecord* ray;
    // 4 (d.x >= 0) + 2 (d.y >= 0) + (d.z >= 0); a NaN component counts as non-negative.
    int cls;
    float c_xy;
    float c_xz;
    float c_yz;
};

struct RayRecord
{
    // Every ray starts empty: id 0, all vectors and the length 0, outside everything, not
    // secondary, not sampled, weight 1, no medium. (Written out as a constructor: a record
    // made this way is filled with a few stores, where default member values had the compiler
    // clear it with a string instruction that costs more than many of the searches it feeds.)
    RayRecord()
        : id(0), origin{0.0f, 0.0f, 0.0f}, direction{0.0f, 0.0f, 0.0f}, segment{0.0f, 0.0f, 0.0f},
          length(0.0f), bounceDepth(0), insideCount(0), secondary(0), sampled(0), weight(1.0f),
          medium(nullptr)
    {
    }

    uint64_t id;
    TVec3f origin;
    TVec3f direction;
    // direction x length: the ray is origin + t segment, t in [0, 1].
    TVec3f segment;
    float length;
    int bounceDepth;
    int insideCount;
    uint8_t secondary;
    uint8_t sampled;
    float weight;
    const IRenderingMaterial* medium;
    RaySlopes slopes;

    // Must follow every change of origin or direction.
    void UpdateSlopes() { ComputeSlopes(TVec3f(origin), TVec3f(direction)); }

    // Sets direction, segment = direction x length, and the slopes.
    void SetDirection(const TVec3f& dir, float len) { Set(TVec3f(origin), dir, len); }

    // Sets origin, direction, segment = direction x length, and the slopes. The slopes are
    // worked from the values given, not read back from the record just written (which stalls
    // the processor on every ray).
    void Set(TVec3f o, TVec3f dir, float len)
    {
        origin = o;
        direction = dir;
        length = len;
        segment = dir * len;
        ComputeSlopes(o, dir);
    }

private:
    void ComputeSlopes(TVec3f o, TVec3f d)
    {
        slopes.ray = this;
        slopes.c_xy = o.x * d.y - d.x * o.y;
        slopes.c_xz = o.x * d.z - d.x * o.z;
        slopes.c_yz = o.y * d.z - o.z * d.y;
        slopes.cls = 4 * int(!(d.x < 0.0f)) + 2 * int(!(d.y < 0.0f)) + int(!(d.z < 0.0f));
    }

public:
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
