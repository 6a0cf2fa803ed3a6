// The binders' mesh part groups: the common box and extents, copies and lookups, merging tiles
// into parts of the same name, scaling with its normals, moving, mirroring, turning, planar
// texture coordinates and the hand-over to a builder.
#include "mesh_part_group.h"

#include <vortatest/recording_mesh_builder.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Tangent, binormal, u and v get values that binary floats hold exactly, so a test can tell
// whether an operation touched them. Mirroring u gives 1 - 0.125 = 0.875, exact again.
Vertex At(float x, float y, float z, TVec3<float> normal = {0, 0, 1})
{
    Vertex v{};
    v.pos = {x, y, z};
    v.normal = normal;
    v.tangent = {0.25f, 0.5f, 0.75f};
    v.binormal = {-1, 2, -3};
    v.u = 0.125f;
    v.v = 0.875f;
    v.mark = -1;
    return v;
}

// A part with its box computed from its vertices.
std::unique_ptr<MeshPart> Part(const QString& name, std::vector<Vertex> vertices,
                               std::vector<quint32> indices)
{
    std::unique_ptr<MeshPart> part(new MeshPart);
    part->name = name;
    part->material = name + " material";
    part->parameters = {{"diffuse-tint", "#ff0000"}};
    part->vertices = std::move(vertices);
    part->indices = std::move(indices);
    // Computed after the vertices have moved in, since the box follows from them.
    part->UpdateBox();
    return part;
}

// Two triangles over the box (0, 0, 0) .. (2, 1, 3), normals along +z.
std::unique_ptr<MeshPart> Quad(const QString& name)
{
    // Vertex 0 is the box's low corner and vertex 2 its high one, so checking those two positions
    // checks both ends. y rises with z, so the panel is slanted; the normal along +z is a plain
    // test value, not the face's own.
    return Part(name, {At(0, 0, 0), At(2, 0, 0), At(2, 1, 3), At(0, 1, 3)}, {0, 1, 2, 0, 2, 3});
}

// Each axis is compared on its own within an absolute tolerance, and a failure on one does not
// stop the others. Positions turned by a rounded pi are checked with the wider 1e-5.
void ExpectVec(const TVec3<float>& got, const TVec3<float>& want, float tolerance = 1e-6f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(MeshPartGroupTest, ANewGroupIsEmptyAndACopyWidensIt)
{
    MeshPartGroup group;
    ExpectVec(group.Extent(), {0, 0, 0});
    // The empty box is inverted, low end at FLT_MAX and high end at -FLT_MAX, so the first point
    // that widens it replaces both ends. Extent has to report 0 here rather than the difference of
    // the two.
    EXPECT_EQ(group.Box().min.x, FLT_MAX);
    EXPECT_EQ(group.Box().max.z, -FLT_MAX);
    // A null part is ignored: it neither fails nor leaves an empty entry behind.
    group.AddCopy(nullptr);
    EXPECT_TRUE(group.IsEmpty());

    const std::unique_ptr<MeshPart> quad = Quad("Tile");
    group.AddCopy(quad.get());
    ExpectVec(group.Extent(), {2, 1, 3});
    // A copy without a name keeps name and material; with one, both become it.
    group.AddCopy(quad.get(), "Front");
    ASSERT_EQ(group.Parts().size(), 2u);
    EXPECT_EQ(group.Parts()[0]->name, "Tile");
    EXPECT_EQ(group.Parts()[0]->material, "Tile material");
    EXPECT_EQ(group.Parts()[1]->name, "Front");
    EXPECT_EQ(group.Parts()[1]->material, "Front");
    EXPECT_EQ(group.Parts()[1]->parameters, quad->parameters);
    // Copies are deep.
    group.Translate({1, 0, 0});
    // The group moved by 1 along x while the source stayed at 0, so the group shares no vertices
    // with it.
    EXPECT_EQ(quad->vertices[0].pos.x, 0.0f);
    // A part without vertices leaves the box alone.
    group.Add(Part("Empty", {}, {}));
    // Both copies ran 0 .. 2 in x and moved by 1, which gives 1 .. 3.
    ExpectVec(group.Box().min, {1, 0, 0});
    ExpectVec(group.Box().max, {3, 1, 3});
}

TEST(MeshPartGroupTest, LookupsAreExactAndMissingNamesGiveTheGroupsBox)
{
    MeshPartGroup group;
    group.Add(Quad("Cover"));
    group.Add(Part("Cover", {At(5, 5, 5)}, {}));
    group.Add(Part("Ring", {At(-1, -2, -3), At(4, 0, 0)}, {}));
    // Add keeps parts of the same name apart, and of two namesakes Find returns the one added
    // first.
    EXPECT_EQ(group.Find("Cover"), group.Parts()[0].get());
    EXPECT_EQ(group.Find("cover"), nullptr);
    EXPECT_EQ(group.Find("Missing"), nullptr);
    ExpectVec(group.BoxOf("Ring").min, {-1, -2, -3});
    ExpectVec(group.BoxOf("Ring").max, {4, 0, 0});
    // The fallback is the union of all three parts: the low corner comes from Ring, the high one
    // from the single point (5, 5, 5).
    ExpectVec(group.BoxOf("Missing").min, {-1, -2, -3});
    ExpectVec(group.BoxOf("Missing").max, {5, 5, 5});
}

// Merge matches names without regard to case, unlike Find, which is exact. A joined part must have
// its indices shifted by the vertices already there, or its triangles would use the receiving
// part's corners.
TEST(MeshPartGroupTest, MergingJoinsPartsOfTheSameNameIgnoringCase)
{
    MeshPartGroup group;
    group.Add(Quad("Front"));
    MeshPartGroup tile;
    tile.Add(Part("front", {At(0, 0, 3), At(1, 0, 3), At(1, 0, 4)}, {0, 1, 2}));
    tile.Add(Part("Inside", {At(0, 1, 3), At(1, 1, 3), At(1, 1, 4)}, {2, 1, 0}));
    group.Merge(tile);
    ASSERT_EQ(group.Parts().size(), 2u);
    const MeshPart& front = *group.Parts()[0];
    // The receiving part keeps its name and material; the tile's indices follow its 4 vertices.
    EXPECT_EQ(front.name, "Front");
    EXPECT_EQ(front.material, "Front material");
    EXPECT_EQ(front.vertices.size(), 7u);
    EXPECT_EQ(front.indices, (std::vector<quint32>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    // x and y still come from the quad, while z grows from 3 to 4 with the tile's last vertex.
    ExpectVec(front.box.max, {2, 1, 4});
    // Without a namesake the part is appended.
    EXPECT_EQ(group.Parts()[1]->name, "Inside");
    // An appended part starts its own vertex list, so its indices stay unshifted.
    EXPECT_EQ(group.Parts()[1]->indices, (std::vector<quint32>{2, 1, 0}));
    ExpectVec(group.Extent(), {2, 1, 4});
    // The merged part is still called Front, so the tile's spelling finds nothing.
    EXPECT_EQ(group.Find("front"), nullptr);

    // A tile merged N times, moved between merges, is one part with N copies.
    MeshPartGroup strip;
    // The first merge appends both parts and the next four join them. The tile covers z 3 .. 4 and
    // moves up by 1 after each merge, so the strip ends up covering 3 .. 8. Moving the tile must
    // not move what was merged before.
    for (int i = 0; i < 5; ++i) {
        strip.Merge(tile);
        tile.Translate({0, 0, 1});
    }
    ASSERT_EQ(strip.Parts().size(), 2u);
    EXPECT_EQ(strip.Parts()[0]->vertices.size(), 15u);
    // The fifth copy begins at vertex 4 * 3 = 12, so its index 2 becomes 14.
    EXPECT_EQ(strip.Parts()[0]->indices.back(), 14u);
    EXPECT_NEAR(strip.Extent().z, 5, 1e-6f);
}

// A normal is divided by the factors and made unit length again; multiplying it would tilt it off
// the stretched surface. With factors (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before
// normalizing.
TEST(MeshPartGroupTest, ScalingStretchesPositionsAndKeepsNormalsPerpendicular)
{
    struct Case
    {
        TVec3<float> factors, normal, expected;
    };
    // Uniform factors leave the direction alone, and a zero normal must come out as zero instead
    // of being divided by its own length.
    const Case cases[] = {
        {{2, 1, 1}, {1, 1, 0}, Normalized(TVec3<float>{0.5f, 1, 0})},
        {{1, 1, 4}, {0, 0, 1}, {0, 0, 1}},
        {{3, 3, 3}, {0, 1, 0}, {0, 1, 0}},
        {{1, 0.5f, 1}, Normalized(TVec3<float>{1, 1, 1}), Normalized(TVec3<float>{1, 2, 1})},
        {{2, 2, 2}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        MeshPartGroup group;
        group.Add(Part("P", {At(1, 2, 3, c.normal), At(-1, 0, 1, c.normal)}, {}));
        group.Scale(c.factors);
        const Vertex& v = group.Parts()[0]->vertices[0];
        ExpectVec(v.pos, {c.factors.x, 2 * c.factors.y, 3 * c.factors.z});
        ExpectVec(v.normal, c.expected);
        // Tangent and binormal stay as they were even under uneven factors.
        ExpectVec(v.tangent, {0.25f, 0.5f, 0.75f});
        ExpectVec(v.binormal, {-1, 2, -3});
        EXPECT_EQ(v.u, 0.125f);
        // The low corner comes from the second vertex, (-1, 0, 1) times the factors; all of these
        // are positive, so no axis swaps its ends.
        ExpectVec(group.Parts()[0]->box.min, {-c.factors.x, 0, c.factors.z});
        ExpectVec(group.Box().max, {c.factors.x, 2 * c.factors.y, 3 * c.factors.z});
    }
}

TEST(MeshPartGroupTest, ScalingAnEmptyGroupOrByZeroOrANegativeFactorKeepsSoundBoxes)
{
    MeshPartGroup empty;
    // An empty box has to be left alone: multiplying its inverted limits would give 0 .. 0 in x
    // and, with the ends swapped by -1, a huge but valid range in z.
    empty.Scale({0, 2, -1});
    ExpectVec(empty.Extent(), {0, 0, 0});
    EXPECT_FALSE(empty.Box().IsValid());

    MeshPartGroup group;
    group.Add(Quad("P"));
    // The factor -1 turns x 0 .. 2 into -2 .. 0, so low and high must change places. The factor 0
    // flattens z, and a normal along z cannot simply be divided by it.
    group.Scale({-1, 1, 0});
    // The box still holds every position.
    ExpectVec(group.Box().min, {-2, 0, 0});
    ExpectVec(group.Box().max, {0, 1, 0});
    for (const Vertex& v : group.Parts()[0]->vertices) {
        EXPECT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
        EXPECT_GE(v.pos.x, group.Box().min.x);
        EXPECT_LE(v.pos.x, group.Box().max.x);
    }
}

TEST(MeshPartGroupTest, MovingTakesPositionsAndBoxesAlong)
{
    MeshPartGroup group;
    group.Add(Quad("P"));
    group.Translate({1, -2, 0.5f});
    ExpectVec(group.Parts()[0]->vertices[2].pos, {3, -1, 3.5f});
    ExpectVec(group.Parts()[0]->box.min, {1, -2, 0.5f});
    // The shift is the target minus the current low corner, here (-1.34, 2, 9.5); the extent of
    // (2, 1, 3) is kept.
    group.MoveMinTo({-0.34f, 0, 10});
    ExpectVec(group.Box().min, {-0.34f, 0, 10});
    ExpectVec(group.Box().max, {1.66f, 1, 13});
    ExpectVec(group.Parts()[0]->vertices[0].pos, {-0.34f, 0, 10});
    // An empty group stays empty.
    MeshPartGroup empty;
    // A shift measured from the empty box's FLT_MAX would make no sense, so nothing may happen.
    empty.MoveMinTo({1, 2, 3});
    EXPECT_FALSE(empty.Box().IsValid());
}

TEST(MeshPartGroupTest, AppendingAndAssigningCopyEveryPart)
{
    MeshPartGroup a, b;
    a.Add(Quad("Front"));
    b.Add(Quad("Front"));
    b.Translate({0, 0, 10});
    a.Append(b);
    // Append keeps namesakes apart where Merge would join them.
    ASSERT_EQ(a.Parts().size(), 2u);
    EXPECT_NEAR(a.Extent().z, 13, 1e-6f);

    MeshPartGroup c;
    c.Assign(a);
    ASSERT_EQ(c.Parts().size(), 2u);
    EXPECT_EQ(c.Parts()[1]->vertices[0].pos.z, 10.0f);
    ExpectVec(c.Extent(), {2, 1, 13});
    // Assigning again replaces the parts.
    c.Assign(b);
    EXPECT_EQ(c.Parts().size(), 1u);
    c.Parts()[0]->name = "Back";
    EXPECT_EQ(b.Parts()[0]->name, "Front");
}

TEST(MeshPartGroupTest, PlanarCoordinatesSpanTheBoxWithVDownwards)
{
    MeshPartGroup group;
    group.Add(Quad("Front"));
    group.Add(Quad("Inside"));
    // The bounds are wider than the part, so x 0 .. 2 covers just the right half: u = (0 + 2) / 4
    // = 0.5 up to (2 + 2) / 4 = 1. v is 1 at z = 0 and 0 at z = 3.
    const TBBox<float> bounds{{-2, 0, 0}, {2, 1, 3}};
    group.MapPlanarUV("Front", bounds, false);
    group.MapPlanarUV("Inside", bounds, true);
    // A name without a part is passed over.
    group.MapPlanarUV("Missing", bounds, true);
    const float expectedU[] = {0.5f, 1, 1, 0.5f};
    const float expectedV[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(group.Parts()[0]->vertices[i].u, expectedU[i]);
        EXPECT_FLOAT_EQ(group.Parts()[0]->vertices[i].v, expectedV[i]);
        EXPECT_FLOAT_EQ(group.Parts()[1]->vertices[i].u, 1 - expectedU[i]);
        EXPECT_FLOAT_EQ(group.Parts()[1]->vertices[i].v, expectedV[i]);
    }
    // A flat box spreads nothing rather than dividing by its zero height.
    group.MapPlanarUV("Front", TBBox<float>{{0, 0, 1}, {2, 1, 1}}, false);
    for (const Vertex& v : group.Parts()[0]->vertices) {
        EXPECT_TRUE(std::isfinite(v.u));
        EXPECT_EQ(v.v, 0.0f);
    }
}

// y is reflected within the group's own range, so parts swap sides but the group stays in place. A
// reflection turns triangles inside out, hence the reversed indices, and u is mirrored along with
// it.
TEST(MeshPartGroupTest, MirroringAcrossYReversesTheWindingAndKeepsTheBoxes)
{
    MeshPartGroup group;
    group.Add(Part("Front",
                   {At(0, 0, 0, {0, -1, 0}), At(1, 0.25f, 0, {0, -1, 0}), At(1, 0.25f, 1, {0, -1, 0})},
                   {0, 1, 2}));
    group.Add(Part("Inside", {At(0, 1, 0, {0, 1, 0})}, {}));
    group.Translate({0, 2, 0});
    const TBBox<float> partBox = group.Parts()[0]->box, groupBox = group.Box();
    group.MirrorY();
    const MeshPart& front = *group.Parts()[0];
    // y runs 2 .. 3: y becomes 3 - (y - 2).
    EXPECT_FLOAT_EQ(front.vertices[0].pos.y, 3);
    EXPECT_FLOAT_EQ(front.vertices[1].pos.y, 2.75f);
    EXPECT_FLOAT_EQ(group.Parts()[1]->vertices[0].pos.y, 2);
    ExpectVec(front.vertices[0].normal, {0, 1, 0});
    EXPECT_FLOAT_EQ(front.vertices[0].u, 0.875f);
    EXPECT_EQ(front.indices, (std::vector<quint32>{2, 1, 0}));
    ExpectVec(front.box.min, partBox.min);
    ExpectVec(front.box.max, partBox.max);
    ExpectVec(group.Box().min, groupBox.min);
    ExpectVec(group.Box().max, groupBox.max);
}

TEST(MeshPartGroupTest, TransformingTurnsNormalsByTheInverseTransposeAndRecomputesBoxes)
{
    MeshPartGroup group;
    group.Add(Quad("P"));
    group.Add(Part("Empty", {}, {}));
    // A quarter turn about the vertical line through (1, 0): x, y -> 1 - y, x - 1.
    Matrix R;
    Matrix::RotationAroundAxisAtPoint(R, {0, 0, 1}, {1, 0, 0}, 3.14159265f / 2);
    group.Transform(R);
    // Vertex 1 was (2, 0, 0): x = 1 - 0 and y = 2 - 1.
    ExpectVec(group.Parts()[0]->vertices[1].pos, {1, 1, 0}, 1e-5f);
    ExpectVec(group.Parts()[0]->vertices[3].pos, {0, -1, 3}, 1e-5f);
    ExpectVec(group.Parts()[0]->vertices[0].normal, {0, 0, 1}, 1e-6f);
    ExpectVec(group.Box().min, {0, -1, 0}, 1e-5f);
    ExpectVec(group.Box().max, {1, 1, 3}, 1e-5f);
    EXPECT_FALSE(group.Parts()[1]->box.IsValid());

    // A stretch along x: a normal of the slanted face x + y = 1 stays perpendicular to it.
    MeshPartGroup slanted;
    const TVec3<float> n = Normalized(TVec3<float>{1, 1, 0});
    // After the stretch the edge from the first to the second vertex is (-3, 1, 0). The inverse
    // transpose gives a normal along (1/3, 1, 0), whose product with it is -1 + 1 = 0; the plain
    // matrix would give (3, 1, 0) and -8.
    slanted.Add(Part("S", {At(1, 0, 0, n), At(0, 1, 0, n), At(0, 1, 1, n)}, {0, 1, 2}));
    Matrix S;
    Matrix::Scaling(S, {3, 1, 1});
    slanted.Transform(S);
    const std::vector<Vertex>& v = slanted.Parts()[0]->vertices;
    EXPECT_NEAR(Dot(v[0].normal, v[1].pos - v[0].pos), 0, 1e-6f);
    EXPECT_NEAR(Length(v[0].normal), 1, 1e-6f);
    ExpectVec(v[0].tangent, {0.25f, 0.5f, 0.75f});
}

TEST(MeshPartGroupTest, EmittingHandsEveryPartOverInOrder)
{
    MeshPartGroup group;
    group.Add(Quad("Front"));
    // The source part is destroyed at the end of this statement, so the group needs a copy of its
    // own.
    group.AddCopy(Quad("Leaves").get(), "Paper");
    // The new parameters replace the old ones entirely: the tint set by Part is gone from the
    // emitted mesh.
    group.SetParameters("Paper", {{"diffuse-texture-name", ":/binders/page.png"}});
    group.SetParameters("Missing", {{"x", 1}});
    RecordingMeshBuilder builder;
    group.Emit(&builder);
    EXPECT_EQ(builder.calls, QStringList({"AddMesh:Front", "AddMesh:Paper"}));
    ASSERT_EQ(builder.parts.size(), 2u);
    EXPECT_EQ(builder.parts[0].material, "Front material");
    EXPECT_EQ(builder.parts[0].parameters, (QVariantMap{{"diffuse-tint", "#ff0000"}}));
    EXPECT_EQ(builder.parts[1].material, "Paper");
    EXPECT_EQ(builder.parts[1].parameters, (QVariantMap{{"diffuse-texture-name", ":/binders/page.png"}}));
    // Indices count from each part's own first vertex, so the second part's begin at 0 again.
    EXPECT_EQ(builder.parts[1].indices, (std::vector<quint32>{0, 1, 2, 0, 2, 3}));
}

} // namespace
