// The three ways the lathe closes its surface: discs at the ends of the profile, the flat side
// faces of a partial sweep, and the band along the chord that closes the profile.
#include "generator_lathe.h"
#include "lathe_sweep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The tolerance applies to each axis on its own, so points up to 0.01 apart in both x and y count
// as one. The triangulation relies on this to treat the repeated closing point as the first point,
// although their indices differ.
bool Near(const TVec2<float>& a, const TVec2<float>& b)
{
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

TVec2<float> Unit(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    return length > 0.0f ? TVec2<float>{x / length, y / length} : TVec2<float>{0.0f, 0.0f};
}

} // namespace

// Fans n triangles around a centre vertex on the axis. The rim gets n + 1 vertices, so its two
// ends stay separate even after a full turn and the indices never wrap: 3 steps give 5 vertices
// and 3 triangles.
void GeneratorLathe::BuildEndCap(std::vector<Vertex>& vertices, std::vector<quint32>& indices,
                                 const TVec2<float>& end, bool isTop) const
{
    const int n = RotationSteps();
    const float f0 = SweepRadians(startAngle);
    const float sweep = SweepRadians(endAngle) - f0;
    const float step = 1.0f / float(n);
    const TVec3<float> normal{0.0f, 0.0f, isTop ? 1.0f : -1.0f};
    // u grows along +x; v along -y on the top disc and along +y on the bottom one.
    const TVec3<float> uDirection{1.0f, 0.0f, 0.0f};
    const TVec3<float> vDirection{0.0f, isTop ? -1.0f : 1.0f, 0.0f};

    // Taken before anything is pushed, so the indices stay right when the buffers already hold
    // other geometry.
    const quint32 b = quint32(vertices.size());
    vertices.push_back(LatheVertex({0.0f, 0.0f, end.y}, normal, 0.5f, 0.5f, uDirection, vDirection));
    for (int i = 0; i <= n; ++i) {
        const float f = float(i) * step * sweep + f0;
        const float c = std::cos(f), s = std::sin(f);
        // The texture follows the direction only, not the radius, so a disc of any size fills the
        // circle inscribed in the texture. The sign of s agrees with vDirection.
        const float v = isTop ? 0.5f - 0.5f * s : 0.5f + 0.5f * s;
        vertices.push_back(
            LatheVertex({end.x * c, end.x * s, end.y}, normal, 0.5f * c + 0.5f, v, uDirection, vDirection));
    }
    // Triangles run clockwise as seen from the side the normal points to, for a positive sweep;
    // the bottom disc therefore reverses the order.
    for (quint32 k = 1; k <= quint32(n); ++k) {
        if (isTop)
            indices.insert(indices.end(), {b, b + k + 1, b + k});
        else
            indices.insert(indices.end(), {b, b + k, b + k + 1});
    }
}

// Sums the signed turns between successive edges, in degrees; the caller uses only the sign,
// positive for counterclockwise. With the first point repeated exactly at the end, the first d1 is
// zero and counts as minus 90, so a counterclockwise square gives -90 + 3 * 90 = 180 and a
// clockwise one -360.
float OutlineTurning(const std::vector<TVec2<float>>& outline)
{
    const size_t count = outline.size();
    // A triangle with its repeated closing point already has 4 entries; anything shorter encloses
    // no area.
    if (count < 4)
        return 0.0f;
    float total = 0.0f;
    TVec2<float> previous2 = outline[count - 1];
    TVec2<float> previous = outline[0];
    for (size_t i = 1; i < count; ++i) {
        const TVec2<float> d1 = Unit(previous.x - previous2.x, previous.y - previous2.y);
        const TVec2<float> d2 = Unit(outline[i].x - previous.x, outline[i].y - previous.y);
        const float angle = std::acos(d1.x * d2.x + d1.y * d2.y);
        if (d1.x * d2.y - d1.y * d2.x > 0.0f)
            total += angle;
        else
            total -= angle;
        previous2 = previous;
        previous = outline[i];
    }
    return total * 57.29578f;
}

// An edge that meets its own reverse lies between two finished triangles and leaves the front;
// otherwise it joins the front. Ends are compared by position because the closing point has a
// second index.
void AddOrCancelEdge(std::vector<std::pair<int, int>>& edges, const std::vector<TVec2<float>>& outline, int a,
                     int b)
{
    for (auto it = edges.begin(); it != edges.end(); ++it) {
        if (Near(outline[it->first], outline[b]) && Near(outline[it->second], outline[a])) {
            edges.erase(it);
            return;
        }
    }
    edges.emplace_back(a, b);
}

// Triangulates the outline in the profile plane and places it at the given angle. It appends to
// the buffers, so both caps can share one mesh, and it expects the outline to be closed already.
void GeneratorLathe::BuildSideCap(std::vector<Vertex>& vertices, std::vector<quint32>& indices,
                                  const std::vector<TVec2<float>>& outline, float angle, bool isStart) const
{
    const float f = SweepRadians(angle);
    const float c = std::cos(f), s = std::sin(f);
    // Each cap faces away from the swept range.
    const TVec3<float> normal = isStart ? TVec3<float>{s, -c, 0.0f} : TVec3<float>{-s, c, 0.0f};
    const bool clockwise = OutlineTurning(outline) < 0.0f;
    const quint32 b = quint32(vertices.size());
    // Seen from outside, the two caps look at the profile from opposite sides. Negating u on the
    // end cap makes u grow to the viewer's right on both.
    const float side = isStart ? 1.0f : -1.0f;
    for (const TVec2<float>& p : outline)
        vertices.push_back(LatheVertex({p.x * c, p.x * s, p.y}, normal, side * p.x, p.y,
                                       {c * side, s * side, 0.0f}, {0.0f, 0.0f, -1.0f}));

    // The region lies to the right of every directed edge; the repeated closing point closes the
    // loop.
    std::vector<std::pair<int, int>> edges;
    for (int i = 1; i < int(outline.size()); ++i)
        edges.push_back(clockwise ? std::make_pair(i - 1, i) : std::make_pair(i, i - 1));

    // Advancing front: each edge takes the point that sees it under the widest angle.
    while (!edges.empty()) {
        const auto [p, q] = edges.front();
        edges.erase(edges.begin());
        // A single remaining edge has no other edge to supply a third point.
        if (edges.empty())
            break;
        int best = -1;
        float bestScore = 0.0f;
        for (const auto& edge : edges) {
            const int candidate = edge.first;
            if (candidate == p || candidate == q)
                continue;
            const TVec2<float>& pc = outline[candidate];
            if (Near(pc, outline[p]) || Near(pc, outline[q]))
                continue;
            const float dpx = outline[p].x - pc.x, dpy = outline[p].y - pc.y;
            const float dqx = outline[q].x - pc.x, dqy = outline[q].y - pc.y;
            // A negative cross product means the candidate lies to the right of p to q, inside the
            // region. For p (0, 0), q (0, 1) and candidate (1, 0) it is -1.
            if (!(dpx * dqy - dpy * dqx < 0.0f))
                continue;
            const TVec2<float> up = Unit(dpx, dpy), uq = Unit(dqx, dqy);
            const float score = std::acos(up.x * uq.x + up.y * uq.y);
            if (score > bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        // No point qualifies, so the edge is dropped without a triangle.
        if (best < 0)
            continue;
        // The two new sides replace p to q and keep the region on their right. In a clockwise
        // square 0, 1, 2, 3, edge 0-1 with point 2 adds 0-2 and cancels 1-2; edge 2-3 with point 0
        // then cancels the rest, which leaves two triangles.
        AddOrCancelEdge(edges, outline, p, best);
        AddOrCancelEdge(edges, outline, best, q);
        const quint32 vp = b + quint32(p), vc = b + quint32(best), vq = b + quint32(q);
        if (isStart)
            indices.insert(indices.end(), {vq, vc, vp});
        else
            indices.insert(indices.end(), {vp, vc, vq});
    }
}

// Needs both side caps in the buffer and nothing else, since the range is taken over every vertex.
void NormalizeSideCapTexture(std::vector<Vertex>& vertices)
{
    float minU = FLT_MAX, maxU = -FLT_MAX, minV = FLT_MAX, maxV = -FLT_MAX;
    for (const Vertex& v : vertices) {
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
    }
    // An outline all on the axis, or all at one height, has no range to spread over.
    const float uRange = maxU - minU, vRange = minV - maxV;
    for (Vertex& v : vertices) {
        v.u = uRange != 0.0f ? (v.u + minU) / uRange : 0.0f;
        // vRange is negative, so v is 0 at the highest point and 1 at the lowest, in line with the
        // downward binormal of the side caps. For heights 0 to 10, height 10 gives 0 and height 0
        // gives 1.
        v.v = vRange != 0.0f ? (v.v - maxV) / vRange : 0.0f;
    }
}

void GeneratorLathe::BuildInside(std::vector<Vertex>& vertices, std::vector<quint32>& indices,
                                 const TVec2<float>& a, const TVec2<float>& b) const
{
    if (std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f)
        return;
    const int n = RotationSteps();
    // The indices are written ahead of the vertices, so base must be read first. Each step owns
    // two vertices, a at the even offset and b at the odd one.
    quint32 base = quint32(vertices.size());
    for (int k = 0; k < n; ++k) {
        indices.insert(indices.end(), {base, base + 1, base + 2});
        indices.insert(indices.end(), {base + 2, base + 1, base + 3});
        base += 2;
    }
    const float f0 = SweepRadians(startAngle);
    const float sweep = SweepRadians(endAngle) - f0;
    const float step = 1.0f / float(n);
    // The direction from a to b turned a quarter clockwise, as for the profile samples. From (5,
    // 10) to (5, 0) it is (-1, 0), towards the axis.
    const TVec2<float> normal = Unit(b.y - a.y, a.x - b.x);
    // The same condition under which BuildMesh swaps a and b. Swapping v as well keeps v 1 at the
    // end of the profile and 0 at its start, so the two conditions must change together.
    const bool flipV = flipNormals && !generateBackfaces;
    const float around = sweep < 0.0f ? -1.0f : 1.0f;
    // v grows from the vertex of v 0 towards the one of v 1.
    const float towardsA = flipV ? -1.0f : 1.0f;
    const float chordX = (a.x - b.x) * towardsA, chordY = (a.y - b.y) * towardsA;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) * step;
        const float f = sweep * t + f0;
        const float c = std::cos(f), s = std::sin(f);
        const TVec3<float> n3{normal.x * c, normal.x * s, normal.y};
        const TVec3<float> uDirection{-s * around, c * around, 0.0f};
        const TVec3<float> vDirection{chordX * c, chordX * s, chordY};
        vertices.push_back(
            LatheVertex({a.x * c, a.x * s, a.y}, n3, t, flipV ? 0.0f : 1.0f, uDirection, vDirection));
        vertices.push_back(
            LatheVertex({b.x * c, b.x * s, b.y}, n3, t, flipV ? 1.0f : 0.0f, uDirection, vDirection));
    }
}
