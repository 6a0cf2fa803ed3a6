// The picture generators' working mesh parts: quads and strips in the system's winding, the
// mirror, flat shading, bounds, copies, transforms and the hand-over to the host's builder.
#include "image_mesh_part.h"
#include "picture_checks.h"

#include <cfloat>

namespace {

// Builds small mesh parts by hand and checks each step that turns them into something the host can
// draw. Vertices come in columns of an upper and a lower one; AddQuad and TriangulateStrip join
// them by index, and ComputeFaceNormals, FlattenPart and MirrorPart depend on the winding this
// produces. Finished parts are gathered in lists that are measured, copied, transformed and handed
// over by EmitPartList. The one-triangle helper leaves its normals zero, so tests that look at
// stored normals set their own first.
ImageMeshPart Triangle(const TVec3<float>& a, const TVec3<float>& b, const TVec3<float>& c)
{
    ImageMeshPart part;
    part.positions = {a, b, c};
    part.normals = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    part.uvs = {{0.25f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    part.indices = {0, 1, 2};
    part.name = "T";
    return part;
}

// Only indices are written, which is why the part needs no positions here. The triangles 0 2 1 and
// 1 2 3 share the diagonal from 1 to 2 and run the same way round.
TEST(ImageMeshPartTest, AQuadIsTwoTrianglesOverItsColumns)
{
    ImageMeshPart part;
    AddQuad(part, 0, 1, 2, 3);
    EXPECT_EQ(part.indices, (std::vector<quint64>{0, 2, 1, 1, 2, 3}));
}

TEST(ImageMeshPartTest, AQuadOfAStandingColumnPairFacesMinusY)
{
    // Upper and lower vertex of one column, then of the next column to the right, in the xz
    // plane: the face normal (p2 - p0) x (p1 - p0) of both triangles is -y.
    ImageMeshPart part;
    part.positions = {{0, 0, 1}, {0, 0, 0}, {1, 0, 1}, {1, 0, 0}};
    AddQuad(part, 0, 1, 2, 3);
    // For the first triangle, 0 2 1, p2 - p0 is (0,0,-1) and p1 - p0 is (1,0,0), whose cross
    // product is (0,-1,0). The second, 1 2 3, gives (1,0,0) x (1,0,1), again (0,-1,0).
    for (const TVec3<float>& n : ComputeFaceNormals(part)) {
        EXPECT_FLOAT_EQ(n.x, 0);
        EXPECT_FLOAT_EQ(n.y, -1);
        EXPECT_FLOAT_EQ(n.z, 0);
    }
}

// Two positions make a column and each neighbouring pair of columns gives two triangles: 602
// positions are 301 columns, 300 quads and 600 triangles. An odd position left over, as with 5,
// adds none. For 0 or 1 positions the count must be 0 and not wrap round, as 0 / 2 - 1 would in
// unsigned arithmetic.
TEST(ImageMeshPartTest, AStripHasOneQuadPerPairOfNeighbouringColumns)
{
    const struct
    {
        size_t positions;
        size_t triangles;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 2}, {5, 2}, {6, 4}, {602, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.positions);
        ImageMeshPart part;
        part.positions.assign(c.positions, {0, 0, 0});
        TriangulateStrip(part);
        EXPECT_EQ(part.indices.size(), 3 * c.triangles);
        for (quint64 i : part.indices)
            EXPECT_LT(i, c.positions);
    }
}

TEST(ImageMeshPartTest, TheMirrorTurnsTheFaceMirrorsUAndNegatesNormals)
{
    ImageMeshPart part = Triangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // Two of these do not match the face, so the checks below can tell that the stored normals are
    // negated and not computed afresh.
    part.normals = {{0, -1, 0}, {0.6f, -0.8f, 0}, {0, 0, 1}};
    ASSERT_FLOAT_EQ(ComputeFaceNormals(part)[0].y, -1.0f);
    MirrorPart(part);
    EXPECT_FLOAT_EQ(ComputeFaceNormals(part)[0].y, 1.0f);
    // u becomes 1 - u, so 0.25 turns into 0.75, while v stays. This keeps a picture the right way
    // round when seen from the other side.
    EXPECT_FLOAT_EQ(part.uvs[0].x, 0.75f);
    EXPECT_FLOAT_EQ(part.uvs[0].y, 0.5f);
    EXPECT_FLOAT_EQ(part.uvs[2].x, 0.0f);
    // Reversing the index order is what turns the face; the normals have to be negated with it or
    // the two would disagree.
    EXPECT_EQ(part.indices, (std::vector<quint64>{2, 1, 0}));
    EXPECT_FLOAT_EQ(part.normals[0].y, 1.0f);
    EXPECT_FLOAT_EQ(part.normals[1].x, -0.6f);
    EXPECT_FLOAT_EQ(part.normals[1].y, 0.8f);
    EXPECT_FLOAT_EQ(part.normals[2].z, -1.0f);
}

TEST(ImageMeshPartTest, FaceNormalsFollowTheWindingAndAreUnitOrZero)
{
    ImageMeshPart part;
    // (0,0,0) (1,0,0) (0,1,0): (p2 - p0) x (p1 - p0) = (0,1,0) x (1,0,0) = (0,0,-1); scaled by 3.
    part.positions = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}};
    // The second triangle has three equal corners. Its cross product has no length to divide by,
    // and the result must be a zero vector, not NaN.
    part.indices = {0, 1, 2, 3, 4, 5};
    const std::vector<TVec3<float>> n = ComputeFaceNormals(part);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_FLOAT_EQ(n[0].x, 0);
    EXPECT_FLOAT_EQ(n[0].y, 0);
    EXPECT_FLOAT_EQ(n[0].z, -1);
    EXPECT_EQ(n[1].x, 0.0f);
    EXPECT_EQ(n[1].y, 0.0f);
    EXPECT_EQ(n[1].z, 0.0f);
}

TEST(ImageMeshPartTest, FlatteningGivesEveryTriangleThreeVerticesInOrder)
{
    ImageMeshPart part;
    part.positions = {{0, 0, 1}, {0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {2, 0, 1}, {2, 0, 0}};
    part.uvs = {{0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}};
    FillNormals(part, {0, 1, 0}); // replaced by the face normals
    TriangulateStrip(part);
    // FlattenPart renumbers the indices, so the old ones are needed to find which vertex each new
    // corner came from.
    const std::vector<quint64> before = part.indices;
    const ImageMeshPart original = part;
    FlattenPart(part);
    // Six positions are three columns, so two quads, four triangles and twelve corners. Shared
    // vertices are repeated so that each triangle can carry its own normal.
    ASSERT_EQ(part.positions.size(), 12u);
    ASSERT_EQ(part.normals.size(), 12u);
    ASSERT_EQ(part.uvs.size(), 12u);
    for (size_t i = 0; i < part.indices.size(); ++i) {
        EXPECT_EQ(part.indices[i], i);
        // Each corner keeps its position and texture coordinate.
        EXPECT_EQ(part.positions[i], original.positions[before[i]]);
        EXPECT_EQ(part.uvs[i].x, original.uvs[before[i]].x);
        EXPECT_FLOAT_EQ(part.normals[i].y, -1.0f);
    }
    EXPECT_EQ(part.name, original.name);
}

TEST(ImageMeshPartTest, FlatteningATriangleWhoseCornersCoincideGivesAZeroNormal)
{
    ImageMeshPart part = Triangle({1, 2, 3}, {1, 2, 3}, {1, 2, 3});
    FlattenPart(part);
    ASSERT_EQ(part.normals.size(), 3u);
    for (const TVec3<float>& n : part.normals)
        EXPECT_EQ(LengthSquared(n), 0.0f);
}

// The flattened vertices are gathered through the indices, so positions that no triangle uses
// disappear.
TEST(ImageMeshPartTest, APartWithoutTrianglesFlattensToNothing)
{
    ImageMeshPart part;
    part.positions = {{0, 0, 0}, {1, 1, 1}};
    part.uvs = {{0, 0}, {1, 1}};
    part.normals = {{0, 0, 1}, {0, 0, 1}};
    FlattenPart(part);
    EXPECT_FALSE(PartHasVertices(part));
    EXPECT_TRUE(part.indices.empty());
}

TEST(ImageMeshPartTest, BoundsOfNothingAreTheEmptyBox)
{
    ImageMeshPartList list;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const TBBox<float> box = PartListBounds(list);
        // The empty box starts with minimum and maximum the wrong way round, so the first real
        // point replaces both whatever its values are. Until then IsValid() is false, and callers
        // have to check it before using the numbers.
        EXPECT_EQ(box.min.x, FLT_MAX);
        EXPECT_EQ(box.max.z, -FLT_MAX);
        EXPECT_FALSE(box.IsValid());
        list.append(ImageMeshPart()); // a part without positions changes nothing
    }
    // The list still holds two empty parts, which must not pull the box towards the origin or
    // spoil it.
    list.append(Triangle({-1, 2, 0}, {3, -4, 5}, {0, 0, -6}));
    const TBBox<float> box = PartListBounds(list);
    EXPECT_EQ(box.min, (TVec3<float>{-1, -4, -6}));
    EXPECT_EQ(box.max, (TVec3<float>{3, 2, 5}));
}

TEST(ImageMeshPartTest, ACopyTakesTheNameAndTheOffsetAndLeavesTheSourceAlone)
{
    ImageMeshPart part = Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    part.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    ImageMeshPartList list;
    AppendPartCopy(list, part, "Same", {0, 0, 0});
    AppendPartCopy(list, part, QStringLiteral("Moved"), {1, 2, 3});
    // Changed after both copies were made; the copy's first position stays at the origin because
    // each copy has its own vertices.
    part.positions[0] = {9, 9, 9};
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(part.name, "T");
    EXPECT_EQ(list[0].name, "Same");
    EXPECT_EQ(list[0].positions[0], (TVec3<float>{0, 0, 0}));
    EXPECT_EQ(list[0].positions[1], (TVec3<float>{1, 0, 0}));
    EXPECT_EQ(list[1].name, "Moved");
    EXPECT_EQ(list[1].positions[1], (TVec3<float>{2, 2, 3}));
    // A translation leaves the normals as they were.
    EXPECT_EQ(list[1].normals[2], (TVec3<float>{0, 0, 1}));
}

TEST(ImageMeshPartTest, TransformingAListTurnsNormalsWithoutRenormalising)
{
    ImageMeshPartList list;
    list.append(Triangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    list[0].normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Matrix M;
    Matrix::Scaling(M, {2, 3, 4});
    // Elements 12 to 14 hold the move, so x = 1 becomes 1 * 2 + 10 = 12.
    M.m[12] = 10; // and a move along x
    TransformPartList(list, M);
    EXPECT_EQ(list[0].positions[0], (TVec3<float>{12, 0, 0}));
    EXPECT_EQ(list[0].positions[2], (TVec3<float>{10, 0, 4}));
    // Normals take the scaling but not the move, and keep the length that results: (1,0,0) becomes
    // (2,0,0). Code that needs unit normals after a scaling must normalise them itself.
    EXPECT_EQ(list[0].normals[0], (TVec3<float>{2, 0, 0}));
    EXPECT_EQ(list[0].normals[1], (TVec3<float>{0, 3, 0}));
}

TEST(ImageMeshPartTest, ErasingColumnsTouchesOnlyPositionsAndTextureCoordinates)
{
    ImageMeshPart part;
    for (int i = 0; i < 6; ++i) {
        part.positions.push_back({float(i), 0, 0});
        part.uvs.push_back({float(i), 0});
    }
    part.normals = {{0, 0, 1}};
    part.indices = {0, 1, 2};
    // The limits are vertex numbers with the end excluded: 2 and 3 go, and 4 moves up to place 2.
    // Indices are not renumbered, so columns have to be erased before the strip is triangulated
    // and the normals are filled.
    EraseColumns(part, 2, 4);
    ASSERT_EQ(part.positions.size(), 4u);
    EXPECT_EQ(part.positions[2].x, 4.0f);
    EXPECT_EQ(part.uvs[3].x, 5.0f);
    EXPECT_EQ(part.normals.size(), 1u);
    EXPECT_EQ(part.indices.size(), 3u);
}

TEST(ImageMeshPartTest, TheHostReceivesVUpsideDownZeroTangentsAndTheMaterialOfThePartsName)
{
    ImageMeshPart part = Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    part.uvs[0] = {0.25f, 0.2f};
    part.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    part.indices = {quint64(1) << 32 | 2, 1, 0}; // only the low 32 bits reach the host
    part.name = "Image";
    ImageMeshPart side;
    side.name = "Side";
    ImageMeshPartList list{part, side};
    QVariantMap materials;
    materials.insert("Image", QVariantMap{{"diffuse-texture-name", ":/images/ImageFront.png"}});

    RecordingMeshBuilder builder;
    EmitPartList(list, &builder, materials);
    EXPECT_EQ(builder.calls, QStringList({"AddMesh:Image", "AddMesh:Side"}));
    ASSERT_EQ(builder.parts.size(), 2u);
    const RecordingMeshBuilder::Part& image = builder.parts[0];
    EXPECT_EQ(image.material, "Image");
    EXPECT_EQ(image.parameters.value("diffuse-texture-name").toString(), ":/images/ImageFront.png");
    EXPECT_EQ(image.indices, (std::vector<quint32>{2, 1, 0}));
    const Vertex& v = image.vertices[0];
    EXPECT_FLOAT_EQ(v.u, 0.25f);
    // v is handed over as 1 - v, so 0.2 arrives as 0.8; u passes unchanged.
    EXPECT_FLOAT_EQ(v.v, 0.8f);
    EXPECT_EQ(v.tangent, (TVec3<float>{0, 0, 0}));
    EXPECT_EQ(v.binormal, (TVec3<float>{0, 0, 0}));
    EXPECT_EQ(v.normal, (TVec3<float>{0, 0, -1}));
    EXPECT_EQ(v.mark, -1);
    // A part the map holds no material for, and without vertices, is still handed over.
    const RecordingMeshBuilder::Part& empty = builder.parts[1];
    EXPECT_EQ(empty.material, "Side");
    EXPECT_TRUE(empty.parameters.isEmpty());
    EXPECT_TRUE(empty.vertices.empty());
    // EmitPartList leaves Begin and End to its caller, so several lists can go into one mesh.
    EXPECT_EQ(builder.beginCount, 0);
    EXPECT_EQ(builder.endCount, 0);
}

} // namespace
