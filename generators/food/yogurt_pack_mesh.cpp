// The yogurt pack's mesh: one cup swept as five surfaces, placed once per grid position.
#include "generator_yogurt_pack.h"
#include "swept_surface.h"
#include "yogurt_outlines.h"

#include <generatorframe/parameter_command.h>

#include <vorta/Mesh.h>

#include <algorithm>
#include <cmath>

namespace {

// A project file is outside input: counts past this would make millions of parts.
constexpr int kMaxCupsAlong = 16;

// Tests whether the cup's widened upper corner stays inside the flange's corner. Lengths are full
// widths, so r and k * rc are twice the real radii, which leaves the comparison unchanged.
struct Flange
{
    float A, B, Tw, Tl, k, rc;

    bool CornerFits(float r) const
    {
        // dx and dy tell how far the cup's arc centre lies beyond the flange's. If either is
        // negative the corner fits; otherwise the cup's circle must lie within the flange's, so r
        // has to exceed the centre distance plus the cup's radius.
        const float dx = A - (Tw - r), dy = B - (Tl - r);
        return dx < 0.0f || dy < 0.0f || r > std::sqrt(dx * dx + dy * dy) + k * rc;
    }
};

} // namespace

// Sweeps one cup around the origin, then shifts it to each grid place and hands its five parts to
// the builder.
void GeneratorYogurtPack::BuildMesh(IMeshNodeBuilder* builder)
{
    builder->Begin();
    // Loaded values are kept as they are; the build takes them within what makes a mesh.
    const float W = AtLeast(0.1f, cupWidth), L = AtLeast(0.1f, cupLength), H = AtLeast(0.1f, cupHeight);
    const float Lh = AtLeast(0.1f, labelHeight), Tw = AtLeast(0.1f, topWidth), Tl = AtLeast(0.1f, topLength);
    const float Tc = ClampUnit(topCurve), Cc = ClampUnit(cupCurve), Fb = ClampUnit(foilBump);
    const float Lo = ClampUnit(labelOffset);
    // At most 16 x 16 cups of five parts, 1280 in all; a count of 0 or less gives an empty mesh.
    const int Nx = std::min(std::max(cupsInRow, 0), kMaxCupsAlong);
    const int Ny = std::min(std::max(numberOfRows, 0), kMaxCupsAlong);

    const float m = std::min(W, L);
    const float e = 0.03f * m, e5 = 0.05f * m, fb = 0.04f * Fb;
    // The flange is at least a tenth wider than the cup, which keeps htw - hw, and so d, above 0.
    const float tw = std::max(1.1f * W, Tw), tl = std::max(1.1f * L, Tl);
    const float rc = Cc * m;
    const float hw = W / 2, htw = tw / 2;
    // The bend under the flange takes at most half the overhang, so it ends before the flange's
    // edge.
    const float d = std::min(e, (htw - hw) / 2);
    const float k = d / hw + 1;

    const Flange flange{k * (W - rc), k * (L - rc), tw, tl, k, rc};
    float r = std::min(tw, tl) * Tc;
    if (!flange.CornerFits(r)) {
        // Halves the range ten times, to 1/1024 of the wanted radius. lo always fits: at 0 the
        // widened cup, k * W across, is still narrower than tw.
        float lo = 0.0f, hi = r;
        for (int i = 0; i < 10; ++i) {
            const float mid = (lo + hi) / 2;
            if (flange.CornerFits(mid))
                lo = mid;
            else
                hi = mid;
        }
        r = lo;
    }
    // Raises a cup that is too low for its label. At the minimum height the label fills the
    // straight wall exactly, from lb = e5 to lt = e5 + Lh; in a higher cup it is centred on the
    // wall.
    const float Hc = std::max(e5 + Lh + e + 0.1f, H);
    const float c = e5 + (Hc - 0.1f - e);
    const float lb = (c - Lh) / 2, lt = (c + Lh) / 2;

    const float a0 = (Lo + 0.125f) * 6.2831855f;
    // Outlines have half width 1, so a key's second value is the real half width. The shared start
    // angle puts point i of both in the same direction, which lets a sweep pass from cup to
    // flange.
    food::RoundedRectangle cup(a0, 1.0f, L / W, rc / W, rc / W);
    food::RoundedRectangle top(a0, 1.0f, tl / tw, r / tw, r / tw);
    cup.SetSegments(food::kSweepSegments);
    top.SetSegments(food::kSweepSegments);
    const pharma::IShape* C = &cup;
    const pharma::IShape* F = &top;

    // Runs from the middle of the underside up the outer wall, around the flange's edge, and down
    // the inside to the middle of the floor, 0.1 above the underside.
    const food::SweepKey body[] = {
        {C, 0, e5, 2 * (hw - 2 * e5), 0},
        {C, hw - 2 * e5, 0, 2 * e5, 0},
        {C, hw - e5, 0, 2 * e5, 0},
        {C, hw, e5, 0, 2 * e},
        {C, hw, Hc - 0.1f - e, 0, 2 * e},
        {C, hw + d, Hc - 0.1f, 2 * d, 0},
        {F, htw, Hc - 0.1f, 0, 0},
        {F, htw, Hc, 0, 0},
        {C, hw - 0.1f + d, Hc, -2 * d, 0},
        {C, hw - 0.1f, Hc - e, 0, -2 * e},
        {C, hw - 0.1f, e5 + 0.1f, 0, -2 * e5},
        {C, hw - 0.1f - e5, 0.1f, -2 * e5, 0},
        {C, hw - 2 * e5, 0.1f, -2 * e5, 0},
        {C, 0, e5 + 0.1f, -2 * (hw - 2 * e5), 0},
    };
    // Held 0.01 off the wall so that the two surfaces do not coincide.
    const food::SweepKey label[] = {{C, hw + 0.01f, lb, 0, 0}, {C, hw + 0.01f, lt, 0, 0}};
    // The label's keys in reverse order, so the back is swept the opposite way.
    const food::SweepKey labelBack[] = {{C, hw + 0.01f, lt, 0, 0}, {C, hw + 0.01f, lb, 0, 0}};
    const float coverZ = Hc + 0.01f, backZ = Hc + 0.005f;
    // Goes from edge to middle, the back from middle to edge. With fb at most 0.04, the groove
    // between hw + fb and hw + 0.1 - fb keeps a flat floor at least 0.02 wide.
    const food::SweepKey cover[] = {
        {F, htw, coverZ, 0, 0},     {C, hw + 0.1f, coverZ + fb, 0, 0}, {C, hw + 0.1f - fb, coverZ, 0, 0},
        {C, hw + fb, coverZ, 0, 0}, {C, hw, coverZ + fb, 0, 0},        {C, 0, coverZ + fb, 0, 0},
    };
    const food::SweepKey coverBack[] = {
        {C, 0, backZ + fb, 0, 0},         {C, hw, backZ + fb, 0, 0},        {C, hw + fb, backZ, 0, 0},
        {C, hw + 0.1f - fb, backZ, 0, 0}, {C, hw + 0.1f, backZ + fb, 0, 0}, {F, htw, backZ, 0, 0},
    };

    struct Surface
    {
        const char* part;
        const char* material;
        bool cover;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    Surface surfaces[] = {
        {"Body", "Body", false, {}, {}},
        {"Label", "Label", false, {}, {}},
        {"LabelBack", "Label Back", false, {}, {}},
        {"Cover", "Cover", true, {}, {}},
        {"CoverBack", "Cover Back", true, {}, {}},
    };
    // The number before each key array is its length, so adding or dropping a key changes both.
    food::BuildSweptSurface(surfaces[0].vertices, surfaces[0].indices, 14, body, true, true);
    food::BuildSweptSurface(surfaces[1].vertices, surfaces[1].indices, 2, label, false, true);
    food::BuildSweptSurface(surfaces[2].vertices, surfaces[2].indices, 2, labelBack, false, false);
    food::BuildSweptSurface(surfaces[3].vertices, surfaces[3].indices, 6, cover, true, true);
    food::BuildSweptSurface(surfaces[4].vertices, surfaces[4].indices, 6, coverBack, true, true);

    std::vector<Vertex> placed[5];
    for (int s = 0; s < 5; ++s)
        placed[s] = surfaces[s].vertices;
    // Either length is 0 when its count is 0, but then the loops that divide by it do not run.
    const float packWidth = Nx * tw, packLength = Ny * tl;
    for (int row = 0; row < Ny; ++row) {
        for (int column = 0; column < Nx; ++column) {
            // Centres the grid on the origin with flanges touching: three cups of tw = 8 stand at
            // -8, 0 and 8, two at -4 and 4.
            const float ox = (column - (Nx - 1) / 2.0f) * tw, oy = (row - (Ny - 1) / 2.0f) * tl;
            const QString suffix = QString::asprintf("_%d_%d", column, row);
            for (int s = 0; s < 5; ++s) {
                const std::vector<Vertex>& source = surfaces[s].vertices;
                std::vector<Vertex>& target = placed[s];
                for (size_t i = 0; i < source.size(); ++i) {
                    const TVec3<float>& p = source[i].pos;
                    target[i].pos = {p.x + ox, p.y + oy, p.z};
                    if (!surfaces[s].cover)
                        continue;
                    // One picture spans the whole pack, or each cup repeats it. With two columns
                    // of tw = 8, the first flange covers u 0 to 0.5 in the shared picture and 0 to
                    // 1 in its own.
                    if (solidCoverMapping) {
                        target[i].u = (p.x + ox + packWidth / 2) / packWidth;
                        target[i].v = 1 - (p.y + oy + packLength / 2) / packLength;
                    } else {
                        target[i].u = (p.x + tw / 2) / tw;
                        target[i].v = 1 - (p.y + tl / 2) / tl;
                    }
                }
                // The next cup overwrites target, so a builder has to copy the vertices it keeps.
                builder->AddMesh(surfaces[s].part + suffix, target, surfaces[s].indices, surfaces[s].material,
                                 materials.value(surfaces[s].material).toMap());
            }
        }
    }
    builder->End();
}
