/*
 * Turns a list of stations into rings of 181 vertices joined by triangles. LoftShapes flattens
 * each pair of neighbouring stations with a ProfileCurve, blends the two cross-sections along it
 * and appends one ring per point. The texture v and the normals come in later passes over the
 * whole vertex array, because v needs the total arc length and a normal needs the ring after it.
 * Those passes rely on the array holding nothing but whole rings.
 */
#include <pharmageometry/loft.h>

#include <pharmageometry/profile_curve.h>
#include <pharmageometry/shapes.h>

#include <vorta/Exceptions.h>

#include <algorithm>

namespace pharma {

namespace {

constexpr int kRing = kLoftRingVertices;

// A tangent longer than three times the chord makes the segment loop; it is shortened to that.
TVec2<float> LimitTangent(const TVec2<float>& tangent, float limit)
{
    const float length = Length(tangent);
    // With a chord of 1 the limit is 3, so a tangent (0, 10) is scaled by 0.3 to (0, 3). A zero
    // tangent never gets here, which avoids a division by zero and keeps it recognisable as a
    // crease.
    if (length > limit)
        return tangent * (limit / length);
    return tangent;
}

void CheckShape(const IShape* shape)
{
    if (!shape || shape->Points().size() < size_t(kRing))
        throw InvalidParameterException("LoftShapes", "stations", "Every loft shape needs 180 segments");
}

} // namespace

void ComputeRingNormals(std::vector<Vertex>& V, size_t ringSize)
{
    // Smaller rings have no distinct neighbours, and a size of 0 would divide by zero below.
    if (ringSize < 3)
        return;
    const size_t rings = V.size() / ringSize;
    for (size_t r = 0; r < rings; ++r) {
        const size_t q = r * ringSize;
        // At a crease two rings coincide. The first of them then differs only from the ring before
        // it and the second only from the ring after it, so each keeps the slope of its own
        // segment and the edge stays hard.
        const size_t prev = r > 0 ? q - ringSize : q;
        const size_t next = r + 1 < rings ? q + ringSize : q;
        for (size_t i = 0; i < ringSize; ++i) {
            // The first and the last point of a ring coincide: their neighbours skip it.
            const size_t left = q + (i == 0 ? ringSize - 2 : i - 1);
            const size_t right = q + (i == ringSize - 1 ? 1 : i + 1);
            const TVec3<float> n = Cross(V[left].pos - V[right].pos, V[prev + i].pos - V[next + i].pos);
            const float length = Length(n);
            V[q + i].normal = length != 0.0f ? n / length : TVec3<float>{0.0f, 0.0f, 0.0f};
        }
    }
}

void LoftShapes(std::vector<Vertex>& V, std::vector<quint32>& I, size_t N, const LoftStation* S,
                bool reverseTriangles, bool flipV)
{
    // All shapes are checked before anything is appended, so a refused call leaves both arrays as
    // they were.
    for (size_t k = 0; k < N; ++k)
        CheckShape(S[k].shape);

    float acc = 0.0f;
    bool ringEmitted = false;
    for (size_t k = 1; k < N; ++k) {
        const LoftStation& a = S[k - 1];
        const LoftStation& b = S[k];
        const TVec2<float> P0{a.radius, a.z}, P1{b.radius, b.z};
        // A repeated station has no length, and curveLength would be 0 in the division below.
        if (P0 == P1)
            continue;
        const float c3 = 3.0f * Length(P1 - P0);
        const TVec2<float> T0 = LimitTangent({a.tangentRadius, a.tangentZ}, c3);
        const TVec2<float> T1 = LimitTangent({b.tangentRadius, b.tangentZ}, c3);

        std::vector<TVec2<float>> pts;
        ProfileCurve(P0, T0, P1, T1, kLoftProfileTolerance).Tessellate(pts);
        const size_t m = pts.size();
        float curveLength = 0.0f;
        for (size_t j = 1; j < m; ++j)
            curveLength += Length(pts[j] - pts[j - 1]);

        V.reserve(V.size() + m * kRing);
        I.reserve(I.size() + m * (kRing - 1) * 6);

        // A smooth joint shares the previous segment's last ring; a crease, or a segment with
        // no ring before it, starts with a ring of its own.
        const bool crease = T0.x == 0.0f && T0.y == 0.0f;
        const size_t first = (k == 1 || crease || !ringEmitted) ? 0 : 1;
        const std::vector<ShapePoint>& from = a.shape->Points();
        const std::vector<ShapePoint>& to = b.shape->Points();
        float local = 0.0f;
        for (size_t j = first; j < m; ++j) {
            if (j > 0) {
                const quint32 base = quint32(V.size());
                // The ring at base is not stored yet; its triangles point ahead to it and back to
                // the ring 181 vertices earlier. For base 181 and i = 0 they are (181, 182, 0) and
                // (182, 1, 0).
                for (quint32 i = 0; i < quint32(kRing - 1); ++i) {
                    I.insert(I.end(), {base + i, base + i + 1, base + i - kRing});
                    I.insert(I.end(), {base + i + 1, base + i - (kRing - 1), base + i - kRing});
                }
                const float len = Length(pts[j] - pts[j - 1]);
                acc += len;
                local += len;
            }
            // The share of this segment's length covered so far, 0 at station a and about 1 at b,
            // blends the two shapes. The lengths are added from j = 1 even when ring 0 is shared,
            // so skipping that ring does not shift the blend.
            const float f = local * (1.0f / curveLength);
            for (int i = 0; i < kRing; ++i) {
                const ShapePoint& A = from[size_t(i)];
                const ShapePoint& Q = to[size_t(i)];
                Vertex v{};
                v.pos = {(A.x + (Q.x - A.x) * f) * pts[j].x, (A.y + (Q.y - A.y) * f) * pts[j].x, pts[j].y};
                v.u = A.u + (Q.u - A.u) * f;
                v.v = acc;
                v.mark = -1;
                V.push_back(v);
            }
            ringEmitted = true;
        }
    }

    // A profile without length has no arc length to spread v over; v then stays 0.
    const float inv = acc > 0.0f ? 1.0f / acc : 0.0f;
    // Stations at z = 0, 1 and 4 with equal radii and zero tangents give rings with lengths 0, 1,
    // 1 and 4, hence v = 0, 0.25, 0.25 and 1.
    for (Vertex& v : V)
        v.v = flipV ? 1.0f - v.v * inv : v.v * inv;

    ComputeRingNormals(V, size_t(kRing));

    // Whole triangles trade places and their corners keep their order, so the winding stays the
    // same. The size test also keeps triangles - 1 from wrapping round when there are none.
    if (reverseTriangles && I.size() > 3) {
        const size_t triangles = I.size() / 3;
        for (size_t lo = 0, hi = triangles - 1; lo < hi; ++lo, --hi)
            std::swap_ranges(I.begin() + std::ptrdiff_t(lo * 3), I.begin() + std::ptrdiff_t(lo * 3 + 3),
                             I.begin() + std::ptrdiff_t(hi * 3));
    }
}

} // namespace pharma
