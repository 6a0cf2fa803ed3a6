// Templates of the box generators: the sliding box (round and square corners) and the
// tagged box. Sizes are those of the default pictures at 100 pixels a unit, so a new box shows
// its pictures undistorted; each model is centred on the origin in its rest pose.
#include "template_registry.h"

#include <cmath>
#include <stdexcept>

namespace modelgen {

namespace {

constexpr int kCornerSegments = 8; // per quarter circle
constexpr double kPaper = 0.04;    // wall thickness of the paper parts

// Sliding box: a paper sleeve open at the top with a window in its front, a clear plastic
// pane in the window, and an insert that is drawn up out of the sleeve.
constexpr double kSlidingWidth = 10.24;
constexpr double kSlidingLength = 2.05;
constexpr double kSlidingHeight = 11.86;
constexpr double kSlidingRadius = 0.3;
constexpr double kInsertClearance = 0.02;
constexpr double kInsertBelowRim = 0.05;
constexpr double kInsertTravel = 0.5; // share of the insert's height drawn out at the end

// Tagged box: a closed box whose upper front is covered by a tag; a bone moves the tag's
// lower edge (and the top of the front panel below it) up the front.
constexpr double kTaggedWidth = 10.24;
constexpr double kTaggedLength = 4.10;
constexpr double kTaggedHeight = 10.51;
// The tag's lower edge goes from 27/133 to 124/133 of the height: the front picture then
// covers 0.72932327 t + 0.20300752 of the height at tag position t.
constexpr double kTagEdgeStart = 27.0 / 133.0;
constexpr double kTagEdgeTravel = 97.0 / 133.0;

const std::array<float, 4> kPaperColour{0.93f, 0.92f, 0.88f, 1};
const std::array<float, 4> kInsideColour{0.5f, 0.5f, 0.5f, 1};

// Arc-length position of x along the flat stretch of a side running along x.
double ArcPositionOfX(const Polyline& side, double x)
{
    double s = 0;
    for (size_t i = 1; i < side.size(); ++i) {
        const Vec2 a = side[i - 1].p, b = side[i].p;
        const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        if (std::fabs(a.y - b.y) < 1e-12 && x >= lo && x <= hi)
            return s + std::fabs(x - a.x);
        s += Length(b - a);
    }
    throw std::invalid_argument("x is not on a flat stretch of the side");
}

UvMap PlanarTopDown(double width, double length, bool fromBack)
{
    // u across x from the left; v in depth: from the front edge (seen from below) or from
    // the back edge (seen from above), as the box faces are textured.
    return [=](Vec3 p) {
        const double u = (p.x + width / 2) / width;
        const double v = fromBack ? (length / 2 - p.y) / length : (p.y + length / 2) / length;
        return Vec2{u, v};
    };
}

GltfDocument SlidingBox(bool roundCorner)
{
    const double w = kSlidingWidth, l = kSlidingLength, h = kSlidingHeight, t = kPaper;
    const double r = roundCorner ? kSlidingRadius : 0;
    const double zb = -h / 2, zt = h / 2;
    const RoundedRect outer = MakeRoundedRect(w, l, r, kCornerSegments);
    const RoundedRect inner = MakeRoundedRect(w - 2 * t, l - 2 * t, std::max(r - t, 0.0), kCornerSegments);

    // The window: centred across, a little above the middle.
    const double wx = 0.3 * w, wz0 = -0.2 * h, wz1 = 0.3 * h;
    const WallHole outerHole{ArcPositionOfX(outer.sides[0], -wx), ArcPositionOfX(outer.sides[0], wx), wz0,
                             wz1};
    const WallHole innerHole{ArcPositionOfX(inner.sides[0], -wx), ArcPositionOfX(inner.sides[0], wx), wz0,
                             wz1};

    GltfDocument doc(roundCorner ? "Sliding Box Round" : "Sliding Box Square");
    const int root = doc.AddNode(roundCorner ? "Sliding Box Round" : "Sliding Box Square");

    Mesh sides[4];
    for (int k = 0; k < 4; ++k)
        AddWall(sides[k], outer.sides[k], zb, zt, Facing::Outward,
                k == 0 ? std::vector<WallHole>{outerHole} : std::vector<WallHole>{});
    Mesh bottom;
    AddCap(bottom, Loop(outer), zb, false, PlanarTopDown(w, l, false));

    Mesh inside;
    for (int k = 0; k < 4; ++k)
        AddWall(inside, inner.sides[k], zb + t, zt, Facing::Inward,
                k == 0 ? std::vector<WallHole>{innerHole} : std::vector<WallHole>{});
    AddCap(inside, Loop(inner), zb + t, true, PlanarTopDown(w, l, true));
    AddRing(inside, Loop(outer), Loop(inner), zt, true, PlanarTopDown(w, l, true));
    // The window's reveal: the cut edges of the wall, facing into the opening.
    const double yo = -l / 2, yi = -l / 2 + t;
    AddQuad(inside, {Vec3{-wx, yo, wz1}, Vec3{wx, yo, wz1}, Vec3{wx, yi, wz1}, Vec3{-wx, yi, wz1}},
            {0, 0, -1}, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    AddQuad(inside, {Vec3{-wx, yi, wz0}, Vec3{wx, yi, wz0}, Vec3{wx, yo, wz0}, Vec3{-wx, yo, wz0}}, {0, 0, 1},
            {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    AddQuad(inside, {Vec3{-wx, yi, wz1}, Vec3{-wx, yo, wz1}, Vec3{-wx, yo, wz0}, Vec3{-wx, yi, wz0}},
            {1, 0, 0}, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    AddQuad(inside, {Vec3{wx, yo, wz1}, Vec3{wx, yi, wz1}, Vec3{wx, yi, wz0}, Vec3{wx, yo, wz0}}, {-1, 0, 0},
            {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});

    // The paper box's parts in the order the generator lists its materials.
    const int front = doc.Material("Front", kPaperColour);
    const int back = doc.Material("Back", kPaperColour);
    const int left = doc.Material("Left", kPaperColour);
    const int right = doc.Material("Right", kPaperColour);
    const int bottomMat = doc.Material("Bottom", kPaperColour);
    const int insideMat = doc.Material("Inside", kInsideColour);
    doc.AddMeshNode("Paper Box", root, "Paper Box Front", sides[0], front);
    doc.AddMeshNode("Paper Box", root, "Paper Box Back", sides[2], back);
    doc.AddMeshNode("Paper Box", root, "Paper Box Left", sides[3], left);
    doc.AddMeshNode("Paper Box", root, "Paper Box Right", sides[1], right);
    doc.AddMeshNode("Paper Box", root, "Paper Box Bottom", bottom, bottomMat);
    doc.AddMeshNode("Paper Box", root, "Paper Box Inside", inside, insideMat);

    // The plastic pane fills the window in the middle of the wall's thickness.
    Mesh plastic;
    AddBox(plastic, {-wx, yo + 0.25 * t, wz0}, {wx, yo + 0.75 * t, wz1});
    doc.AddMeshNode("Plastic Box", root, "Plastic Box", plastic,
                    doc.Material("Plastic", {0.9f, 0.95f, 1.0f, 0.25f}, 0.1f));

    // The insert stands on the sleeve's inner bottom, just below the rim.
    const double c = kInsertClearance;
    const RoundedRect block =
        MakeRoundedRect(w - 2 * (t + c), l - 2 * (t + c), std::max(r - t - c, 0.0), kCornerSegments);
    const double iz0 = zb + t, iz1 = zt - kInsertBelowRim;
    Mesh insert;
    for (const Polyline& side : block.sides)
        AddWall(insert, side, iz0, iz1, Facing::Outward);
    AddCap(insert, Loop(block), iz1, true, PlanarTopDown(w, l, true));
    AddCap(insert, Loop(block), iz0, false, PlanarTopDown(w, l, false));
    const int insertNode =
        doc.AddMeshNode("Insert", root, "Insert", insert, doc.Material("Insert", kPaperColour));

    GltfChannel out;
    out.node = insertNode;
    out.path = AnimationPath::Translation;
    out.times = {0, 1};
    out.values = {{0, 0, 0, 0}, {0, 0, kInsertTravel * (iz1 - iz0), 0}};
    doc.AddAnimation("Draw Out Insert").channels.push_back(out);
    return doc;
}

GltfDocument TaggedBox()
{
    const double w = kTaggedWidth, h = kTaggedHeight, d = kPaper;
    const double yTag = -kTaggedLength / 2, yFront = yTag + d, yBack = kTaggedLength / 2;
    const double zb = -h / 2, zt = h / 2;
    const double zEdge = zb + kTagEdgeStart * h; // the tag's lower edge in the rest pose

    GltfDocument doc("Tagged Box");
    const int root = doc.AddNode("Tagged Box");

    // The box body without its front: the animated object supplies the front.
    const Vec3 bodyMin{-w / 2, yFront, zb}, bodyMax{w / 2, yBack, zt};
    struct StaticFace
    {
        BoxFace face;
        const char* material;
    };
    const StaticFace faces[] = {{BoxFace::Left, "Left"},
                                {BoxFace::Right, "Right"},
                                {BoxFace::Back, "Back"},
                                {BoxFace::Top, "Top"},
                                {BoxFace::Bottom, "Bottom"}};
    for (const StaticFace& f : faces) {
        Mesh m;
        AddBoxFace(m, bodyMin, bodyMax, f.face);
        doc.AddMeshNode("Static", root, std::string("Static ") + f.material, m,
                        doc.Material(f.material, kPaperColour));
    }

    // Joints: a fixed base at the bottom of the front and Bone01 on the tag's lower edge.
    const int base = doc.AddNode("BoneBase", root, {0, yFront, zb});
    const int bone = doc.AddNode("Bone01", base, {0, 0, zEdge - zb});
    const int skin = doc.AddSkin("Tag Skin", {base, bone}, base);
    auto jointOf = [&](Vec3 p) -> uint16_t { return std::fabs(p.z - zEdge) < 1e-9 ? 1 : 0; };

    // The front panel below the tag: its top edge follows the bone.
    Mesh front;
    AddBoxFace(front, {-w / 2, yFront, zb}, {w / 2, yFront, zEdge}, BoxFace::Front);
    BindRigid(front, 0, jointOf);

    // The tag: a thin card over the upper front, from the top edge down to the bone.
    Mesh tag;
    const Vec3 tagMin{-w / 2, yTag, zEdge}, tagMax{w / 2, yFront, zt};
    for (BoxFace f : {BoxFace::Front, BoxFace::Left, BoxFace::Right, BoxFace::Bottom, BoxFace::Top})
        AddBoxFace(tag, tagMin, tagMax, f);
    BindRigid(tag, 0, jointOf);

    const int frontNode =
        doc.AddMeshNode("Anim", root, "Anim Front", front, doc.Material("Front", kPaperColour));
    const int tagNode =
        doc.AddMeshNode("Anim", root, "Anim Tag", tag, doc.Material("Tag", {0.85f, 0.2f, 0.15f, 1}));
    doc.Node(frontNode).skin = skin;
    doc.Node(tagNode).skin = skin;

    GltfChannel move;
    move.node = bone;
    move.path = AnimationPath::Translation;
    move.times = {0, 1};
    move.values = {{0, 0, zEdge - zb, 0}, {0, 0, zEdge - zb + kTagEdgeTravel * h, 0}};
    doc.AddAnimation("Move Tag").channels.push_back(move);
    return doc;
}

} // namespace

void RegisterBoxTemplates(TemplateRegistry& registry)
{
    const std::string folder = "generators/boxes/resources/models";
    registry.Add({"boxes", folder, "sliding-round.gltf", [] { return SlidingBox(true); }});
    registry.Add({"boxes", folder, "sliding-square.gltf", [] { return SlidingBox(false); }});
    registry.Add({"boxes", folder, "tagged-box.gltf", [] { return TaggedBox(); }});
}

} // namespace modelgen
