/*
 * Builds a card as a strip of vertical columns and derives its faces from that strip. Build
 * samples the rounded outline, lets the subclass thin it out, triangulates it, makes the rim from
 * it, and only then lets SplitBorder replace it by the smaller picture. The front is a copy of the
 * strip and the back the same strip mirrored; FinishParts adds the frame and the bend. The steps
 * share the outline member and change it in place, so their order matters and a builder cannot be
 * used twice.
 */
#include "image_card_mesh.h"

#include <algorithm>
#include <cmath>

AbstractImageMeshGenerator::AbstractImageMeshGenerator(float width, float height, float thickness,
                                                       float corner)
    : width(width), height(height), corner(corner), columns(300), thickness(thickness)
{
    // The corner is a fraction of half the shorter side: a 25 x 18 card with corner 0.02 gets
    // radius 9 * 0.02 = 0.18, and its edges are straight up to |x| = 12.32.
    radius = std::min(width, height) * 0.5f * corner;
    radiusSquared = radius * radius;
    straightHalfWidth = width * 0.5f - radius;
}

void AbstractImageMeshGenerator::Build(ImageMeshPartList& list)
{
    // 300 steps give 301 columns and 602 vertices, with x from -width / 2 to width / 2.
    for (int i = 0; i <= columns; ++i) {
        const float t = float(i) / float(columns);
        const float x = (t - 0.5f) * width;
        AddOutlineColumn(t, x, OutlineInset(x));
    }
    // Columns must go before the triangulation, because the indices refer to vertex positions in
    // the strip.
    SimplifyOutline();
    FillNormals(outline, FrontNormal());
    TriangulateStrip(outline);
    // The rim needs the full outline, which SplitBorder takes away when there is a frame.
    if (thickness != 0.0f)
        AddSide(list);
    SplitBorder();
    AddFrontAndBack(list, outline, "Image", "Back");
    FinishParts(list);
    for (ImageMeshPart& part : list)
        FlattenPart(part);
}

float AbstractImageMeshGenerator::OutlineInset(float x) const
{
    const float d = std::fabs(x) - straightHalfWidth;
    if (d < 0.0f)
        return 0.0f;
    float s = radiusSquared - d * d;
    // Rounding at the outermost column can push s slightly below 0, where the root would be NaN;
    // the negated test catches a NaN as well.
    if (!(s > 0.0f))
        s = 0.0f;
    else if (s > radiusSquared)
        s = radiusSquared;
    return radius - std::sqrt(s);
}

void AbstractImageMeshGenerator::AddOutlineColumn(float t, float x, float inset)
{
    // Column c owns vertex 2c (upper) and 2c + 1 (lower). The side strip, the collapse and the
    // border split all count on this pairing.
    outline.positions.push_back(PlanePoint(x, height - inset));
    outline.positions.push_back(PlanePoint(x, inset));
    outline.uvs.push_back({t, (height - inset) / height});
    outline.uvs.push_back({t, inset / height});
}

TVec3<float> AbstractImageMeshGenerator::ThicknessOffset() const
{
    return FrontNormal() * thickness * 0.5f;
}

void AddSideVertexPair(ImageMeshPart& side, const TVec3<float>& p, const TVec3<float>& offset, float t)
{
    side.positions.push_back(p - offset);
    side.positions.push_back(p + offset);
    side.uvs.push_back({t, 0.0f});
    side.uvs.push_back({t, 1.0f});
    side.normals.push_back({0.0f, 0.0f, 0.0f});
    side.normals.push_back({0.0f, 0.0f, 0.0f});
}

ImageMeshPart AbstractImageMeshGenerator::BuildSideStrip(const TVec3<float>& offset) const
{
    // Round the rim: the upper points from left to right, then the lower ones back.
    ImageMeshPart side;
    const int C = int(outline.positions.size());
    for (int j = 0; j < C; ++j) {
        // With three columns, C = 6 and the vertices come in the order 0, 2, 4, 5, 3, 1.
        const int vertex = j < C / 2 ? 2 * j : C - 1 - 2 * (j - C / 2);
        AddSideVertexPair(side, outline.positions[vertex], offset, float(j) / float(C));
    }
    return side;
}

void AbstractImageMeshGenerator::AddSide(ImageMeshPartList& list)
{
    ImageMeshPart side = BuildSideStrip(ThicknessOffset());
    TriangulateStrip(side);
    const quint64 S = side.positions.size();
    // Closes the ring by joining the last pair to the first. S is unsigned, so S - 2 would wrap
    // for an empty strip.
    if (S >= 2)
        AddQuad(side, S - 2, S - 1, 0, 1);
    AppendPartCopy(list, side, "Side", {0.0f, 0.0f, 0.0f});
}

void AbstractImageMeshGenerator::AddFrontAndBack(ImageMeshPartList& list, ImageMeshPart& part,
                                                 const char* frontName, const char* backName)
{
    if (!PartHasVertices(part))
        return;
    const TVec3<float> o = ThicknessOffset();
    // The front must be copied first, since MirrorPart changes the part itself. Thickness 0.03
    // puts the faces 0.015 to either side of the middle plane.
    AppendPartCopy(list, part, frontName, o);
    // The back shows the picture mirrored, so that it reads correctly from behind.
    MirrorPart(part);
    AppendPartCopy(list, part, backName ? backName : frontName, -o);
}

void CollapseStraightColumns(ImageMeshPart& part, float threshold)
{
    const int count = int(part.positions.size()) / 2;
    auto full = [&](int c) {
        const TVec3<float> d = part.positions[2 * c] - part.positions[2 * c + 1];
        // The exact comparison works because OutlineInset returns a plain 0 on the straight
        // stretch, which leaves the column exactly as high as the card.
        return d.x * d.x + d.y * d.y + d.z * d.z == threshold;
    };
    int a = 0;
    while (a < count && !full(a))
        ++a;
    int b = count - 1;
    while (b >= 0 && !full(b))
        --b;
    if (a >= count || b < 0)
        return;
    // On a 25 x 18 card with corner 0.02 the full columns are 3 to 297, so columns 4 to 296 go,
    // beginning at vertex 8 and ending before vertex 594.
    if (b - (a + 1) >= 2)
        EraseColumns(part, 2 * (a + 1), 2 * b);
}

MeshCreator_Image::MeshCreator_Image(float width, float height, float thickness, float corner, float border,
                                     float bend)
    : AbstractImageMeshGenerator(width, height, thickness, corner), border(border), bend(bend)
{
}

MeshCreator_Image::~MeshCreator_Image() = default;

void MeshCreator_Image::SimplifyOutline()
{
    // The frame split and the bend need every column.
    if (bend == 0.0f && border == 0.0f)
        CollapseStraightColumns(outline, height * height);
}

void MeshCreator_Image::SplitBorder()
{
    if (border == 0.0f)
        return;
    // From here on borderPart is the whole card, to be cut open column by column, and outline is
    // refilled with the picture alone.
    borderPart = outline;
    outline = ImageMeshPart();

    // Border 0.1 on a 25 x 18 card gives a margin of 0.9 and an inner area of 23.2 x 16.2. Border
    // 1 leaves no inner height: nothing is cut, and outline stays empty, so no picture faces are
    // made.
    const float m = std::min(width, height) * 0.5f * border;
    const float iw = width - 2.0f * m;
    const float ih = height - 2.0f * m;
    const float ri = std::min(iw, ih) * 0.5f * corner;

    // Half the inner height at every column; 0 outside the inner width.
    std::vector<float> half(size_t(columns) + 1, 0.0f);
    for (int i = 0; i <= columns; ++i) {
        const float xa = std::fabs(float(i) / float(columns) - 0.5f) * width;
        if (!(xa < iw * 0.5f))
            continue;
        const float d = xa - (iw * 0.5f - ri);
        float inset = 0.0f;
        if (!(d < 0.0f)) {
            float s = ri * ri - d * d;
            if (!(s > 0.0f))
                s = 0.0f;
            else if (s > ri * ri)
                s = ri * ri;
            // Doubled because the corner takes the same amount from the top and the bottom; half
            // the remaining height is stored.
            inset = 2.0f * (ri - std::sqrt(s));
        }
        half[size_t(i)] = (ih - inset) * 0.5f;
    }

    const float hc = height * 0.5f;
    const TVec3<float> normal{0.0f, -1.0f, 0.0f};
    auto addPair = [&](ImageMeshPart& part, float x, float yT, float yB, float uT, float vT, float uB,
                       float vB) {
        part.positions.push_back({x, 0.0f, yT});
        part.positions.push_back({x, 0.0f, yB});
        part.normals.push_back(normal);
        part.normals.push_back(normal);
        part.uvs.push_back({uT, vT});
        part.uvs.push_back({uB, vB});
    };
    auto pictureUv = [&](float x, float y) {
        // Maps the inner rectangle to 0 .. 1, so the picture is scaled into the frame rather than
        // cropped by it.
        return TVec2<float>{(iw * 0.5f + x) / iw, (y - hc + ih * 0.5f) / ih};
    };
    auto addPicturePair = [&](float x, float yT, float yB) {
        const TVec2<float> top = pictureUv(x, yT), bottom = pictureUv(x, yB);
        addPair(outline, x, yT, yB, top.x, top.y, bottom.x, bottom.y);
    };

    for (int i = 0; i < columns; ++i) {
        const float h0 = half[size_t(i)], h1 = half[size_t(i) + 1];
        // The opening starts and ends on a column. With an inner edge at x = -11.6, column 11 at
        // -11.583 is the first inside, so quad 10 stays whole and quad 11 is cut.
        if (h0 == 0.0f || h1 == 0.0f)
            continue; // the frame's left and right pieces keep the whole height
        const float yT0 = hc + h0, yB0 = hc - h0, yT1 = hc + h1, yB1 = hc - h1;
        const float x0 = borderPart.positions[size_t(2 * i)].x;
        const float x1 = borderPart.positions[size_t(2 * i + 2)].x;
        const float u0 = borderPart.uvs[size_t(2 * i)].x;
        const float u1 = borderPart.uvs[size_t(2 * i + 2)].x;

        // The quad becomes the band above the picture; the band below is added.
        const quint64 m0 = borderPart.positions.size();
        addPair(borderPart, x0, yT0, yB0, u0, yT0 / height, u0, yB0 / height);
        addPair(borderPart, x1, yT1, yB1, u1, yT1 / height, u1, yB1 / height);
        // Relies on TriangulateStrip giving quad i the six indices from 6 * i, with its lower
        // corners in slots 2, 3 and 5. These move up to the picture's top edge, vertices m0 and m0
        // + 2.
        const size_t q = size_t(6 * i);
        borderPart.indices[q + 2] = m0;
        borderPart.indices[q + 3] = m0;
        borderPart.indices[q + 5] = m0 + 2;
        const quint64 lower0 = quint64(2 * i + 1), lower1 = quint64(2 * i + 3);
        borderPart.indices.insert(borderPart.indices.end(), {m0 + 1, m0 + 3, lower0, lower0, m0 + 3, lower1});

        if (yB0 / height < yT0 / height || yB1 / height < yT1 / height) {
            if (!PartHasVertices(outline))
                addPicturePair(x0, yT0, yB0);
            addPicturePair(x1, yT1, yB1);
            // Two triangles and two new vertices per quad make the triangle count the quad's first
            // vertex: 0 for the first, 6 / 3 = 2 for the second. Neighbours share a column, so
            // only the first quad adds its left pair.
            const quint64 q2 = (outline.indices.size() / 3) & ~quint64(1);
            outline.indices.insert(outline.indices.end(), {q2, q2 + 2, q2 + 1, q2 + 1, q2 + 2, q2 + 3});
        }
    }
}

void MeshCreator_Image::FinishParts(ImageMeshPartList& list)
{
    // Without a frame borderPart is empty and nothing is added; otherwise both faces are named
    // "Border".
    AddFrontAndBack(list, borderPart, "Border", nullptr);
    if (bend == 0.0f)
        return;
    const TBBox<float> box = PartListBounds(list);
    const float extent = box.IsValid() ? box.max.x - box.min.x : 0.0f;
    // One radius, taken from the bounds of all parts, keeps faces, rim and frame together. Width
    // 25 and bend 0.25 give R = 15.9 and step = 0.785, so the edges turn 45 degrees each way, a
    // quarter turn in all. A negative bend makes R negative and curves the card the other way.
    const float R = extent / 6.2831855f / bend;
    const float halfExtent = extent * 0.5f;
    const float inverse = 1.0f / halfExtent;
    const float step = halfExtent / R;
    // A card without width has nothing to wrap round the axis.
    if (!(extent > 0.0f) || !std::isfinite(R))
        return;
    for (ImageMeshPart& part : list)
        BendPart(part, R, halfExtent, inverse, step);
}

void MeshCreator_Image::BendPart(ImageMeshPart& part, float R, float halfExtent, float inverse,
                                 float step) const
{
    // Wraps the card round an axis parallel to z through (0, -R): a point keeps its arc length
    // along y = 0.
    for (TVec3<float>& p : part.positions) {
        const float s = inverse * p.x;
        const float angle = step * s;
        // Points in front of y = 0 or behind it turn on their own radius, which preserves the
        // thickness. For R = 15.9 the edge point (12.5, 0) lands near (11.25, -4.66).
        const float rr = R + p.y;
        const float x = std::sin(angle) * rr - s * halfExtent + p.x;
        const float y = (std::cos(angle) - 1.0f) * rr + p.y;
        p.x = x;
        p.y = y;
    }
}

void MeshCreator_ImageStack::SimplifyOutline()
{
    // This card has neither frame nor bend, so the middle columns are never needed.
    CollapseStraightColumns(outline, height * height);
}

float BuildLength(float value)
{
    // The finite test is there for infinity, which would pass as greater than 0; a NaN fails
    // either way.
    return std::isfinite(value) && value > 0.0f ? value : 0.0001f;
}

float BuildValue(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
