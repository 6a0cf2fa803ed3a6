/*
 * Builds triangle lists for two overlays: a floor grid of thin quads and a box outline made of six
 * flat frames. Both write four floats per vertex, the last one zero, and indices that count
 * vertices rather than floats. The grid is laid out directly in its final coordinates, while the
 * box is shaped along its own axes and then transformed corner by corner, so it follows the
 * matrix's rotation.
 */
#include "overlay_geometry.h"

#include <foundation/Vector.h>

#include <algorithm>
#include <cmath>

namespace rayfleet {

namespace {

void AddQuad(OverlayGeometry& g, const float xy[8])
{
    const uint32_t q = uint32_t(g.VertexCount());
    for (int i = 0; i < 4; ++i) {
        g.vertices.insert(g.vertices.end(), {xy[2 * i], xy[2 * i + 1], -0.01f, 0.0f});
    }
    // Two triangles share the diagonal from corner 1 to corner 3, so the corners must be given in
    // order around the quad.
    g.indices.insert(g.indices.end(), {q, q + 1, q + 3, q + 3, q + 1, q + 2});
}

void AddLines(OverlayGeometry& g, float c, float extent)
{
    const float lo = c - 0.02f, hi = c + 0.02f;
    const float alongY[8] = {lo, -extent, lo, extent, hi, extent, hi, -extent};
    AddQuad(g, alongY);
    const float alongX[8] = {-extent, lo, -extent, hi, extent, hi, extent, lo};
    AddQuad(g, alongX);
}

} // namespace

OverlayGeometry FloorGridGeometry()
{
    OverlayGeometry g;
    // 21 wide-spaced and 18 unit positions with two quads each make 78 quads: 312 vertices and 156
    // triangles.
    g.vertices.reserve(312 * 4);
    g.indices.reserve(156 * 3);
    for (int k = -10; k <= 10; ++k)
        AddLines(g, float(10 * k), 100.0f);
    for (int c = -9; c <= 9; ++c) {
        // The line through 0 already comes from the first loop, as do those at -10 and 10.
        if (c != 0)
            AddLines(g, float(c), 10.0f);
    }
    return g;
}

OverlayGeometry SelectionBoxGeometry(float band, const float box[6], const Matrix& M)
{
    float lo[3], hi[3], w[3];
    for (int a = 0; a < 3; ++a) {
        const float e = box[3 + a] - box[a];
        lo[a] = box[a] - 0.01f;
        hi[a] = box[3 + a] + 0.01f;
        // The length of the matrix row is the scale along this axis. Dividing by it keeps the band
        // equally wide after the transform: a band of 0.1 at scale 2 needs 0.05 here. An edge of
        // 0.12 caps that at 0.04, so opposite bands cannot meet.
        const float scale = std::sqrt(M(a, 0) * M(a, 0) + M(a, 1) * M(a, 1) + M(a, 2) * M(a, 2));
        const float width = scale > 0.0f ? band / scale : e / 3.0f;
        w[a] = std::min(width, e / 3.0f);
    }
    // Each face: the fixed axis and side, then its two axes in the order the corners go round.
    struct Face
    {
        int fixed;
        bool high;
        int a, b;
    };
    const Face faces[6] = {{1, false, 0, 2}, {1, true, 0, 2}, {0, false, 1, 2},
                           {0, true, 1, 2},  {2, true, 0, 1}, {2, false, 0, 1}};
    // Corner k of a face: which of its two axes sit at the high side.
    const bool cornerA[4] = {false, true, true, false};
    const bool cornerB[4] = {false, false, true, true};

    OverlayGeometry g;
    g.vertices.reserve(48 * 4);
    g.indices.reserve(48 * 3);
    for (int ring = 0; ring < 6; ++ring) {
        const Face& f = faces[ring];
        for (int inner = 0; inner < 2; ++inner) {
            for (int k = 0; k < 4; ++k) {
                float p[3];
                p[f.fixed] = f.high ? hi[f.fixed] : lo[f.fixed];
                p[f.a] = cornerA[k] ? hi[f.a] : lo[f.a];
                p[f.b] = cornerB[k] ? hi[f.b] : lo[f.b];
                if (inner) {
                    // Inner corners move towards the middle of the face, down from a high side and
                    // up from a low one.
                    p[f.a] += cornerA[k] ? -w[f.a] : w[f.a];
                    p[f.b] += cornerB[k] ? -w[f.b] : w[f.b];
                }
                TVec3<float> v{p[0], p[1], p[2]};
                Matrix::TransformPoint(v, M);
                g.vertices.insert(g.vertices.end(), {v.x, v.y, v.z, 0.0f});
            }
        }
        // Each frame owns eight vertices, outer corners 0 to 3 and inner ones 4 to 7, so frame 2
        // starts at 16. Eight triangles join the two rings and leave the middle open.
        const uint32_t b = uint32_t(8 * ring);
        for (uint32_t i :
             {0u, 1u, 4u, 4u, 1u, 5u, 5u, 1u, 2u, 5u, 2u, 6u, 7u, 6u, 2u, 7u, 2u, 3u, 0u, 4u, 7u, 0u, 7u, 3u})
            g.indices.push_back(b + i);
    }
    return g;
}

} // namespace rayfleet
