// Templates of the book generators: the standing books (hard cover with both spines and a dust
// jacket, paperback in three poses, paperback with rounded corners, stepback in three poses,
// magazine) and the opened spreads (hard cover, paperback and magazine, each opened near the
// beginning, in the middle and near the end).
//
// Standing books: x across the cover with the spine at x = 0 and the fore-edge at the highest x, y
// through the thickness with the front cover facing -y, z up from 0. Spreads: the open pages in the
// x-y plane, x across both pages (the front cover on the -x side), y up the page, z the small
// thickness. Sizes in centimetres, those of the default pictures. Parts whose pictures wrap round
// the cover have a row of vertices at mid height, where the generators measure the cover's
// arc length.
#include "book_shapes.h"
#include "template_registry.h"

#include <cmath>

namespace modelgen {

namespace {

const double kPi = std::acos(-1.0);
const std::vector<double> kRows{0, 0.5, 1};

const std::array<float, 4> kCloth{0.12f, 0.23f, 0.37f, 1};
const std::array<float, 4> kPaperCover{0.95f, 0.91f, 0.84f, 1};
const std::array<float, 4> kPages{0.97f, 0.95f, 0.9f, 1};
const std::array<float, 4> kEndsheet{0.75f, 0.75f, 0.75f, 1};
const std::array<float, 4> kHeadband{0.5f, 0.15f, 0.15f, 1};
const std::array<float, 4> kJacket{0.18f, 0.37f, 0.3f, 1};
const std::array<float, 4> kJacketInside{0.94f, 0.94f, 0.94f, 1};
const std::array<float, 4> kStaple{0.7f, 0.7f, 0.72f, 1};

std::array<float, 4> ColourOf(const std::string& material)
{
    if (material == "Leaves" || material == "Spread" || material == "Left" || material == "Right")
        return kPages;
    if (material == "Endsheet")
        return kEndsheet;
    if (material == "Headband")
        return kHeadband;
    if (material == "Staple")
        return kStaple;
    if (material == "Dust Jacket Backside")
        return kJacketInside;
    if (material.rfind("Dust Jacket", 0) == 0)
        return kJacket;
    return material == "Stepback" ? kJacket : kPaperCover;
}

// Adds one part: a node of that name holding one mesh of one material.
void AddPart(GltfDocument& doc, int root, const std::string& name, Mesh mesh, const std::string& material)
{
    const std::string meshName = name + " (" + material + ")";
    doc.AddMeshNode(name, root, meshName, std::move(mesh), doc.Material(material, ColourOf(material), 0.9f));
}

// The texture of a page face: u across, v down the page.
std::function<Vec2(Vec3)> PageUv(double x0, double x1, double u0, double u1, double zTop, double zBottom)
{
    return [=](Vec3 p) {
        const double t = (p.x - x0) / (x1 - x0);
        return Vec2{u0 + (u1 - u0) * t, (zTop - p.z) / (zTop - zBottom)};
    };
}

// ---------------------------------------------------------------------------------------------
// Soft covers: the paperbacks, the stepback and the magazine.

struct SoftBook
{
    double width; // spine to fore-edge
    double height;
    double thickness;      // over the covers
    double cover;          // thickness of the cover card
    double corner;         // radius of the spine's corners (0 for a folded magazine spine)
    double foreCorner = 0; // radius of the rounded fore-edge corners
};

// The cover of a soft book: the back from its fore-edge edge to the spine, the spine, the front
// to its fore-edge edge. `hinge` > 0 puts a crease into the front at that x, which `opened`
// turns the rest of the front about.
struct SoftCover
{
    Wrap wrap{{0, 0}, {0, 0}};
    size_t backEnd = 0, spineEnd = 0;
    size_t hingeStart = 0; // first point of the front after the crease (0: no crease)
};

std::vector<Vec2> AtY(const std::vector<double>& xs, double y)
{
    std::vector<Vec2> points;
    for (double x : xs)
        points.push_back({x, y});
    return points;
}

SoftCover MakeSoftCover(const SoftBook& b, double hinge, double opened)
{
    const double W = b.width, h = b.thickness / 2, c = b.cover, r = b.corner;
    // Where the faces meet the spine: its corners, or the fold of a magazine.
    const double faceStart = r > 0 ? r : h;
    SoftCover s;
    s.wrap = Wrap({W, h - c}, {W, h - c});
    s.wrap.Line({W, h}, {W, h - c});
    // The faces follow the stations of a rounded fore-edge corner where there is one.
    std::vector<double> xs =
        b.foreCorner > 0 ? CornerStations(faceStart, W, b.foreCorner, 10, 8) : Stations(faceStart, W, 12);
    std::vector<double> back(xs.rbegin(), xs.rend());
    back.erase(back.begin()); // W itself is where the face starts
    s.wrap.Through(AtY(back, h), AtY(back, h - c));
    if (r > 0) {
        // The spine owns its corners.
        s.backEnd = s.wrap.Last();
        s.wrap.Arc({r, h - r}, r, r - c, 90, 180, 4);
        s.wrap.Line({0, -h + r}, {c, -h + r}, 2);
        s.wrap.Arc({r, -h + r}, r, r - c, 180, 270, 4);
    } else {
        // A folded spine: half a circle round the thickness, split in the middle.
        s.wrap.Arc({h, 0}, h, h - c, 90, 180, 8);
        s.backEnd = s.wrap.Last();
        s.wrap.Arc({h, 0}, h, h - c, 180, 270, 8);
    }
    s.spineEnd = s.wrap.Last();
    std::vector<double> front(xs.begin() + 1, xs.end());
    if (hinge > 0) {
        std::vector<double> before, after;
        for (double x : front)
            (x < hinge ? before : after).push_back(x);
        before.push_back(hinge);
        s.wrap.Through(AtY(before, -h), AtY(before, -h + c));
        s.hingeStart = s.wrap.Last() + 1;
        s.wrap.Through(AtY(after, -h), AtY(after, -h + c));
    } else {
        s.wrap.Through(AtY(front, -h), AtY(front, -h + c));
    }
    s.wrap.Line({W, -h + c}, {W, -h + c});
    if (hinge > 0)
        s.wrap.Rotate(s.hingeStart, s.wrap.Last(), {hinge, -h}, -opened);
    return s;
}

Heights SoftHeights(const SoftBook& b)
{
    return b.foreCorner > 0 ? RoundedForeEdge(0, b.height, b.width, b.foreCorner) : FlatHeights(0, b.height);
}

// The cover parts of a soft book: "Cover Full" (one picture round back, spine and front),
// "Endsheet" (the inside) and the partial pieces with their own pictures.
void AddSoftCoverParts(GltfDocument& doc, int root, const SoftBook& b, SoftCover s, bool withSpine)
{
    const Heights heights = SoftHeights(b);
    const size_t last = s.wrap.Last();
    Wrap full = s.wrap;
    full.SetU(0, last, 0, 1);
    Mesh cover;
    AddWrapSurface(cover, full, 0, last, true, heights, kRows, 0, b.height);
    AddWrapEdge(cover, full, 0, last, true, heights);
    AddWrapEdge(cover, full, 0, last, false, heights);
    AddPart(doc, root, "Cover Full", std::move(cover), "Cover");

    Mesh inside;
    AddWrapSurface(inside, full, 0, last, false, heights, kRows, 0, b.height);
    AddPart(doc, root, "Endsheet", std::move(inside), "Endsheet");

    struct Piece
    {
        const char* name;
        const char* material;
        size_t first, last;
    };
    std::vector<Piece> pieces;
    if (withSpine)
        pieces.push_back({"Spine Partial", "Spine", s.backEnd + 1, s.spineEnd});
    pieces.push_back({"Front Partial", "Front", withSpine ? s.spineEnd + 1 : s.backEnd + 1, last});
    pieces.push_back({"Back Partial", "Back", 0, s.backEnd});
    for (const Piece& piece : pieces) {
        Wrap own = s.wrap;
        own.SetU(piece.first, piece.last, 0, 1);
        Mesh m;
        AddWrapSurface(m, own, piece.first, piece.last, true, heights, kRows, 0, b.height);
        AddWrapEdge(m, own, piece.first, piece.last, true, heights);
        AddWrapEdge(m, own, piece.first, piece.last, false, heights);
        AddPart(doc, root, piece.name, std::move(m), piece.material);
    }
}

// The page block inside a soft cover, from x0 to the fore-edge.
Mesh SoftPageBlock(const SoftBook& b, double x0, double y0, double y1)
{
    const std::vector<double> xs =
        b.foreCorner > 0 ? CornerStations(x0, b.width, b.foreCorner, 10, 8) : Stations(x0, b.width, 4);
    Mesh block;
    AddStandingPageEdges(block, xs, y0, y1, SoftHeights(b));
    return block;
}

const SoftBook kPaperbackBook{13.0, 20.0, 2.4, 0.04, 0.12};
// The crease of an opened front cover: past the rigid spine band of a twentieth of the width.
const double kHingeShare = 0.08;

GltfDocument Paperback(int pose)
{
    const SoftBook& b = kPaperbackBook;
    const double h = b.thickness / 2, c = b.cover;
    const char* names[] = {"Paperback Closed", "Paperback Slightly Opened", "Paperback Opened"};
    GltfDocument doc(names[pose]);
    const int root = doc.AddNode(names[pose]);
    const double hinge = kHingeShare * b.width;
    const double coverAngle = pose == 0 ? 0 : pose == 1 ? 25 * kPi / 180 : 75 * kPi / 180;
    const SoftCover cover = MakeSoftCover(b, pose == 0 ? 0 : hinge, coverAngle);

    // A few leaves go with the opened cover; the block keeps the rest.
    const double bundle = pose == 2 ? 0.25 : 0;
    const double blockFront = -h + c + bundle;
    AddPart(doc, root, "Leaves", SoftPageBlock(b, b.corner, blockFront, h - c), "Leaves");
    AddSoftCoverParts(doc, root, b, cover, true);
    if (pose == 0)
        return doc;

    // The first page the opened cover shows: the right half of the spread's picture.
    Mesh spread;
    std::vector<double> xs;
    for (int k = 0; k <= 8; ++k)
        xs.push_back(hinge + (b.width - hinge) * k / 8);
    AddFaceAlongX(spread, xs, blockFront, true, FlatHeights(0, b.height), kRows,
                  PageUv(hinge, b.width, 0.5, 1, b.height, 0));
    if (pose == 2) {
        // The opened leaves: their inner face is the spread's left page, seen from the block.
        const double y0 = -h + c, y1 = blockFront;
        Mesh left;
        std::vector<double> back(xs.rbegin(), xs.rend());
        AddFaceAlongX(left, back, y1, false, FlatHeights(0, b.height), kRows,
                      PageUv(b.width, hinge, 0, 0.5, b.height, 0));
        RotateAboutZ(left, 0, {hinge, y1}, -60 * kPi / 180);
        // Put together so that the left page comes first in u.
        const uint32_t base = static_cast<uint32_t>(left.VertexCount());
        for (size_t i = 0; i < spread.VertexCount(); ++i)
            left.AddVertex(spread.positions[i], spread.normals[i], spread.uvs[i]);
        for (uint32_t i : spread.indices)
            left.indices.push_back(base + i);
        AddPart(doc, root, "Spread", std::move(left), "Spread");

        Mesh leaves;
        // The part of the leaves that stays glued at the spine, then the opened part with its
        // blank outer face.
        AddStandingPageEdges(leaves, {b.corner, hinge}, y0, y1, FlatHeights(0, b.height));
        const size_t opened = leaves.VertexCount();
        AddStandingPageEdges(leaves, xs, y0, y1, FlatHeights(0, b.height));
        AddFaceAlongX(leaves, xs, y0, true, FlatHeights(0, b.height), kRows, [](Vec3) {
            return Vec2{0.5, 0.5};
        });
        RotateAboutZ(leaves, opened, {hinge, y1}, -60 * kPi / 180);
        AddPart(doc, root, "Leaves2", std::move(leaves), "Leaves");
    } else {
        AddPart(doc, root, "Spread", std::move(spread), "Spread");
    }
    return doc;
}

GltfDocument PaperbackRoundedCorners()
{
    SoftBook b = kPaperbackBook;
    b.foreCorner = 1.2;
    GltfDocument doc("Paperback Rounded Corners");
    const int root = doc.AddNode("Paperback Rounded Corners");
    const double h = b.thickness / 2;
    AddPart(doc, root, "Leaves", SoftPageBlock(b, b.corner, -h + b.cover, h - b.cover), "Leaves");
    AddSoftCoverParts(doc, root, b, MakeSoftCover(b, 0, 0), true);
    return doc;
}

// The stepback: a paperback with a shorter panel on its front, from the spine.
GltfDocument Stepback(int pose)
{
    const SoftBook& b = kPaperbackBook;
    const double h = b.thickness / 2, c = b.cover;
    const char* names[] = {"Stepback Closed", "Stepback Slightly Opened", "Stepback Opened"};
    GltfDocument doc(names[pose]);
    const int root = doc.AddNode(names[pose]);
    const SoftCover cover = MakeSoftCover(b, 0, 0);

    AddPart(doc, root, "Leaves", SoftPageBlock(b, b.corner, -h + c, h - c), "Leaves");
    // The panel: 8 wide, over the front cover, creased near the spine where it opens.
    const double panelWidth = 8.0, panelThickness = 0.03, yOut = -h - panelThickness, yIn = -h - 0.004;
    const double crease = kHingeShare * b.width;
    const double angle = pose == 0 ? 0 : pose == 1 ? 20 * kPi / 180 : 40 * kPi / 180;
    Wrap panel({0, yIn}, {0, yIn});
    panel.Line({0, yOut}, {0, yIn});
    const size_t creaseAt = panel.Line({crease, yOut}, {crease, yIn}, 1);
    panel.Line({panelWidth, yOut}, {panelWidth, yIn}, 6);
    panel.Line({panelWidth, yIn}, {panelWidth, yIn});
    if (pose > 0)
        panel.Rotate(creaseAt + 1, panel.Last(), {crease, yOut}, -angle);
    panel.SetU(1, panel.Last() - 1, 0, 1);
    const Heights flat = FlatHeights(0, b.height);

    // Its outside and the inside of the front cover that the panel covers, as printed faces.
    Mesh outside;
    AddWrapSurface(outside, panel, 1, panel.Last() - 1, true, flat, kRows, 0, b.height);
    Mesh edges;
    AddWrapSurface(edges, panel, 0, 1, true, flat, kRows, 0, b.height);
    AddWrapSurface(edges, panel, panel.Last() - 1, panel.Last(), true, flat, kRows, 0, b.height);
    AddWrapEdge(edges, panel, 0, panel.Last(), true, flat);
    AddWrapEdge(edges, panel, 0, panel.Last(), false, flat);
    Mesh inside;
    AddWrapSurface(inside, panel, 1, panel.Last() - 1, false, flat, kRows, 0, b.height);

    AddSoftCoverParts(doc, root, b, cover, true);
    if (pose == 0) {
        AddPart(doc, root, "Stepback", std::move(outside), "Stepback");
        AddPart(doc, root, "StepbackBack", std::move(edges), "Stepback");
        AddPart(doc, root, "StepbackBack", std::move(inside), "Endsheet");
    } else {
        // Opened, the panel's edges belong with its outside.
        const uint32_t base = static_cast<uint32_t>(outside.VertexCount());
        for (size_t i = 0; i < edges.VertexCount(); ++i)
            outside.AddVertex(edges.positions[i], edges.normals[i], edges.uvs[i]);
        for (uint32_t i : edges.indices)
            outside.indices.push_back(base + i);
        AddPart(doc, root, "Stepback", std::move(outside), "Stepback");
        AddPart(doc, root, "StepbackBack", std::move(inside), "Endsheet");
    }
    return doc;
}

GltfDocument Magazine()
{
    const SoftBook b{21.0, 28.0, 0.5, 0.02, 0};
    const double h = b.thickness / 2, c = b.cover;
    GltfDocument doc("Magazine");
    const int root = doc.AddNode("Magazine");
    const SoftCover cover = MakeSoftCover(b, 0, 0);

    // Cover Full, the inside and the two halves (no spine of its own).
    {
        const Heights heights = FlatHeights(0, b.height);
        const size_t last = cover.wrap.Last();
        Wrap full = cover.wrap;
        full.SetU(0, last, 0, 1);
        Mesh outside;
        AddWrapSurface(outside, full, 0, last, true, heights, kRows, 0, b.height);
        AddWrapEdge(outside, full, 0, last, true, heights);
        AddWrapEdge(outside, full, 0, last, false, heights);
        AddPart(doc, root, "Cover Full", std::move(outside), "Cover");
    }

    // The block of folded sheets: round at the fold, flat at the fore-edge.
    const double inner = h - c;
    // Counter-clockwise from above: up the fore-edge, then round the fold from +y to -y.
    std::vector<Vec2> ccw{{b.width, -inner}, {b.width, inner}};
    const std::vector<Vec2> round = HalfEllipseBack({h, 0}, inner, inner, 10);
    for (size_t k = round.size(); k-- > 0;)
        ccw.push_back(round[k]);
    auto acrossY = [inner](Vec3 p) { return Vec2{(p.y + inner) / (2 * inner), p.x / 21.0}; };
    Mesh leaves;
    AddPolygon(leaves, ccw, b.height, true, acrossY);
    AddPolygon(leaves, ccw, 0, false, acrossY);
    AddStandingPageEdges(leaves, {b.width - 1e-6, b.width}, -inner, inner, FlatHeights(0, b.height));
    AddPart(doc, root, "Leaves", std::move(leaves), "Leaves");

    // Two staples through the fold.
    Mesh staples;
    for (double zc : {0.25 * b.height, 0.75 * b.height}) {
        AddBox(staples, {-0.02, -0.03, zc - 0.6}, {0.004, 0.03, zc + 0.6});
    }
    AddPart(doc, root, "Staple", std::move(staples), "Staple");

    Mesh inside;
    AddWrapSurface(inside, cover.wrap, 0, cover.wrap.Last(), false, FlatHeights(0, b.height), kRows, 0,
                   b.height);
    AddPart(doc, root, "Endsheet", std::move(inside), "Endsheet");

    // The centre spread: the innermost sheet, its two pages back to back in the middle.
    Mesh centre;
    const std::vector<double> xs{h, b.width / 2, b.width};
    AddFaceAlongX(centre, xs, 0, true, FlatHeights(0, b.height), kRows,
                  PageUv(h, b.width, 0.5, 0, b.height, 0));
    AddFaceAlongX(centre, xs, 0, false, FlatHeights(0, b.height), kRows,
                  PageUv(h, b.width, 0.5, 1, b.height, 0));
    AddPart(doc, root, "Spread", std::move(centre), "Spread");

    // The halves of the cover that carry the back and the front pictures.
    const Heights heights = FlatHeights(0, b.height);
    const struct
    {
        const char* name;
        const char* material;
        size_t first, last;
    } pieces[] = {{"Back Partial", "Back", 0, cover.backEnd},
                  {"Front Partial", "Front", cover.backEnd + 1, cover.wrap.Last()}};
    for (const auto& piece : pieces) {
        Mesh m;
        Wrap own = cover.wrap;
        own.SetU(piece.first, piece.last, 0, 1);
        AddWrapSurface(m, own, piece.first, piece.last, true, heights, kRows, 0, b.height);
        AddWrapEdge(m, own, piece.first, piece.last, true, heights);
        AddWrapEdge(m, own, piece.first, piece.last, false, heights);
        AddPart(doc, root, piece.name, std::move(m), piece.material);
    }
    return doc;
}

// ---------------------------------------------------------------------------------------------
// The hard cover book with its dust jacket.

struct HardCoverSizes
{
    double width = 16.0; // spine to the boards' fore-edge
    double height = 24.0;
    double half = 1.8; // half the thickness over the boards
    double board = 0.3;
    double boardStart = 0.45; // where the boards begin and the spine cloth ends
    double cloth = 0.08;      // thickness of the spine
    double flatCorner = 0.15;
    double overhang = 0.3; // of the boards beyond the pages
    double blockHalf = 1.45;
    double jacketGap = 0.02;
    double flaps = 7.0;
};

// The outside of the boards and the two spines, as one wrap each way round.
struct HardCoverWrap
{
    Wrap wrap{{0, 0}, {0, 0}};
    size_t backEnd, spineEnd;
};

HardCoverWrap HardCoverCloth(const HardCoverSizes& s, bool flat)
{
    const double W = s.width, h = s.half, b = s.board, x0 = s.boardStart, t = s.cloth, r = s.flatCorner;
    HardCoverWrap c;
    c.wrap = Wrap({W, h - b}, {W, h - b});
    c.wrap.Line({W, h}, {W, h - b});
    c.wrap.Line({x0, h}, {x0, h - b}, 14);
    c.backEnd = c.wrap.Last();
    // The spine's cloth is thinner than the boards.
    c.wrap.Jump({x0, h - t});
    if (flat) {
        c.wrap.Line({r, h}, {r, h - t}, 1);
        c.wrap.Arc({r, h - r}, r, r - t, 90, 180, 4);
        c.wrap.Line({0, -h + r}, {t, -h + r}, 4);
        c.wrap.Arc({r, -h + r}, r, r - t, 180, 270, 4);
        c.wrap.Line({x0, -h}, {x0, -h + t}, 1);
    } else {
        // Half an ellipse from board to board through the spine's middle at x = 0, walked from
        // the back (+y) to the front (-y), normals from the ellipse's gradient.
        const std::vector<Vec2> outer = HalfEllipseBack({x0, 0}, x0, h, 16);
        const std::vector<Vec2> inner = HalfEllipseBack({x0, 0}, x0 - t, h - t, 16);
        std::vector<Vec2> o(outer.rbegin(), outer.rend()), i(inner.rbegin(), inner.rend()), n;
        for (const Vec2& p : o)
            n.push_back(Normalized(Vec2{(p.x - x0) / (x0 * x0), p.y / (h * h)}));
        c.wrap.Smooth(o, i, n);
    }
    c.spineEnd = c.wrap.Last();
    c.wrap.Jump({x0, -h + b});
    c.wrap.Line({W, -h}, {W, -h + b}, 14);
    c.wrap.Line({W, -h + b}, {W, -h + b});
    return c;
}

// The jacket round the boards and a flat-backed spine, from the back flap's fold to the front
// flap's fold; inner points are its inside.
HardCoverWrap JacketWrap(const HardCoverSizes& s)
{
    const double W = s.width, h = s.half, b = s.board, g = s.jacketGap, x0 = s.boardStart, r = s.flatCorner;
    const double fold = b / 2 + g;
    HardCoverWrap j;
    j.wrap = Wrap({W, h - b - g}, {W, h - b - g + 0.01});
    j.wrap.Arc({W, h - b / 2}, fold, fold - 0.01, -90, 90, 8);
    j.wrap.Line({x0, h + g}, {x0, h + g - 0.01}, 14);
    j.backEnd = j.wrap.Last();
    j.wrap.Line({r, h + g}, {r, h + g - 0.01}, 1);
    j.wrap.Arc({r, h - r}, r + g, r + g - 0.01, 90, 180, 4);
    j.wrap.Line({-g, -h + r}, {-g + 0.01, -h + r}, 4);
    j.wrap.Arc({r, -h + r}, r + g, r + g - 0.01, 180, 270, 4);
    j.wrap.Line({x0, -h - g}, {x0, -h - g + 0.01}, 1);
    j.spineEnd = j.wrap.Last();
    j.wrap.Line({W, -h - g}, {W, -h - g + 0.01}, 14);
    j.wrap.Arc({W, -h + b / 2}, fold, fold - 0.01, -90, 90, 8);
    return j;
}

GltfDocument HardCover()
{
    const HardCoverSizes s;
    const double W = s.width, H = s.height, h = s.half, b = s.board;
    GltfDocument doc("Hard Cover Book");
    const int root = doc.AddNode("Hard Cover Book");
    const Heights boards = FlatHeights(0, H);

    const HardCoverWrap curve = HardCoverCloth(s, false), flat = HardCoverCloth(s, true);
    // Wrapped u: the boards share their u in both spines; each spine spans the same range.
    const double boardLength = curve.wrap.Length(0, curve.backEnd);
    const double spineLength = curve.wrap.Length(curve.backEnd, curve.spineEnd);
    const double total = 2 * boardLength + spineLength;
    const double u1 = boardLength / total, u2 = 1 - u1;
    Wrap curveFull = curve.wrap, flatFull = flat.wrap;
    for (Wrap* w : {&curveFull, &flatFull}) {
        const HardCoverWrap& c = w == &curveFull ? curve : flat;
        w->SetU(0, c.backEnd, 0, u1);
        w->SetU(c.backEnd + 1, c.spineEnd, u1, u2);
        w->SetU(c.spineEnd + 1, w->Last(), u2, 1);
    }

    auto surface = [&](const Wrap& w, size_t first, size_t last, bool edges) {
        Mesh m;
        AddWrapSurface(m, w, first, last, true, boards, kRows, 0, H);
        if (edges) {
            AddWrapEdge(m, w, first, last, true, boards);
            AddWrapEdge(m, w, first, last, false, boards);
        }
        return m;
    };
    auto join = [](Mesh a, const Mesh& b2) {
        const uint32_t base = static_cast<uint32_t>(a.VertexCount());
        for (size_t i = 0; i < b2.VertexCount(); ++i)
            a.AddVertex(b2.positions[i], b2.normals[i], b2.uvs[i]);
        for (uint32_t i : b2.indices)
            a.indices.push_back(base + i);
        return a;
    };

    // The boards' outsides (with their edges) and the spines.
    AddPart(doc, root, "Cover Full",
            join(surface(curveFull, 0, curve.backEnd, true),
                 surface(curveFull, curve.spineEnd + 1, curveFull.Last(), true)),
            "Cover");
    AddPart(doc, root, "Cover Spine Curve Full", surface(curveFull, curve.backEnd + 1, curve.spineEnd, true),
            "Cover");
    AddPart(doc, root, "Cover Spine Flat Full", surface(flatFull, flat.backEnd + 1, flat.spineEnd, true),
            "Cover");
    {
        Wrap own = curve.wrap;
        own.SetU(curve.spineEnd + 1, own.Last(), 0, 1);
        AddPart(doc, root, "Front Partial", surface(own, curve.spineEnd + 1, own.Last(), true), "Front");
        own.SetU(0, curve.backEnd, 0, 1);
        AddPart(doc, root, "Back Partial", surface(own, 0, curve.backEnd, true), "Back");
        own.SetU(curve.backEnd + 1, curve.spineEnd, 0, 1);
        AddPart(doc, root, "Spine Curve Partial", surface(own, curve.backEnd + 1, curve.spineEnd, true),
                "Spine");
        Wrap ownFlat = flat.wrap;
        ownFlat.SetU(flat.backEnd + 1, flat.spineEnd, 0, 1);
        AddPart(doc, root, "Spine Flat Partial", surface(ownFlat, flat.backEnd + 1, flat.spineEnd, true),
                "Spine");
    }

    // The page block: rounded at the back to sit in either spine.
    const double top = H - s.overhang, bottom = s.overhang, fore = W - s.overhang, bh = s.blockHalf;
    {
        // Counter-clockwise from above: up the fore-edge, then round the back from +y to -y.
        const std::vector<Vec2> backCurve = HalfEllipseBack({0.75, 0}, 0.55, bh, 12);
        std::vector<Vec2> outline{{fore, -bh}, {fore, bh}};
        for (size_t k = backCurve.size(); k-- > 0;)
            outline.push_back(backCurve[k]);
        auto acrossY = [bh, W](Vec3 p) { return Vec2{(p.y + bh) / (2 * bh), p.x / W}; };
        Mesh leaves;
        AddPolygon(leaves, outline, top, true, acrossY);
        AddPolygon(leaves, outline, bottom, false, acrossY);
        AddStandingPageEdges(leaves, {fore - 1e-6, fore}, -bh, bh, FlatHeights(bottom, top));
        AddPart(doc, root, "Leaves", std::move(leaves), "Leaves");
    }

    // Inside: the boards' inner faces and their ends by the spine.
    {
        Mesh inside;
        AddWrapSurface(inside, curve.wrap, 0, curve.backEnd, false, boards, kRows, 0, H);
        AddWrapSurface(inside, curve.wrap, curve.spineEnd + 1, curve.wrap.Last(), false, boards, kRows, 0, H);
        for (double side : {1.0, -1.0}) {
            const double y0 = side * (h - b), y1 = side * (h - s.cloth);
            AddQuad(inside,
                    {Vec3{s.boardStart, y0, 0}, Vec3{s.boardStart, y1, 0}, Vec3{s.boardStart, y1, H},
                     Vec3{s.boardStart, y0, H}},
                    {-1, 0, 0}, {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}});
        }
        AddPart(doc, root, "Endsheet", std::move(inside), "Endsheet");
    }
    for (const HardCoverWrap* c : {&curve, &flat}) {
        Mesh back;
        AddWrapSurface(back, c->wrap, c->backEnd + 1, c->spineEnd, false, boards, kRows, 0, H);
        AddPart(doc, root, c == &curve ? "Cover Spine Curve Back" : "Cover Spine Flat Back", std::move(back),
                "Endsheet");
    }

    // Headbands at the head and the foot of the block's back.
    for (bool curved : {true, false}) {
        Mesh band;
        for (double z : {top - 0.06, bottom + 0.06}) {
            std::vector<Vec3> path;
            if (curved) {
                for (const Vec2& p : HalfEllipseBack({0.75, 0}, 0.6, bh - 0.05, 12))
                    path.push_back({p.x, p.y, z});
            } else {
                path = {{0.2, -bh + 0.1, z}, {0.2, bh - 0.1, z}};
            }
            AddTube(band, path, 0.08, 6);
        }
        AddPart(doc, root, curved ? "Headband Curve" : "Headband Flat", std::move(band), "Headband");
    }

    // The dust jacket.
    const HardCoverWrap jacket = JacketWrap(s);
    const double flapLength = s.flaps;
    const double jacketLength = jacket.wrap.Length(0, jacket.wrap.Last());
    const double all = jacketLength + 2 * flapLength;
    Wrap jacketFull = jacket.wrap;
    jacketFull.SetU(0, jacketFull.Last(), flapLength / all, 1 - flapLength / all);
    AddPart(doc, root, "Dust Jacket Full", surface(jacketFull, 0, jacketFull.Last(), false), "Dust Jacket");
    {
        Mesh inside;
        AddWrapSurface(inside, jacketFull, 0, jacketFull.Last(), false, boards, kRows, 0, H);
        AddPart(doc, root, "Dust Jacket Backside", std::move(inside), "Dust Jacket Backside");
    }
    {
        Wrap own = jacket.wrap;
        own.SetU(jacket.spineEnd + 1, own.Last(), 0, 1);
        AddPart(doc, root, "Jacket Front Partial", surface(own, jacket.spineEnd + 1, own.Last(), false),
                "Dust Jacket Front");
        own.SetU(0, jacket.backEnd, 0, 1);
        AddPart(doc, root, "Jacket Back Partial", surface(own, 0, jacket.backEnd, false), "Dust Jacket Back");
        own.SetU(jacket.backEnd + 1, jacket.spineEnd, 0, 1);
        AddPart(doc, root, "Jacket Spine Partial", surface(own, jacket.backEnd + 1, jacket.spineEnd, false),
                "Dust Jacket Spine");
    }

    // The flaps inside the boards, between the boards and the block: printed side to the block.
    const double yFlap = h - b - s.jacketGap;
    const std::vector<double> flapXs{W - flapLength, W - flapLength / 2, W};
    auto flapFace = [&](double y, bool facingFront, double u0, double u1) {
        Mesh m;
        AddFaceAlongX(m, flapXs, y, facingFront, boards, kRows, PageUv(W - flapLength, W, u0, u1, H, 0));
        return m;
    };
    const double uBack = flapLength / all;
    AddPart(doc, root, "Jacket Front Flap Partial", flapFace(-yFlap, false, 1, 0), "Dust Jacket Front Flap");
    AddPart(doc, root, "Jacket Back Flap Partial", flapFace(yFlap, true, 0, 1), "Dust Jacket Back Flap");
    AddPart(doc, root, "Flaps Full",
            join(flapFace(-yFlap, false, 1, 1 - uBack), flapFace(yFlap, true, 0, uBack)), "Dust Jacket");
    AddPart(doc, root, "Flaps Back",
            join(flapFace(-yFlap + 0.01, true, 0, 1), flapFace(yFlap - 0.01, false, 0, 1)),
            "Dust Jacket Backside");
    return doc;
}

// ---------------------------------------------------------------------------------------------
// Spreads: books lying open.

struct SpreadSizes
{
    double pageWidth;
    double pageHeight;
    double block;    // thickness of all the pages
    double cover;    // thickness of the cover (boards)
    double overhang; // of the cover beyond the pages
    bool endsheet;
    bool hardCover;
};

// Height of a page stack's top at distance d from the gutter: low in the gutter, rising quickly
// and flat after `rise`.
double StackTop(double d, double stack, double gutter, double rise)
{
    if (d >= rise)
        return stack;
    const double t = d / rise;
    return gutter + (stack - gutter) * (1 - (1 - t) * (1 - t));
}

GltfDocument Spread(const SpreadSizes& s, const std::string& name, double leftShare)
{
    GltfDocument doc(name);
    const int root = doc.AddNode(name);
    const double X = s.pageWidth + s.overhang, Y = s.pageHeight / 2 + s.overhang;
    const double jacket = s.hardCover ? 0.02 : 0; // room under the boards for the jacket
    const double zCover0 = jacket, zCover1 = jacket + s.cover;
    const double zPages = zCover1 + (s.hardCover ? 0.02 : 0); // the flaps lie between
    const double stacks[2] = {leftShare * s.block, (1 - leftShare) * s.block};
    const double gutter = 0.4 * std::min(stacks[0], stacks[1]);
    const double rise = std::min(2.5, 0.3 * s.pageWidth);
    const double ph = s.pageHeight / 2;

    // Stations from the gutter out, close together where the pages bend.
    std::vector<double> ds;
    for (int k = 0; k <= 12; ++k)
        ds.push_back(rise * (k / 12.0) * (k / 12.0));
    for (int k = 1; k <= 6; ++k)
        ds.push_back(rise + (s.pageWidth - rise) * k / 6);

    // The open pages: left (-x) and right (+x), u from the outer edge of the left page to the
    // outer edge of the right one for "Spread", each page on its own for "Left" and "Right".
    struct Page
    {
        Mesh mesh;
        double length = 0;
    };
    auto page = [&](int side, double u0, double u1) {
        const double sign = side == 0 ? -1 : 1;
        std::vector<double> along{0};
        for (size_t k = 1; k < ds.size(); ++k) {
            const double dz =
                StackTop(ds[k], stacks[side], gutter, rise) - StackTop(ds[k - 1], stacks[side], gutter, rise);
            along.push_back(along.back() + std::hypot(ds[k] - ds[k - 1], dz));
        }
        Mesh m;
        const uint32_t base = static_cast<uint32_t>(m.VertexCount());
        for (size_t k = 0; k < ds.size(); ++k) {
            const double e = 1e-4;
            const double slope = (StackTop(ds[k] + e, stacks[side], gutter, rise) -
                                  StackTop(std::max(0.0, ds[k] - e), stacks[side], gutter, rise)) /
                                 (ds[k] + e - std::max(0.0, ds[k] - e));
            const Vec3 n = Normalized(Vec3{-sign * slope, 0, 1});
            const double z = zPages + StackTop(ds[k], stacks[side], gutter, rise);
            const double u = u0 + (u1 - u0) * along[k] / along.back();
            for (double y : {ph, 0.0, -ph})
                m.AddVertex({sign * ds[k], y, z}, n, {u, (ph - y) / (2 * ph)});
        }
        for (uint32_t k = 0; k + 1 < ds.size(); ++k)
            for (uint32_t r = 0; r < 2; ++r) {
                const uint32_t a = base + k * 3 + r, b = a + 3;
                AddOrientedTriangle(m, a, b, b + 1, {0, 0, 1});
                AddOrientedTriangle(m, b + 1, a + 1, a, {0, 0, 1});
            }
        return m;
    };

    // The cover: its outside under the book and round its edges, its inside on top.
    Mesh cover;
    AddQuad(cover, {Vec3{X, -Y, zCover0}, Vec3{-X, -Y, zCover0}, Vec3{-X, Y, zCover0}, Vec3{X, Y, zCover0}},
            {0, 0, -1}, {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}});
    for (BoxFace f : {BoxFace::Left, BoxFace::Right, BoxFace::Front, BoxFace::Back})
        AddBoxFace(cover, {-X, -Y, zCover0}, {X, Y, zCover1}, f);
    Mesh inside;
    AddBoxFace(inside, {-X, -Y, zCover0}, {X, Y, zCover1}, BoxFace::Top);
    if (s.endsheet) {
        AddPart(doc, root, "Cover", std::move(cover), "Cover");
        AddPart(doc, root, "Endsheet", std::move(inside), "Endsheet");
    } else {
        const uint32_t base = static_cast<uint32_t>(cover.VertexCount());
        for (size_t i = 0; i < inside.VertexCount(); ++i)
            cover.AddVertex(inside.positions[i], inside.normals[i], inside.uvs[i]);
        for (uint32_t i : inside.indices)
            cover.indices.push_back(base + i);
        AddPart(doc, root, "Cover", std::move(cover), "Cover");
    }

    if (s.hardCover) {
        // Headbands at the head and the foot of the spine, in the gutter.
        Mesh bands;
        for (double y : {ph, -ph})
            AddTube(bands, {{-0.35, y, zPages + 0.06}, {0.35, y, zPages + 0.06}}, 0.07, 6);
        AddPart(doc, root, "Headband", std::move(bands), "Headband");
    }

    // The page edges: the ends of both stacks, following the bend, and their fore-edges.
    Mesh leaves;
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? -1 : 1;
        for (double y : {ph, -ph}) {
            const Vec3 n{0, y > 0 ? 1.0 : -1.0, 0};
            const uint32_t base = static_cast<uint32_t>(leaves.VertexCount());
            for (double d : ds) {
                const double t = StackTop(d, stacks[side], gutter, rise);
                leaves.AddVertex({sign * d, y, zPages}, n, {0, d / s.pageWidth});
                leaves.AddVertex({sign * d, y, zPages + t}, n, {1, d / s.pageWidth});
            }
            for (uint32_t k = 0; k + 1 < ds.size(); ++k) {
                const uint32_t a = base + 2 * k, b = a + 2;
                AddOrientedTriangle(leaves, a, b, b + 1, n);
                AddOrientedTriangle(leaves, b + 1, a + 1, a, n);
            }
        }
        const double x = sign * s.pageWidth, t = stacks[side];
        const Vec3 n{sign, 0, 0};
        AddQuad(
            leaves,
            {Vec3{x, -ph, zPages}, Vec3{x, ph, zPages}, Vec3{x, ph, zPages + t}, Vec3{x, -ph, zPages + t}}, n,
            {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}});
    }
    AddPart(doc, root, "Leaves", std::move(leaves), "Leaves");

    Mesh both = page(0, 0.5, 0);
    {
        const Mesh right = page(1, 0.5, 1);
        const uint32_t base = static_cast<uint32_t>(both.VertexCount());
        for (size_t i = 0; i < right.VertexCount(); ++i)
            both.AddVertex(right.positions[i], right.normals[i], right.uvs[i]);
        for (uint32_t i : right.indices)
            both.indices.push_back(base + i);
    }
    AddPart(doc, root, "Spread", std::move(both), "Spread");
    AddPart(doc, root, "Left", page(0, 1, 0), "Left");
    AddPart(doc, root, "Right", page(1, 0, 1), "Right");

    if (s.hardCover) {
        // The jacket under the boards, folded round their outer edges onto their insides.
        const double g = 0.02, xs = s.block / 2, fold = (zCover1 + g) / 2, flap = 7.0;
        // u of the jacket's picture: back flap, back, spine, front, front flap.
        const double foldLength = kPi * fold;
        const double total = 2 * (flap + foldLength + X);
        auto uAt = [&](double s0) { return s0 / total; };
        auto sheet = [&](double x0, double x1, double z, bool up, double s0, double s1) {
            Mesh m;
            const Vec3 n{0, 0, up ? 1.0 : -1.0};
            AddQuad(m, {Vec3{x0, -Y, z}, Vec3{x1, -Y, z}, Vec3{x1, Y, z}, Vec3{x0, Y, z}}, n,
                    {Vec2{uAt(s0), 1}, Vec2{uAt(s1), 1}, Vec2{uAt(s1), 0}, Vec2{uAt(s0), 0}});
            return m;
        };
        // Along the jacket from the back flap's end: the back is on the +x side.
        const double sBack = flap + foldLength, sSpine0 = sBack + (X - xs), sSpine1 = sSpine0 + 2 * xs;
        const double sFront = sSpine1 + (X - xs);
        AddPart(doc, root, "Jacket Back", sheet(X, xs, 0, false, sBack, sSpine0), "Dust Jacket");
        AddPart(doc, root, "Jacket Spine", sheet(xs, -xs, 0, false, sSpine0, sSpine1), "Dust Jacket");
        AddPart(doc, root, "Jacket Front", sheet(-xs, -X, 0, false, sSpine1, sFront), "Dust Jacket");
        auto flapMesh = [&](double side) {
            // The fold round the board's edge, then the flap lying on the board.
            Mesh m;
            const uint32_t base = static_cast<uint32_t>(m.VertexCount());
            const int steps = 8;
            const double s0 = side > 0 ? flap + foldLength : sFront;
            for (int k = 0; k <= steps; ++k) {
                const double a = -0.5 * kPi + kPi * k / steps;
                const Vec3 n{side * std::cos(a), 0, std::sin(a)};
                const Vec3 p{side * X + side * fold * std::cos(a), 0, fold + fold * std::sin(a)};
                const double sk = side > 0 ? s0 - foldLength * k / steps : s0 + foldLength * k / steps;
                for (double y : {-Y, Y})
                    m.AddVertex({p.x, y, p.z}, n, {uAt(sk), y > 0 ? 0.0 : 1.0});
            }
            for (uint32_t k = 0; k < static_cast<uint32_t>(steps); ++k) {
                const uint32_t a = base + 2 * k, b = a + 2;
                const Vec3 towards = m.normals[a] + m.normals[b];
                AddOrientedTriangle(m, a, b, b + 1, towards);
                AddOrientedTriangle(m, b + 1, a + 1, a, towards);
            }
            const double sEnd = side > 0 ? 0 : total;
            const Mesh onBoard = side > 0 ? sheet(X, X - flap, 2 * fold, true, flap, sEnd)
                                          : sheet(-X, -X + flap, 2 * fold, true, sFront + foldLength, sEnd);
            const uint32_t b2 = static_cast<uint32_t>(m.VertexCount());
            for (size_t i = 0; i < onBoard.VertexCount(); ++i)
                m.AddVertex(onBoard.positions[i], onBoard.normals[i], onBoard.uvs[i]);
            for (uint32_t i : onBoard.indices)
                m.indices.push_back(b2 + i);
            return m;
        };
        AddPart(doc, root, "FlapFront", flapMesh(-1), "Dust Jacket");
        AddPart(doc, root, "FlapBack", flapMesh(1), "Dust Jacket");
        // The jacket's inside: against the boards below, and under the flaps on top.
        auto backside = [&](double x0, double x1, bool withFlap, double flapSide) {
            Mesh m = sheet(x0, x1, 0.01, true, 0, 0);
            if (withFlap) {
                const Mesh under = sheet(flapSide * X, flapSide * (X - flap), 2 * fold - 0.01, false, 0, 0);
                const uint32_t base = static_cast<uint32_t>(m.VertexCount());
                for (size_t i = 0; i < under.VertexCount(); ++i)
                    m.AddVertex(under.positions[i], under.normals[i], under.uvs[i]);
                for (uint32_t i : under.indices)
                    m.indices.push_back(base + i);
            }
            return m;
        };
        AddPart(doc, root, "Jacket Front Backside", backside(-xs, -X, true, -1), "Dust Jacket Backside");
        AddPart(doc, root, "Jacket Back Backside", backside(X, xs, true, 1), "Dust Jacket Backside");
        AddPart(doc, root, "Jacket Spine Backside", backside(xs, -xs, false, 0), "Dust Jacket Backside");
    }
    return doc;
}

const SpreadSizes kHardCoverSpread{15.7, 23.4, 3.0, 0.3, 0.3, true, true};
const SpreadSizes kPaperbackSpread{13.0, 20.0, 2.3, 0.04, 0.02, true, false};
const SpreadSizes kMagazineSpread{21.0, 28.0, 0.45, 0.02, 0.01, false, false};

} // namespace

void RegisterBookTemplates(TemplateRegistry& registry)
{
    const std::string folder = "generators/books/resources/models";
    registry.Add({"books", folder, "hard_cover-big_block-dust_jacket.gltf", [] { return HardCover(); }});
    registry.Add({"books", folder, "paperback-flat_spine-closed.gltf", [] { return Paperback(0); }});
    registry.Add({"books", folder, "paperback-flat_spine-slightly_opened.gltf", [] { return Paperback(1); }});
    registry.Add({"books", folder, "paperback-flat_spine-opened.gltf", [] { return Paperback(2); }});
    registry.Add(
        {"books", folder, "paperback-rounded_corners.gltf", [] { return PaperbackRoundedCorners(); }});
    registry.Add({"books", folder, "stepback-closed.gltf", [] { return Stepback(0); }});
    registry.Add({"books", folder, "stepback-slightly_opened.gltf", [] { return Stepback(1); }});
    registry.Add({"books", folder, "stepback-opened.gltf", [] { return Stepback(2); }});
    registry.Add({"books", folder, "magazine.gltf", [] { return Magazine(); }});
    const struct
    {
        const char* prefix;
        const SpreadSizes* sizes;
        const char* title;
    } spreads[] = {{"book-otf-dj-", &kHardCoverSpread, "Hard Cover Spread"},
                   {"book-otf-m-", &kPaperbackSpread, "Paperback Spread"},
                   {"book-otf-s-", &kMagazineSpread, "Magazine Spread"}};
    const struct
    {
        const char* suffix;
        double leftShare;
        const char* where;
    } positions[] = {{"l", 0.1, "Beginning"}, {"m", 0.5, "Middle"}, {"r", 0.9, "End"}};
    for (const auto& spread : spreads)
        for (const auto& at : positions) {
            const SpreadSizes sizes = *spread.sizes;
            const std::string name = std::string(spread.title) + " " + at.where;
            const double share = at.leftShare;
            registry.Add({"books", folder, std::string(spread.prefix) + at.suffix + ".gltf",
                          [sizes, name, share] { return Spread(sizes, name, share); }});
        }
}

} // namespace modelgen
