// "Pharma: Pills": a blister pack of rows x columns pills of one type. One template model of a
// single cell (its foil, the clear bubble, the pad under the pill and the pill) is copied into
// every cell, fitted to its place, the pill turned and shifted from a seed; edge and corner
// pieces made from two more models round off the rim, and the whole pack may bend a little.
#pragma once

#include <generatorframe/mesh_part.h>

#include <foundation/Matrix.h>

#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Serialization.h>

#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

// One part of a template model as the pack keeps it: the model's part in model units, and the
// working copy fitted to a cell (the pill model) or placed on the rim (edge and corner models).
struct PillMeshPart : MeshPart
{
    std::vector<Vertex> fitted;
    TBBox<float> fittedBox{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

    // Positions through M, normals through its 3x3 part; box recomputed. The fitted copy stays.
    void Transform(const Matrix& M);
};

// The random lie of one pill in its bubble.
struct PillPlacement
{
    TVec3<float> offset;
    float angle;
    bool flip1;
    bool flip2;
};

// The box of box under M: its centre transformed, its half extents through the absolute values of
// M's 3x3 part.
TBBox<float> TransformedBox(const TBBox<float>& box, const Matrix& M);

// Pill parts are told by name: "Pill", "Capsule", "Caplet", "FishOil" or "DiamondPill" in it.
bool IsPillPart(const QString& name);

// The order of the pill types: names whose last spaces stand at the same place after the same
// text go by the number after that space ("Caplet 30" before "Caplet 120"), others by their text.
bool PillTypeLess(const QString& a, const QString& b);

class GeneratorPills : public IGenerator,
                       public ISerializable,
                       public IScriptable,
                       public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(int pillTypeIdx READ GetPillTypeIdx WRITE SetPillTypeIdx)
    Q_PROPERTY(QStringList pillTypeIdxValues READ GetPillTypes)
    Q_PROPERTY(int rows READ GetRows WRITE SetRows)
    Q_PROPERTY(int columns READ GetColumns WRITE SetColumns)
    Q_PROPERTY(bool randomize READ GetRandomize WRITE SetRandomize)
    Q_PROPERTY(int seed READ GetSeed WRITE SetSeed)
    Q_PROPERTY(bool seedEnabled READ GetRandomize)
    Q_PROPERTY(float pillSize READ GetPillSize WRITE SetPillSize)
    Q_PROPERTY(float gap READ GetGap WRITE SetGap)
    Q_PROPERTY(float rowGap READ GetRowGap WRITE SetRowGap)
    Q_PROPERTY(bool tileFront READ GetTileFront WRITE SetTileFront)
    Q_PROPERTY(bool tileBack READ GetTileBack WRITE SetTileBack)
    Q_PROPERTY(float cornerRadius READ GetCornerRadius WRITE SetCornerRadius)
    Q_PROPERTY(float bend1 READ GetBend1 WRITE SetBend1)
    Q_PROPERTY(float bend2 READ GetBend2 WRITE SetBend2)

public:
    // Collects the parts of one template model, each with its box, and the union of those boxes.
    class MeshNodeBuilderProxy : public IMeshNodeBuilder
    {
    public:
        // Empties the union box; the parts already held stay.
        void Begin() override;
        void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                     const std::vector<quint32>& indices, const QString& material,
                     const QVariantMap& parameters) override;
        void End() override {}

        // The first part of that material, or null.
        PillMeshPart* FindByMaterial(const QString& material) const;
        // The union of the parts' fitted boxes (empty without parts).
        TBBox<float> FittedBox() const;
        bool IsEmpty() const { return parts.empty(); }
        // Deletes every part.
        void Clear();
        const std::vector<std::unique_ptr<PillMeshPart>>& Parts() const { return parts; }
        const TBBox<float>& Box() const { return box; }
        // Every part through M, the union box replaced by its box under M.
        void Transform(const Matrix& M);

    private:
        std::vector<std::unique_ptr<PillMeshPart>> parts;
        TBBox<float> box = TBBox<float>::Empty();
    };

    static const char* staticClassName() { return "generator.pharma.Pills"; }

    Q_INVOKABLE GeneratorPills();
    ~GeneratorPills() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override { return DoFitToImages(false); }
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    // Begin, every part of the cell model for each cell (row 0 at -y first, column 0 at -x first),
    // the edge pieces, the corner pieces, End.
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IScriptable
    QObject* CreateScriptObject() override;

    // Chooses the gaps so that the pack (or one cell, when that side's picture is tiled) takes
    // the size of the "Back" picture, or of the "Front" one when "Back" has none; the pill size
    // stays. With undo: one command for both gaps. True when the gaps changed.
    bool DoFitToImages(bool undoable);

    int GetPillTypeIdx() const { return pillTypeIdx; }
    QStringList GetPillTypes() const { return pillTypes; }
    QString GetPillType() const { return pillTypes.value(pillTypeIdx); }
    int GetRows() const { return rows; }
    int GetColumns() const { return columns; }
    bool GetRandomize() const { return randomize; }
    int GetSeed() const { return seed; }
    float GetPillSize() const { return pillSize; }
    float GetGap() const { return gap; }
    float GetRowGap() const { return rowGap; }
    bool GetTileFront() const { return tileFront; }
    bool GetTileBack() const { return tileBack; }
    float GetCornerRadius() const { return cornerRadius; }
    float GetBend1() const { return bend1; }
    float GetBend2() const { return bend2; }
    const QVariantMap& Materials() const { return materials; }

    // Undoable, each clamped: the type index 0 … last, rows and columns 1 … 20, seed 0 … 9999,
    // pill size 0.1 … 10, gaps 0.01 … 100, corner radius 0.01 … 50, bends -1 … 1. A type name
    // not in the list changes nothing.
    void SetPillTypeIdx(int value);
    void SetPillType(const QString& name);
    void SetRows(int value);
    void SetColumns(int value);
    void SetSeed(int value);
    void SetRandomize(bool value);
    void SetPillSize(float value);
    void SetGap(float value);
    void SetRowGap(float value);
    void SetTileFront(bool value);
    void SetTileBack(bool value);
    void SetCornerRadius(float value);
    void SetBend1(float value);
    void SetBend2(float value);

    // --- the steps of a build ---

    // Reads one template model into the proxy (appending to what it holds); nothing when the
    // model factory makes no node of the bytes.
    void LoadModel(MeshNodeBuilderProxy& proxy, const QString& path);
    // With no pill model held: loads the current type's model and prepares it (the bubble box,
    // "Back" made from "Front" and "Pad", the pill shrunk into the middle of its bubble, the cell
    // centred on the z axis).
    void PreparePillModel();
    // Whether the prepared pill model can make cells: it has its foil, bubble and pad, and a
    // bubble with extent across.
    bool HasCell() const;
    // Remakes the fitted copies of the pill model for a cell with this edge mask (1 left, 2 right,
    // 4 bottom, 8 top: the sides on the rim of the pack, which give up a strip of width radius).
    void FitCell(int mask, float radius);
    // The union of the fitted boxes of the pill parts.
    TBBox<float> PillBox() const;
    // Model units to scene units: the larger side of the bubble box becomes the pill size.
    float CellScale() const;
    // The foil's texture coordinates over the pack: once over it, or once a cell when tiled;
    // the back picture's v runs the other way.
    void MapUV(std::vector<Vertex>& vertices, const TBBox<float>& pack, bool tile, bool back) const;
    // One random placement per cell from the seed (none unless randomize is on).
    void FillPlacements(const TBBox<float>& pillBox);
    // Where one part of the pill model goes in the cell (T its translation): pills turn, flip
    // and shift by their placement, everything else only moves to the cell.
    Matrix PlacementMatrix(const QString& name, const TBBox<float>& pillBox, const Matrix& T, int column,
                           int row) const;
    // Curls the pack by bend1 along its width and bend2 along its height.
    void Bend(std::vector<Vertex>& vertices) const;
    // The rim: one edge piece per cell along each side, then the four rounded corners; each
    // piece as front foil and, mirrored, as back foil.
    void BuildEdges(const TBBox<float>& pack, float cellW, float r, float cellH, IMeshNodeBuilder* builder);
    void BuildCorners(const TBBox<float>& pack, float cellW, float r, float cellH, IMeshNodeBuilder* builder);
    // Places the edge (corner) model's first part: scaled to width x length (size x size) and
    // half the thickness, turned about z, its corner of least x, greatest y and greatest z on
    // the target.
    void PlaceEdge(const TVec3<float>& target, float angle, float width, float length, float thickness);
    void PlaceCorner(const TVec3<float>& target, float angle, float size, float thickness);
    // Mirrors the placed piece about the plane of its lowest point, for the back foil.
    void MirrorToBack(MeshNodeBuilderProxy& proxy);

    const MeshNodeBuilderProxy& PillParts() const { return pillParts; }
    const MeshNodeBuilderProxy& EdgeParts() const { return edgeParts; }
    const MeshNodeBuilderProxy& CornerParts() const { return cornerParts; }
    const TBBox<float>& BubbleBox() const { return bubbleBox; }
    const std::vector<PillPlacement>& Placements() const { return placements; }

public slots:
    void fitShapeToImages() { DoFitToImages(true); }

private:
    // The front piece of a placed rim piece, then its back piece.
    void EmitRimPiece(MeshNodeBuilderProxy& proxy, const TBBox<float>& pack, const QString& frontName,
                      const QString& backName, const std::vector<quint32>& reversed,
                      IMeshNodeBuilder* builder);
    void PlacePiece(PillMeshPart& part, const TVec3<float>& target, float angle, const TVec3<float>& size);
    // The foil's thickness below its top (never negative) and the height of its top.
    void FoilLevels(float& thickness, float& zTop) const;

    std::vector<PillPlacement> placements;
    IGeneratorHost* host = nullptr;
    QVariantMap materials;
    QStringList pillTypes;
    TBBox<float> bubbleBox = TBBox<float>::Empty();
    int fittedMask = -1;
    MeshNodeBuilderProxy pillParts;
    MeshNodeBuilderProxy edgeParts;
    MeshNodeBuilderProxy cornerParts;
    int pillTypeIdx = 0;
    int rows = 3;
    int columns = 5;
    float pillSize = 2.0f;
    float gap = 1.0f;
    float rowGap = 1.0f;
    bool tileFront = true;
    bool tileBack = false;
    bool randomize = true;
    int seed = 999;
    float cornerRadius = 0.5f;
    float bend1 = 1.0f;
    float bend2 = -1.0f;
};
