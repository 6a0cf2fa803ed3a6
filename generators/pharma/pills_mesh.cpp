// The blister pack's cells: the pill model read and prepared once, fitted to each cell of the
// grid and placed there.
#include "generator_pills.h"

#include "pharma_models.h"

#include <vorta/Models.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kPillFolder = QStringLiteral(":/pharma/pills/");

Matrix Translation(const TVec3<float>& t)
{
    Matrix M;
    return Matrix::Translation(M, t);
}

Matrix Scaling(const TVec3<float>& s)
{
    Matrix M;
    return Matrix::Scaling(M, s);
}

Matrix Product(const Matrix& a, const Matrix& b)
{
    Matrix M;
    return Matrix::Multiply(M, a, b);
}

} // namespace

// Moves the centre as a point and rebuilds the half sizes from the absolute matrix entries, so a
// turn cannot make them negative. A quarter turn about z takes half sizes (2, 1, 0) to (1, 2, 0).
// After an oblique turn the result encloses the turned box and can be larger than its content.
TBBox<float> TransformedBox(const TBBox<float>& box, const Matrix& M)
{
    const TVec3<float> c = (box.min + box.max) / 2.0f;
    const TVec3<float> h = c - box.min;
    TVec3<float> centre = c;
    Matrix::TransformPoint(centre, M);
    TVec3<float> half;
    for (int i = 0; i < 3; ++i)
        half[i] = std::fabs(M(0, i)) * h.x + std::fabs(M(1, i)) * h.y + std::fabs(M(2, i)) * h.z;
    return {centre - half, centre + half};
}

// Matches anywhere in the name and is case-sensitive, so turned variants such as "Capsule120"
// count too.
bool IsPillPart(const QString& name)
{
    for (const char* word : {"Pill", "Capsule", "Caplet", "FishOil", "DiamondPill"})
        if (name.contains(QLatin1String(word)))
            return true;
    return false;
}

void PillMeshPart::Transform(const Matrix& M)
{
    for (Vertex& v : vertices) {
        Matrix::TransformPoint(v.pos, M);
        Matrix::RotateVector(v.normal, M);
    }
    UpdateBox();
}

// Resets only the box; parts collected earlier stay until Clear.
void GeneratorPills::MeshNodeBuilderProxy::Begin()
{
    box = TBBox<float>::Empty();
}

void GeneratorPills::MeshNodeBuilderProxy::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                                                   const std::vector<quint32>& indices,
                                                   const QString& material, const QVariantMap& parameters)
{
    auto part = std::make_unique<PillMeshPart>();
    part->name = name;
    part->material = material;
    part->parameters = parameters;
    // The geometry is copied, so the part does not depend on the caller's vectors after the call.
    part->vertices = vertices;
    part->indices = indices;
    part->UpdateBox();
    box.Grow(part->box);
    parts.push_back(std::move(part));
}

// The first match wins. The proxy keeps ownership, so the pointer must not be used after Clear.
PillMeshPart* GeneratorPills::MeshNodeBuilderProxy::FindByMaterial(const QString& material) const
{
    for (const std::unique_ptr<PillMeshPart>& part : parts)
        if (part->material == material)
            return part.get();
    return nullptr;
}

// Covers what the last FitCell produced, in pack units, whereas the box member covers the model as
// read.
TBBox<float> GeneratorPills::MeshNodeBuilderProxy::FittedBox() const
{
    TBBox<float> all = TBBox<float>::Empty();
    for (const std::unique_ptr<PillMeshPart>& part : parts)
        all.Grow(part->fittedBox);
    return all;
}

void GeneratorPills::MeshNodeBuilderProxy::Clear()
{
    parts.clear();
    box = TBBox<float>::Empty();
}

void GeneratorPills::MeshNodeBuilderProxy::Transform(const Matrix& M)
{
    for (const std::unique_ptr<PillMeshPart>& part : parts)
        part->Transform(M);
    // The old box is moved rather than regrown from the parts. That is exact for the shift
    // PreparePillModel applies.
    box = TransformedBox(box, M);
}

// The proxy holds copies, so the node can go when this returns. Without a node the proxy stays as
// it was, and a proxy that is still empty is tried again at the next build.
void GeneratorPills::LoadModel(MeshNodeBuilderProxy& proxy, const QString& path)
{
    std::unique_ptr<ModelNode> model = LoadPharmaModel(path, materials);
    if (!model)
        return;
    proxy.Begin();
    model->EmitMeshes(&proxy);
    proxy.End();
}

void GeneratorPills::PreparePillModel()
{
    // Parts already loaded are already shrunk and centred; going on would shrink the pill a second
    // time.
    if (!pillParts.IsEmpty())
        return;
    LoadModel(pillParts, kPillFolder + GetPillType() + QStringLiteral(".fbx"));

    PillMeshPart* cover = pillParts.FindByMaterial("Cover");
    PillMeshPart* pad = pillParts.FindByMaterial("Pad");
    PillMeshPart* front = pillParts.FindByMaterial("Front");
    PillMeshPart* back = pillParts.FindByMaterial("Back");
    bubbleBox = TBBox<float>::Empty();
    // A model without its foil, bubble or pad makes no cells (HasCell).
    if (!cover || !pad || !front || !back)
        return;
    bubbleBox.Grow(cover->box);
    bubbleBox.Grow(pad->box);

    // The back of the foil: the bubble side's foil and the pad seen from behind.
    back->vertices = front->vertices;
    back->vertices.insert(back->vertices.end(), pad->vertices.begin(), pad->vertices.end());
    back->indices = front->indices;
    // Pad vertices follow the front's, so their indices move up by the front's count: with 100
    // front vertices, pad index 5 becomes 105.
    const quint32 offset = quint32(front->vertices.size());
    for (quint32 i : pad->indices)
        back->indices.push_back(i + offset);
    for (Vertex& v : back->vertices)
        v.normal = -v.normal;
    // Swapping the outer corners turns (0, 1, 2) into (2, 1, 0), so the winding agrees with the
    // negated normals.
    for (size_t t = 0; t + 2 < back->indices.size(); t += 3)
        std::swap(back->indices[t], back->indices[t + 2]);
    back->UpdateBox();

    // The pill shrinks about its own centre into the middle of its bubble.
    bool caplet = false;
    TBBox<float> pill = TBBox<float>::Empty();
    for (const std::unique_ptr<PillMeshPart>& part : pillParts.Parts()) {
        if (!IsPillPart(part->name))
            continue;
        caplet = caplet || part->name.contains(QLatin1String("Caplet"));
        pill.Grow(part->box);
    }
    const float k = caplet ? 0.95f : 0.97f;
    // The factors act from left to right: pill centre to the origin, scale, then out to the
    // bubble's centre.
    const Matrix M =
        Product(Product(Translation(-pill.Center()), Scaling({k, k, k})), Translation(bubbleBox.Center()));
    for (const std::unique_ptr<PillMeshPart>& part : pillParts.Parts())
        if (IsPillPart(part->name))
            part->Transform(M);

    // The cell centred on the z axis.
    const TVec3<float> d{-(bubbleBox.min.x + bubbleBox.max.x) / 2.0f,
                         -(bubbleBox.min.y + bubbleBox.max.y) / 2.0f, 0.0f};
    // The shift is in x and y only. It moves the cover and the pad as well, so the bubble box has
    // to be grown again from their new boxes.
    if (!(d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)) {
        pillParts.Transform(Translation(d));
        bubbleBox = TBBox<float>::Empty();
        bubbleBox.Grow(cover->box);
        bubbleBox.Grow(pad->box);
    }
    // Scaling from the origin widens x and y evenly because the cell is centred there: -2 to 2
    // becomes -2.14 to 2.14.
    bubbleBox.min = bubbleBox.min * 1.07f;
    bubbleBox.max = bubbleBox.max * 1.07f;
}

// Must hold before CellScale or FitCell is called, since CellScale divides by the larger side
// tested here.
bool GeneratorPills::HasCell() const
{
    if (!pillParts.FindByMaterial("Front") || !pillParts.FindByMaterial("Back") || !bubbleBox.IsValid())
        return false;
    const TVec3<float> size = bubbleBox.Size();
    return std::max(size.x, size.y) > 0.0f;
}

// The longer side of the widened bubble box becomes pillSize: a 4 by 2 box with pillSize 1 gives
// 0.25, so the bubble takes 1 by 0.5.
float GeneratorPills::CellScale() const
{
    const TVec3<float> size = bubbleBox.Size();
    return pillSize / std::max(size.x, size.y);
}

// The mask names the cell's sides on the rim: 1 left, 2 right, 4 bottom, 8 top. Each fit starts
// again from the untouched vertices, so masks may come in any order. Neighbours with the same mask
// reuse the last fit; r, the gaps and the pill size are not compared, so a change in them needs
// fittedMask reset first.
void GeneratorPills::FitCell(int mask, float r)
{
    if (mask == fittedMask)
        return;
    fittedMask = mask;
    const float s = CellScale();
    Matrix F = Scaling({s, s, s});
    const float lowest = pillParts.Box().min.z;
    // Lifts the lowest point of the model to z = 0 before scaling.
    if (!(lowest == 0.0f))
        F = Product(Translation({0.0f, 0.0f, -lowest}), F);

    // Half the gaps in model units: the foil beyond the bubble reaches to the cell's edge.
    const float hx = gap * 0.5f * (1.0f / s);
    const float hy = (1.0f / s) * rowGap * 0.5f;
    float left = bubbleBox.min.x - hx;
    float right = bubbleBox.max.x + hx;
    float bottom = bubbleBox.min.y - hy;
    float top = bubbleBox.max.y + hy;
    // A side on the rim gives up a strip of width r to the edge pieces.
    const float rr = r / s;
    if (mask & 1)
        left += rr;
    if (mask & 2)
        right -= rr;
    if (mask & 4)
        bottom += rr;
    if (mask & 8)
        top -= rr;

    for (const std::unique_ptr<PillMeshPart>& part : pillParts.Parts()) {
        part->fitted = part->vertices;
        part->fittedBox = TBBox<float>::Empty();
        for (Vertex& v : part->fitted) {
            // Vertices more than 0.1 outside the bubble box snap to the cell's edge, and those
            // nearer keep their shape. x and y are tested separately, so a foil corner moves in
            // both.
            if (v.pos.x < bubbleBox.min.x - 0.1f)
                v.pos.x = left;
            else if (v.pos.x > bubbleBox.max.x + 0.1f)
                v.pos.x = right;
            if (v.pos.y < bubbleBox.min.y - 0.1f)
                v.pos.y = bottom;
            else if (v.pos.y > bubbleBox.max.y + 0.1f)
                v.pos.y = top;
            Matrix::TransformPoint(v.pos, F);
            part->fittedBox.Grow(v.pos);
        }
    }
}

TBBox<float> GeneratorPills::PillBox() const
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const std::unique_ptr<PillMeshPart>& part : pillParts.Parts())
        if (IsPillPart(part->name))
            box.Grow(part->fittedBox);
    return box;
}

// Reads flat pack positions, so it has to run before Bend. Tiled, the picture repeats once a cell:
// with 3 columns u runs from 0 to 3 across the pack. The back keeps v rising with y, the front
// turns it over.
void GeneratorPills::MapUV(std::vector<Vertex>& vertices, const TBBox<float>& pack, bool tile,
                           bool back) const
{
    const TVec3<float> size = pack.Size();
    const float fu = tile ? float(columns) : 1.0f;
    const float fv = tile ? float(rows) : 1.0f;
    for (Vertex& v : vertices) {
        v.u = (v.pos.x - pack.min.x) * (fu / size.x);
        const float along = (v.pos.y - pack.min.y) * (fv / size.y);
        v.v = back ? along : 1.0f - along;
    }
}

void GeneratorPills::BuildMesh(IMeshNodeBuilder* builder)
{
    PreparePillModel();
    if (edgeParts.IsEmpty())
        LoadModel(edgeParts, kPillFolder + QStringLiteral("_Edge.fbx"));
    if (cornerParts.IsEmpty())
        LoadModel(cornerParts, kPillFolder + QStringLiteral("_Corner.fbx"));

    // Begin and End are paired even when there is no cell to build.
    builder->Begin();
    if (!HasCell()) {
        builder->End();
        return;
    }
    // The rim never takes more than 45 % of the smaller gap.
    const float r = std::min(0.45f * std::min(rowGap, gap), cornerRadius);
    // Forces a new fit, as the sizes may differ from the last build. Mask 0 fits an inner cell
    // that gives up no strip, and its full size is the grid's pitch for all cells.
    fittedMask = -1;
    FitCell(0, r);
    const TBBox<float> cell = pillParts.FittedBox();
    const TVec3<float> cellSize = cell.Size();
    const float cellW = cellSize.x;
    const float cellH = cellSize.y;
    const TBBox<float> pillBox = PillBox();
    // Needs the fitted pill box and must come before the loop, where PlacementMatrix reads the
    // placements.
    FillPlacements(pillBox);
    const TBBox<float> pack{{-float(columns) * cellW * 0.5f, -float(rows) * cellH * 0.5f, cell.min.z},
                            {float(columns) * cellW * 0.5f, float(rows) * cellH * 0.5f, cell.max.z}};

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Centres the grid on the origin: 3 columns of width 2 lie at -2, 0 and 2.
            const TVec3<float> centre{float(column) * cellW + float(columns - 1) * cellW * -0.5f,
                                      float(row) * cellH + float(rows - 1) * cellH * -0.5f, 0.0f};
            const Matrix T = Translation(centre);
            // A cell can touch several sides: in a pack of one cell the mask is 15.
            const int mask = (column == 0 ? 1 : 0) | (column == columns - 1 ? 2 : 0) | (row == 0 ? 4 : 0) |
                             (row == rows - 1 ? 8 : 0);
            FitCell(mask, r);
            for (const std::unique_ptr<PillMeshPart>& part : pillParts.Parts()) {
                const Matrix M = PlacementMatrix(part->name, pillBox, T, column, row);
                // Works on a copy because the next cell with the same mask uses the fitted
                // vertices again.
                std::vector<Vertex> copy = part->fitted;
                for (Vertex& v : copy) {
                    Matrix::TransformPoint(v.pos, M);
                    Matrix::RotateVector(v.normal, M);
                }
                if (part->material == QLatin1String("Front"))
                    MapUV(copy, pack, tileFront, false);
                else if (part->material == QLatin1String("Back"))
                    MapUV(copy, pack, tileBack, true);
                Bend(copy);
                builder->AddMesh(part->name, copy, part->indices, part->material, part->parameters);
            }
        }
    }
    BuildEdges(pack, cellW, r, cellH, builder);
    BuildCorners(pack, cellW, r, cellH, builder);
    builder->End();
}
