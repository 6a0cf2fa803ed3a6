#include "binder_assembly.h"

#include <algorithm>
#include <cmath>

namespace {

const float kStrip = 0.34f;    // width of the spine strip
const float kCover = 0.03f;    // thickness of each cover section
const float kPageBlend = 0.3f; // blend between the leaves' width and their first page's width
const float kRingShrink = 0.85f;
const float kPi = 3.14159274f;
const float kCoilAdvance = 0.4f;
const float kPlacement[3] = {1.0f, 1.1f, 1.1f};

// The factor that brings an extent to a size; an extent of 0 (a missing section) is left as it
// is rather than scaled by an infinite factor.
float Factor(float size, float extent)
{
    return extent > 0.0f ? size / extent : 1.0f;
}

// A value a build can use: not finite counts as the lowest value.
float Usable(float value, float lowest)
{
    return std::isfinite(value) && value > lowest ? value : lowest;
}

void Gather(const MeshPartGroup& from, MeshPartGroup& into,
            std::initializer_list<std::pair<QString, const char*>> parts)
{
    for (const auto& part : parts)
        into.AddCopy(from.Find(part.first), QString::fromLatin1(part.second));
}

float ExtentX(const TBBox<float>& box)
{
    return box.IsValid() ? box.max.x - box.min.x : 0.0f;
}

} // namespace

void AssembleBinder(const MeshPartGroup& templ, const std::array<QString, 7>& names, const BinderShape& shape,
                    MeshPartGroup& output)
{
    // A cover must be wider than its spine strip, or the panel turns inside out; a damaged
    // record's values are built at the smallest the setters give.
    const float W = std::max(Usable(shape.width, 0.1f), kStrip + 0.01f);
    const float Hp = Usable(shape.height, 0.1f);
    const float a = std::isfinite(shape.coverAngle) ? shape.coverAngle : 0.0f;
    const int kind = std::clamp(shape.kind, 0, 2);

    // B. The sections, copied from the template under their output names.
    MeshPartGroup panel, tile, coverTop, coverBottom, bindingTop, bindingMid, bindingBottom;
    MeshPartGroup leavesBody, leavesTop, leavesBottom, leavesTile;
    Gather(templ, panel, {{"CoverMain", "Front"}, {"InsideMain", "Inside"}});
    Gather(templ, tile, {{names[0], "Front"}, {names[1], "Inside"}});
    Gather(templ, coverTop, {{"CoverTop", "Front"}, {"InsideTop", "Inside"}});
    Gather(templ, coverBottom, {{"CoverBottom", "Front"}, {"InsideBottom", "Inside"}});
    Gather(templ, bindingTop, {{names[4], "Coil"}});
    Gather(templ, bindingMid, {{names[5], "Coil"}});
    Gather(templ, bindingBottom, {{names[6], "Coil"}});
    Gather(templ, leavesBody, {{"LeavesMain", "Leaves"}, {"PaperMain", "Paper"}});
    Gather(templ, leavesTop, {{"LeavesTop", "Leaves"}, {"PaperTop", "Paper"}});
    Gather(templ, leavesBottom, {{"LeavesBottom", "Leaves"}, {"PaperBottom", "Paper"}});
    Gather(templ, leavesTile, {{names[2], "Paper"}, {names[3], "Leaves"}});

    // C. Cover sections and binding pieces at their sizes.
    const TVec3<float> P = panel.Extent(), E = tile.Extent();
    panel.Scale({Factor(W - kStrip, P.x), Factor(kCover, P.y), Factor(Hp, P.z)});
    const float k = Factor(kStrip, E.x);
    tile.Scale({k, Factor(kCover, E.y), k});
    for (MeshPartGroup* end : {&coverTop, &coverBottom}) {
        const TVec3<float> e = end->Extent();
        end->Scale({Factor(kStrip, e.x), Factor(kCover, e.y), Factor(kStrip, e.x)});
    }
    const float s = Factor(tile.Extent().z, bindingMid.Extent().z);
    for (MeshPartGroup* piece : {&bindingTop, &bindingMid, &bindingBottom})
        piece->Scale({s, s, k});

    // D. The spine strip: end pieces and as many hole tiles as fit; one ring per tile.
    panel.MoveMinTo({0, 0, 0});
    const float H = panel.Extent().z, tileH = tile.Extent().z, w = tile.Extent().x;
    const int N = tileH > 0.0f ? std::max(0, int(H / tileH)) : 0;
    const float R = (H - float(N) * tileH) * 0.5f;
    coverTop.Scale({1, 1, Factor(R, coverTop.Extent().z)});
    coverBottom.Scale({1, 1, Factor(R, coverBottom.Extent().z)});
    coverBottom.MoveMinTo({-w, 0, 0});
    coverTop.MoveMinTo({-w, 0, H - R});
    MeshPartGroup front, binding;
    front.Merge(panel);
    front.Merge(coverTop);
    front.Merge(coverBottom);
    const TVec3<float> bz = bindingMid.Box().IsValid() ? bindingMid.Box().min : TVec3<float>{0, 0, 0};
    const float dz0 = bindingMid.Box().IsValid() && tile.Box().IsValid() ? bz.z - tile.Box().min.z : 0.0f;
    tile.MoveMinTo({-w, 0, R});
    bindingMid.MoveMinTo({0, 0, R});
    for (int i = 0; i < N; ++i) {
        front.Merge(tile);
        binding.Merge(bindingMid);
        tile.Translate({0, 0, tileH});
        bindingMid.Translate({0, 0, tileH});
    }

    // E. Cover pictures across strip and panel; the back cover is the front one mirrored.
    const TBBox<float> coverBox = front.Box();
    front.MapPlanarUV("Front", coverBox, false);
    front.MapPlanarUV("Inside", coverBox, true);
    MeshPartGroup back;
    back.Assign(front);
    if (MeshPart* outer = back.Find("Front")) {
        outer->name = "Back";
        outer->material = "Back";
    }
    back.MirrorY();

    // F. The leaves between the covers.
    const float T = front.Extent().y, Wc = front.Extent().x;
    const float K = Wc * 0.5f / W - 2.0f * T;
    const float mainW = panel.Extent().x;
    MeshPartGroup leaves;
    leaves.Assign(leavesBody);
    const TVec3<float> L = leaves.Extent();
    const float pw = ExtentX(leaves.BoxOf("Paper"));
    const float ky = Factor(K, L.y);
    leaves.Scale({Factor(mainW, L.x + kPageBlend * (pw - L.x)), ky, Factor(H, L.z)});
    const TVec3<float> m = leaves.Box().min;
    leavesTop.Scale({Factor(coverTop.Extent().x, leavesTop.Extent().x), ky,
                     Factor(coverTop.Extent().z, leavesTop.Extent().z)});
    const float tw = leavesTop.Extent().x;
    if (!leavesTop.IsEmpty()) {
        leavesTop.MoveMinTo({m.x - tw, m.y, leaves.Box().max.z - leavesTop.Extent().z});
        leaves.Merge(leavesTop);
    }
    leavesBottom.Scale({Factor(coverBottom.Extent().x, leavesBottom.Extent().x), ky,
                        Factor(coverBottom.Extent().z, leavesBottom.Extent().z)});
    if (!leavesBottom.IsEmpty()) {
        leavesBottom.MoveMinTo({m.x - tw, m.y, leaves.Box().min.z});
        leaves.Merge(leavesBottom);
    }
    leavesTile.Scale({Factor(tile.Extent().x, ExtentX(leavesTile.BoxOf("Paper"))), ky,
                      Factor(tileH, leavesTile.Extent().z)});
    if (!leavesTile.IsEmpty() && !leaves.IsEmpty()) {
        leavesTile.MoveMinTo({m.x - tw, m.y, leaves.Box().min.z + R});
        for (int i = 0; i < N; ++i) {
            leaves.Merge(leavesTile);
            leavesTile.Translate({0, 0, tileH});
        }
    }
    leaves.MapPlanarUV("Paper", leaves.BoxOf("Paper"), false);

    // G. The binding's rings round the closed binder, with their end pieces.
    const bool bound = !binding.IsEmpty();
    if (bound) {
        binding.Scale({kRingShrink, kRingShrink, 1});
        bindingTop.Scale({kRingShrink, kRingShrink, Factor(R, bindingTop.Extent().z)});
        bindingBottom.Scale({kRingShrink, kRingShrink, Factor(R, bindingBottom.Extent().z)});
        if (!bindingTop.IsEmpty()) {
            bindingTop.Translate(
                {-kRingShrink * bz.x, -kRingShrink * bz.y, binding.Box().max.z - bindingTop.Box().min.z});
            binding.Merge(bindingTop);
        }
        if (!bindingBottom.IsEmpty()) {
            bindingBottom.Translate(
                {-kRingShrink * bz.x, -kRingShrink * bz.y,
                 binding.Box().min.z - bindingBottom.Extent().z - bindingBottom.Box().min.z});
            binding.Merge(bindingBottom);
        }
        const float f = kPlacement[kind];
        const TVec3<float> b = binding.Extent();
        const float hb = bindingBottom.Extent().z;
        binding.MoveMinTo({-f * b.x, (2.0f * T + K - b.y) * 0.5f, dz0 + R - hb});
    }

    // H. Leaves and back cover stacked behind the front cover.
    const TVec3<float> c = front.Box().min;
    leaves.MoveMinTo({c.x, c.y + T, c.z});
    back.MoveMinTo({c.x, c.y + T + K, c.z});

    // I. The front cover turned open about the binding (about the spine strip without one).
    const float angle = a * -kPi;
    Matrix M;
    if (bound) {
        if (kind == 0) {
            Matrix turn;
            Matrix::RotationAroundAxisAtPoint(turn, {0, 0, 1}, binding.Box().Center(), angle * 0.5f);
            binding.Transform(turn);
        }
        const TVec3<float> centre = binding.Box().Center();
        Matrix::RotationAroundAxisAtPoint(M, {0, 0, 1}, {centre.x, centre.y, 0}, angle);
    } else {
        Matrix::RotationAroundAxisAtPoint(M, {0, 0, 1}, {c.x + w * 0.5f, c.y + (2.0f * T + K) * 0.5f, 0},
                                          angle);
    }
    if (kind == 2)
        M.m[14] += a * bindingMid.Extent().z * kCoilAdvance;
    front.Transform(M);

    // J. Everything in order, centred across on the leaves and the binding.
    MeshPartGroup result;
    result.Append(front);
    result.Append(back);
    result.Append(binding);
    result.Append(leaves);
    TBBox<float> middle = TBBox<float>::Empty();
    if (const MeshPart* part = result.Find("Leaves"))
        middle.Grow(part->box);
    if (const MeshPart* part = result.Find("Coil"))
        middle.Grow(part->box);
    if (middle.IsValid())
        result.Translate({-(middle.min.x + middle.max.x) * 0.5f, -(middle.min.y + middle.max.y) * 0.5f, 0});
    output.Append(result);
}
