// Template of the comb, wire and coil ring binders. The generator cuts it into sections and
// stretches each to the binder's size, so only the shapes and proportions matter: a cover panel
// with its lining, the spine strip of the cover (one hole tile per kind and two end pieces), the
// block of leaves with its first page, its own spine strip, and per kind one ring of the binding
// placed along z as it sits against its hole tile.
//
// Frame: x across the cover (the spine strip from -0.34 to 0, the panel beyond), y through the
// closed binder (front cover 0 .. 0.03, leaves 0.03 .. 0.47, back cover beyond), z along the
// spine from 0 to 12.
#include "template_registry.h"

#include <cmath>

namespace modelgen {

namespace {

constexpr double kStrip = 0.34;  // width of the spine strip
constexpr double kCover = 0.03;  // thickness of a cover
constexpr double kLeaves = 0.44; // thickness of the block of leaves
constexpr double kHeight = 12.0; // height of the template binder
constexpr double kPanel = 8.06;  // width of the cover panel
constexpr double kLeavesW = 7.9; // width of the leaves beside the strip
constexpr double kEnd = 0.2;     // height of each spine end piece in the template
constexpr int kRingSides = 8;    // sides of a ring's cross-section
constexpr int kRingSteps = 48;   // steps of a full turn

const std::array<float, 4> kCoverColour{0.15f, 0.25f, 0.55f, 1};
const std::array<float, 4> kInsideColour{0.85f, 0.85f, 0.9f, 1};
const std::array<float, 4> kPaperColour{0.97f, 0.97f, 0.95f, 1};
const std::array<float, 4> kLeavesColour{0.94f, 0.94f, 0.94f, 1};
const std::array<float, 4> kMetalColour{0.75f, 0.75f, 0.78f, 1};
const std::array<float, 4> kCombColour{0.05f, 0.05f, 0.05f, 1};

// One kind of binding: the pitch of its holes, the hole in each tile and the shape of its ring.
struct Kind
{
    const char* name;
    double tile;           // hole pitch along z
    double x0, x1, z0, z1; // the hole within its tile (x from -0.34 to 0, z from 0 to tile)
};

const Kind kKinds[] = {
    {"Comb", 0.7, -0.26, -0.04, 0.12, 0.58},
    {"Wire", 0.42, -0.28, -0.12, 0.1, 0.32},
    {"Coil", 0.32, -0.28, -0.12, 0.08, 0.24},
};

// The ring: a circle round the closed binder (0.5 thick) through the holes.
constexpr double kRingCentreX = -0.4;
constexpr double kRingCentreY = 0.25;
constexpr double kRingRadius = 0.36;

Vec2 Uv(double u, double v)
{
    return {u, v};
}

// The faces of a box that the filter keeps, textured per face.
void AddBoxFaces(Mesh& mesh, Vec3 min, Vec3 max, std::initializer_list<BoxFace> faces)
{
    for (BoxFace face : faces)
        AddBoxFace(mesh, min, max, face);
}

// A plate in an xz plane at depth y with a rectangular hole, facing along ±y: four quads round
// the hole. u across x and v down z over the plate.
void AddPlateWithHole(Mesh& mesh, double y, double facing, double x0, double x1, double z0, double z1,
                      double hx0, double hx1, double hz0, double hz1)
{
    const Vec3 n{0, facing, 0};
    auto quad = [&](double ax, double az, double bx, double bz) {
        auto uv = [&](double x, double z) { return Uv((x - x0) / (x1 - x0), (z1 - z) / (z1 - z0)); };
        AddQuad(mesh, {Vec3{ax, y, az}, Vec3{bx, y, az}, Vec3{bx, y, bz}, Vec3{ax, y, bz}}, n,
                {uv(ax, az), uv(bx, az), uv(bx, bz), uv(ax, bz)});
    };
    quad(x0, z0, x1, hz0);   // below the hole
    quad(x0, hz1, x1, z1);   // above it
    quad(x0, hz0, hx0, hz1); // beside it, toward the spine edge
    quad(hx1, hz0, x1, hz1); // beside it, toward the panel
}

// The four walls of a rectangular hole through y0 .. y1, facing into the hole.
void AddHoleWalls(Mesh& mesh, double y0, double y1, double hx0, double hx1, double hz0, double hz1)
{
    const std::array<Vec2, 4> uv{Uv(0, 0), Uv(1, 0), Uv(1, 1), Uv(0, 1)};
    AddQuad(mesh, {Vec3{hx0, y0, hz0}, Vec3{hx1, y0, hz0}, Vec3{hx1, y1, hz0}, Vec3{hx0, y1, hz0}}, {0, 0, 1},
            uv);
    AddQuad(mesh, {Vec3{hx0, y0, hz1}, Vec3{hx1, y0, hz1}, Vec3{hx1, y1, hz1}, Vec3{hx0, y1, hz1}},
            {0, 0, -1}, uv);
    AddQuad(mesh, {Vec3{hx0, y0, hz0}, Vec3{hx0, y1, hz0}, Vec3{hx0, y1, hz1}, Vec3{hx0, y0, hz1}}, {1, 0, 0},
            uv);
    AddQuad(mesh, {Vec3{hx1, y0, hz0}, Vec3{hx1, y1, hz0}, Vec3{hx1, y1, hz1}, Vec3{hx1, y0, hz1}},
            {-1, 0, 0}, uv);
}

// A tube along the path with an elliptic cross-section: `radial` across the path in the xy
// plane, `along` perpendicular to that. Open ends; u along the path, v round it.
void AddTube(Mesh& mesh, const std::vector<Vec3>& path, double radial, double along)
{
    const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
    const size_t count = path.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec3 t = Normalized(path[std::min(i + 1, count - 1)] - path[i > 0 ? i - 1 : 0]);
        const Vec3 up = std::fabs(t.z) > 0.9 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
        const Vec3 side = Normalized(Cross(t, up));
        const Vec3 other = Normalized(Cross(side, t));
        for (int j = 0; j <= kRingSides; ++j) {
            const double a = 2 * std::acos(-1.0) * j / kRingSides;
            const Vec3 offset = side * (std::cos(a) * radial) + other * (std::sin(a) * along);
            const Vec3 normal = Normalized(side * (std::cos(a) / radial) + other * (std::sin(a) / along));
            mesh.AddVertex(path[i] + offset, normal, Uv(double(i) / (count - 1), double(j) / kRingSides));
        }
    }
    const uint32_t row = kRingSides + 1;
    for (size_t i = 0; i + 1 < count; ++i) {
        for (uint32_t j = 0; j < kRingSides; ++j) {
            const uint32_t a = first + uint32_t(i) * row + j, b = a + 1, c = a + row, d = c + 1;
            const Vec3 out = mesh.normals[a] + mesh.normals[d];
            AddOrientedTriangle(mesh, a, b, d, out);
            AddOrientedTriangle(mesh, a, d, c, out);
        }
    }
}

// Points of the ring's circle from angle a0 to a1 (radians), z running from z0 to z1.
std::vector<Vec3> Arc(double a0, double a1, double z0, double z1, int steps)
{
    std::vector<Vec3> points;
    for (int k = 0; k <= steps; ++k) {
        const double f = double(k) / steps;
        const double a = a0 + (a1 - a0) * f;
        points.push_back({kRingCentreX + kRingRadius * std::cos(a), kRingCentreY + kRingRadius * std::sin(a),
                          z0 + (z1 - z0) * f});
    }
    return points;
}

// One ring of the binding, z from 0 to the tile's height.
Mesh Ring(const Kind& kind)
{
    const double pi = std::acos(-1.0);
    const double mid = (kind.z0 + kind.z1) / 2;
    Mesh ring;
    const std::string name = kind.name;
    if (name == "Comb") {
        // A flat plastic finger curled from the back bar at the spine's far side round through
        // the hole, and the piece of back bar it grows from.
        AddTube(ring, Arc(pi * 1.06, pi * 2.94, mid, mid, kRingSteps), 0.02, (kind.z1 - kind.z0) * 0.42);
        const double bx = kRingCentreX - kRingRadius;
        AddBox(ring, {bx - 0.03, kRingCentreY - 0.12, 0}, {bx + 0.01, kRingCentreY + 0.12, kind.tile});
    } else if (name == "Wire") {
        // Twin loops of wire through one hole, joined along the spine's far side.
        for (double z : {kind.z0 + 0.04, kind.z1 - 0.04})
            AddTube(ring, Arc(pi, 3 * pi, z, z, kRingSteps), 0.012, 0.012);
        const double bx = kRingCentreX - kRingRadius;
        AddTube(ring, {Vec3{bx, kRingCentreY, 0.012}, Vec3{bx, kRingCentreY, kind.tile - 0.012}}, 0.012,
                0.012);
    } else {
        // One turn of the coil: it rises by a pitch per turn and passes the front cover at the
        // hole's middle height.
        const double cross = -std::asin(kRingCentreY / kRingRadius);
        AddTube(
            ring,
            Arc(cross - pi, cross + pi, mid - kind.tile / 2 + 0.014, mid + kind.tile / 2 - 0.014, kRingSteps),
            0.014, 0.014);
    }
    return ring;
}

// The comb's and the wire's end pieces: the stretch of back bar (or wire) beyond the last ring,
// from z0 to z1; the coil has none.
Mesh EndPiece(const Kind& kind, double z0, double z1)
{
    Mesh end;
    const double bx = kRingCentreX - kRingRadius;
    if (std::string(kind.name) == "Comb")
        AddBox(end, {bx - 0.03, kRingCentreY - 0.12, z0}, {bx + 0.01, kRingCentreY + 0.12, z1});
    else
        AddTube(end, {Vec3{bx, kRingCentreY, z0 + 0.012}, Vec3{bx, kRingCentreY, z1 - 0.012}}, 0.012, 0.012);
    return end;
}

GltfDocument Binders()
{
    GltfDocument doc("Binders");
    const int root = doc.AddNode("Binders");
    const int cover = doc.Material("Front", kCoverColour, 0.5f);
    const int inside = doc.Material("Inside", kInsideColour, 0.6f);
    const int paper = doc.Material("Paper", kPaperColour);
    const int leaves = doc.Material("Leaves", kLeavesColour);
    const int metal = doc.Material("Coil", kMetalColour, 0.3f);
    const int comb = doc.Material("Comb", kCombColour, 0.4f);

    // The cover: a panel and the two end pieces of its spine strip, each with its lining on the
    // high-y face.
    auto coverPiece = [&](const char* outer, const char* lining, Vec3 min, Vec3 max, bool spineEdge) {
        Mesh shell;
        AddBoxFaces(shell, min, max, {BoxFace::Front, BoxFace::Bottom, BoxFace::Top});
        AddBoxFace(shell, min, max, spineEdge ? BoxFace::Left : BoxFace::Right);
        Mesh face;
        AddBoxFace(face, min, max, BoxFace::Back);
        doc.AddMeshNode(outer, root, outer, shell, cover);
        doc.AddMeshNode(lining, root, lining, face, inside);
    };
    coverPiece("CoverMain", "InsideMain", {0, 0, 0}, {kPanel, kCover, kHeight}, false);
    coverPiece("CoverBottom", "InsideBottom", {-kStrip, 0, 0}, {0, kCover, kEnd}, true);
    coverPiece("CoverTop", "InsideTop", {-kStrip, 0, kHeight - kEnd}, {0, kCover, kHeight}, true);

    // The leaves: the block with its first page toward the front cover, and its strip's ends.
    const double y0 = kCover, y1 = kCover + kLeaves;
    auto leavesPiece = [&](const char* block, const char* page, Vec3 min, Vec3 max, bool spineEdge) {
        Mesh body;
        AddBoxFaces(body, min, max, {BoxFace::Back, BoxFace::Bottom, BoxFace::Top});
        AddBoxFace(body, min, max, spineEdge ? BoxFace::Left : BoxFace::Right);
        Mesh first;
        AddBoxFace(first, min, max, BoxFace::Front);
        doc.AddMeshNode(block, root, block, body, leaves);
        doc.AddMeshNode(page, root, page, first, paper);
    };
    leavesPiece("LeavesMain", "PaperMain", {0, y0, 0.1}, {kLeavesW, y1, kHeight - 0.1}, false);
    leavesPiece("LeavesBottom", "PaperBottom", {-kStrip, y0, 0.1}, {0, y1, 0.1 + kEnd}, true);
    leavesPiece("LeavesTop", "PaperTop", {-kStrip, y0, kHeight - 0.1 - kEnd}, {0, y1, kHeight - 0.1}, true);

    // Per kind: the hole tiles of the cover and of the leaves, and one ring of the binding, all
    // just above the bottom end pieces.
    for (const Kind& kind : kKinds) {
        const std::string k = kind.name;
        const double z0 = kEnd, z1 = kEnd + kind.tile;
        const double hz0 = z0 + kind.z0, hz1 = z0 + kind.z1;

        Mesh tile;
        AddPlateWithHole(tile, 0, -1, -kStrip, 0, z0, z1, kind.x0, kind.x1, hz0, hz1);
        AddBoxFace(tile, {-kStrip, 0, z0}, {0, kCover, z1}, BoxFace::Left);
        AddHoleWalls(tile, 0, kCover, kind.x0, kind.x1, hz0, hz1);
        Mesh lining;
        AddPlateWithHole(lining, kCover, 1, -kStrip, 0, z0, z1, kind.x0, kind.x1, hz0, hz1);
        doc.AddMeshNode(k + "Hole", root, k + "Hole", tile, cover);
        doc.AddMeshNode(k + "InsideHole", root, k + "InsideHole", lining, inside);

        const double lz0 = z0 + 0.1, lz1 = lz0 + kind.tile;
        Mesh page;
        AddPlateWithHole(page, y0, -1, -kStrip, 0, lz0, lz1, kind.x0, kind.x1, lz0 + kind.z0, lz0 + kind.z1);
        Mesh block;
        AddPlateWithHole(block, y1, 1, -kStrip, 0, lz0, lz1, kind.x0, kind.x1, lz0 + kind.z0, lz0 + kind.z1);
        AddBoxFace(block, {-kStrip, y0, lz0}, {0, y1, lz1}, BoxFace::Left);
        AddHoleWalls(block, y0, y1, kind.x0, kind.x1, lz0 + kind.z0, lz0 + kind.z1);
        doc.AddMeshNode(k + "PaperHole", root, k + "PaperHole", page, paper);
        doc.AddMeshNode(k + "LeavesHole", root, k + "LeavesHole", block, leaves);

        Mesh ring = Ring(kind);
        for (Vec3& p : ring.positions)
            p.z += z0;
        doc.AddMeshNode(k + "BinderMid_High", root, k + "BinderMid_High", ring, k == "Comb" ? comb : metal);
        if (k != "Coil") {
            const int material = k == "Comb" ? comb : metal;
            doc.AddMeshNode(k + "BinderTop_High", root, k + "BinderTop_High",
                            EndPiece(kind, kHeight - kEnd, kHeight), material);
            doc.AddMeshNode(k + "BinderBottom_High", root, k + "BinderBottom_High", EndPiece(kind, 0, kEnd),
                            material);
        }
    }
    return doc;
}

// The Angle-D binder: boards wrapped in one cover (back, spine, front), a ring mechanism on the
// back board and a block of leaves. Frame: x across the boards from the spine (x = 0), y across
// the spine (the back board on the +y side), z up. Closed in the modelled pose; the take opens
// it: over its first half the front board swings 94 degrees about the front hinge, over its
// second half spine and front turn 90 degrees about the back hinge, so that the binder lies open.
constexpr double kDBoard = 7.0;    // board width
constexpr double kDSpine = 3.0;    // spine width, the closed binder's thickness
constexpr double kDHeight = 10.77; // the cover picture's 1024 x 649 over two boards and the spine
constexpr double kDBoardThick = 0.08;

// The outer face (toward +y or -y), the inner face and the four edge faces of one board from x0
// to x1 at depth y0 .. y1; u across the wrap-around picture from u0 (at x0) to u1 (at x1).
void AddBoard(Mesh& cover, Mesh& inside, double x0, double x1, double y0, double y1, double u0, double u1,
              bool outwardPlusY)
{
    const double h = kDHeight;
    auto uvOf = [&](double x, double z) { return Uv(u0 + (u1 - u0) * (x - x0) / (x1 - x0), (h - z) / h); };
    const double yo = outwardPlusY ? y1 : y0, yi = outwardPlusY ? y0 : y1;
    const Vec3 no{0, outwardPlusY ? 1.0 : -1.0, 0};
    AddQuad(cover, {Vec3{x0, yo, 0}, Vec3{x1, yo, 0}, Vec3{x1, yo, h}, Vec3{x0, yo, h}}, no,
            {uvOf(x0, 0), uvOf(x1, 0), uvOf(x1, h), uvOf(x0, h)});
    AddQuad(inside, {Vec3{x0, yi, 0}, Vec3{x1, yi, 0}, Vec3{x1, yi, h}, Vec3{x0, yi, h}}, -no,
            {uvOf(x0, 0), uvOf(x1, 0), uvOf(x1, h), uvOf(x0, h)});
    AddBoxFaces(cover, {x0, y0, 0}, {x1, y1, h}, {BoxFace::Right, BoxFace::Bottom, BoxFace::Top});
}

// A D-shaped ring standing on the mechanism at height z: straight along the spine side, round
// toward the front board.
std::vector<Vec3> DRing(double z)
{
    const double pi = std::acos(-1.0);
    const double xs = 0.45, yTop = kDSpine / 2 - kDBoardThick - 0.15,
                 yBottom = -kDSpine / 2 + kDBoardThick + 0.25;
    const double r = (yTop - yBottom) / 2, cy = (yTop + yBottom) / 2;
    std::vector<Vec3> points;
    for (int k = 0; k <= kRingSteps / 2; ++k) {
        const double a = pi / 2 - pi * k / (kRingSteps / 2);
        points.push_back({xs + r * std::cos(a), cy + r * std::sin(a), z});
    }
    for (int k = 1; k <= 8; ++k)
        points.push_back({xs, yBottom + (yTop - yBottom) * k / 8, z});
    return points;
}

std::array<double, 4> TurnAboutZ(double degrees)
{
    const double a = degrees * std::acos(-1.0) / 180 / 2;
    return {0, 0, std::sin(a), std::cos(a)};
}

GltfDocument AngleD()
{
    GltfDocument doc("Angle-D Binder");
    const int root = doc.AddNode("Angle-D Binder");
    const int coverMat = doc.Material("Cover", kCoverColour, 0.5f);
    const int insideMat = doc.Material("Inside", kInsideColour, 0.6f);
    const int pageMat = doc.Material("Page", kPaperColour);
    const int leavesMat = doc.Material("Leaves", kLeavesColour);
    const int metalMat = doc.Material("Metal", kMetalColour, 0.3f);

    // Joints: a fixed base, the back hinge and, under it, the front hinge.
    const double half = kDSpine / 2;
    const int base = doc.AddNode("Binder Base", root);
    const int backHinge = doc.AddNode("Back Hinge", base, {0, half, 0});
    const int frontHinge = doc.AddNode("Front Hinge", backHinge, {0, -kDSpine, 0});
    const int skin = doc.AddSkin("Cover Skin", {base, backHinge, frontHinge}, base);

    // The wrap-around picture: u from the back board's open edge over the spine to the front's.
    const double d = 2 * kDBoard + kDSpine;
    const double uBack = kDBoard / d, uSpine = (kDBoard + kDSpine) / d;
    Mesh cover, inside;
    AddBoard(cover, inside, 0, kDBoard, half - kDBoardThick, half, uBack, 0, true);
    BindRigid(cover, 0, [](Vec3) -> uint16_t { return 0; });
    BindRigid(inside, 0, [](Vec3) -> uint16_t { return 0; });
    size_t c0 = cover.VertexCount(), i0 = inside.VertexCount();
    // The spine: a board across y on the spine side, its outer face toward -x.
    {
        const double h = kDHeight, x0 = -kDBoardThick, x1 = 0;
        auto uvOf = [&](double y, double z) {
            return Uv(uBack + (uSpine - uBack) * (half - y) / kDSpine, (h - z) / h);
        };
        AddQuad(cover, {Vec3{x0, half, 0}, Vec3{x0, -half, 0}, Vec3{x0, -half, h}, Vec3{x0, half, h}},
                {-1, 0, 0}, {uvOf(half, 0), uvOf(-half, 0), uvOf(-half, h), uvOf(half, h)});
        AddQuad(inside, {Vec3{x1, half, 0}, Vec3{x1, -half, 0}, Vec3{x1, -half, h}, Vec3{x1, half, h}},
                {1, 0, 0}, {uvOf(half, 0), uvOf(-half, 0), uvOf(-half, h), uvOf(half, h)});
        AddBoxFaces(cover, {x0, -half, 0}, {x1, half, h}, {BoxFace::Bottom, BoxFace::Top});
    }
    BindRigid(cover, c0, [](Vec3) -> uint16_t { return 1; });
    BindRigid(inside, i0, [](Vec3) -> uint16_t { return 1; });
    c0 = cover.VertexCount();
    i0 = inside.VertexCount();
    AddBoard(cover, inside, 0, kDBoard, -half, -half + kDBoardThick, uSpine, 1, false);
    BindRigid(cover, c0, [](Vec3) -> uint16_t { return 2; });
    BindRigid(inside, i0, [](Vec3) -> uint16_t { return 2; });
    const int coverNode = doc.AddMeshNode("Cover", root, "Cover", cover, coverMat);
    const int insideNode = doc.AddMeshNode("Inside", root, "Inside", inside, insideMat);
    doc.Node(coverNode).skin = skin;
    doc.Node(insideNode).skin = skin;

    // The mechanism on the back board: a plate along the spine and two D rings.
    Mesh fixer;
    const double plateY = half - kDBoardThick;
    AddBoxFaces(fixer, {0.2, plateY - 0.12, 1.2}, {0.7, plateY, kDHeight - 1.2},
                {BoxFace::Left, BoxFace::Right, BoxFace::Front, BoxFace::Bottom, BoxFace::Top});
    for (double z : {2.6, kDHeight - 2.6})
        AddTube(fixer, DRing(z), 0.05, 0.05);
    doc.AddMeshNode("FixerBase", root, "FixerBase", fixer, metalMat);

    // The leaves on the rings, their first page toward the front board.
    const Vec3 lmin{0.25, -half + kDBoardThick + 0.35, 0.3},
        lmax{kDBoard - 0.2, plateY - 0.3, kDHeight - 0.3};
    Mesh leaves, page;
    AddBoxFaces(leaves, lmin, lmax,
                {BoxFace::Left, BoxFace::Right, BoxFace::Back, BoxFace::Bottom, BoxFace::Top});
    AddBoxFace(page, lmin, lmax, BoxFace::Front);
    doc.AddMeshNode("Page", root, "Page", page, pageMat);
    doc.AddMeshNode("Leaves", root, "Leaves", leaves, leavesMat);

    GltfAnimation& open = doc.AddAnimation("Open Cover");
    GltfChannel front;
    front.node = frontHinge;
    front.path = AnimationPath::Rotation;
    front.times = {0, 0.5, 1};
    front.values = {TurnAboutZ(0), TurnAboutZ(-94), TurnAboutZ(-94)};
    open.channels.push_back(front);
    GltfChannel back;
    back.node = backHinge;
    back.path = AnimationPath::Rotation;
    back.times = {0, 0.5, 1};
    back.values = {TurnAboutZ(0), TurnAboutZ(0), TurnAboutZ(-90)};
    open.channels.push_back(back);
    return doc;
}

} // namespace

void RegisterBinderTemplates(TemplateRegistry& registry)
{
    const std::string folder = "generators/binders/resources/models";
    registry.Add({"binders", folder, "binders.gltf", [] { return Binders(); }});
    registry.Add({"binders", folder, "angle-d.gltf", [] { return AngleD(); }});
}

} // namespace modelgen
