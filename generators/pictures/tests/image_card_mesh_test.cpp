// The picture card: which parts each builder makes and how many triangles, the rounded outline,
// the frame split, the texture coordinates the host receives, the side strip, the winding and
// the bend round a vertical axis.
#include "image_card_mesh.h"
#include "picture_checks.h"

#include <QMap>
#include <cmath>

namespace {

const float kPi = 3.14159265f;

struct Card
{
    bool standing = true;
    float width = 25, height = 18, thickness = 0.03f, corner = 0.02f, border = 0, bend = 0;
};

// The card as the host receives it.
RecordingMeshBuilder Build(const Card& c)
{
    ImageMeshPartList list;
    if (c.standing) {
        MeshCreator_Image creator(c.width, c.height, c.thickness, c.corner, c.border, c.bend);
        creator.Build(list);
    } else {
        MeshCreator_ImageStack creator(c.width, c.height, c.thickness, c.corner);
        creator.Build(list);
    }
    RecordingMeshBuilder builder;
    EmitPartList(list, &builder, QVariantMap());
    return builder;
}

// x and y of a vertex in the card's own plane (y upwards from the lower edge).
TVec2<float> InPlane(const Card& c, const TVec3<float>& p)
{
    return c.standing ? TVec2<float>{p.x, p.z} : TVec2<float>{p.x, p.y};
}

// The distance by which a point of the card plane lies outside the rounded rectangle of the
// card (0 inside).
float OutsideRoundedRect(float x, float y, float w, float h, float r)
{
    const float dx = std::max(0.0f, std::fabs(x) - (w / 2 - r));
    const float dy = std::max(0.0f, std::fabs(y - h / 2) - (h / 2 - r));
    return std::max(0.0f, std::sqrt(dx * dx + dy * dy) - r);
}

// The area of the rounded rectangle as the card samples it: its outline at 301 evenly spaced
// columns joined by straight lines (which cut a sliver off each corner's arc).
double SampledRoundedRectArea(double w, double h, double r)
{
    auto span = [&](double x) {
        const double d = x < r ? r - x : (x > w - r ? x - (w - r) : 0.0);
        return h - 2 * (r - std::sqrt(std::max(0.0, r * r - d * d)));
    };
    double area = 0;
    for (int i = 0; i < 300; ++i)
        area += 0.5 * (span(w * i / 300) + span(w * (i + 1) / 300)) * (w / 300);
    return area;
}

struct CountCase
{
    const char* name;
    Card card;
    QStringList parts;
    std::vector<size_t> triangles;      // per part, as the host receives them
    std::vector<size_t> distinctPoints; // per part: the vertices before the flattening
};

TEST(ImageCardMeshTest, PartsAndTriangleCounts)
{
    Card standing, lying;
    lying.standing = false;
    Card square = standing;
    square.corner = 0;
    Card round;
    round.width = 18;
    round.height = 25;
    round.corner = 1;
    Card bent = standing;
    bent.bend = 0.5f;
    Card framed = standing;
    framed.border = 0.1f;
    Card allFrame = standing;
    allFrame.border = 1;
    Card flat = standing;
    flat.thickness = 0;
    Card flatLying = lying;
    flatLying.thickness = 0;
    Card lyingRound = round;
    lyingRound.standing = false;

    const CountCase cases[] = {
        // r = 0.18: the columns 0..3 and 297..300 remain: 8 columns, 7 quads a face; 16 rim points.
        {"default standing", standing, {"Side", "Image", "Back"}, {32, 14, 14}, {32, 16, 16}},
        {"default lying", lying, {"Side", "Image", "Back"}, {32, 14, 14}, {32, 16, 16}},
        {"square corners", square, {"Side", "Image", "Back"}, {8, 2, 2}, {8, 4, 4}},
        // r = 9: only the middle column is straight, so nothing collapses.
        {"round corners", round, {"Side", "Image", "Back"}, {1204, 600, 600}, {1204, 602, 602}},
        {"round lying", lyingRound, {"Side", "Image", "Back"}, {1204, 600, 600}, {1204, 602, 602}},
        // A bend or a frame needs every column.
        {"bent", bent, {"Side", "Image", "Back"}, {1204, 600, 600}, {1204, 602, 602}},
        // The picture area covers the quads between columns 11 and 289 (278 quads); the frame keeps
        // the 600 triangles of the card, 278 of them rewritten as bands above the picture, and
        // gains 556 below it, over the card's 602 points and the picture's 558.
        {"framed",
         framed,
         {"Side", "Image", "Back", "Border", "Border"},
         {1204, 556, 556, 1156, 1156},
         {1204, 558, 558, 602 + 558, 602 + 558}},
        {"all frame", allFrame, {"Side", "Border", "Border"}, {1204, 600, 600}, {1204, 602, 602}},
        {"no thickness", flat, {"Image", "Back"}, {14, 14}, {16, 16}},
        {"no thickness lying", flatLying, {"Image", "Back"}, {14, 14}, {16, 16}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingMeshBuilder built = Build(c.card);
        ASSERT_EQ(built.PartNames(), c.parts);
        for (size_t i = 0; i < built.parts.size(); ++i) {
            SCOPED_TRACE(built.parts[i].name.toStdString());
            EXPECT_EQ(Triangles(built.parts[i]), c.triangles[i]);
            // Flat shading: three vertices of its own for every triangle, indices in order.
            EXPECT_EQ(built.parts[i].vertices.size(), 3 * c.triangles[i]);
            for (size_t k = 0; k < built.parts[i].indices.size(); ++k)
                ASSERT_EQ(built.parts[i].indices[k], k);
            EXPECT_EQ(DistinctPositions(built.parts[i].vertices), c.distinctPoints[i]);
            EXPECT_EQ(CountWronglyWound(built.parts[i]), 0);
        }
    }
}

TEST(ImageCardMeshTest, FacesLieAtHalfTheThicknessAndFaceAwayFromEachOther)
{
    for (bool standing : {true, false}) {
        SCOPED_TRACE(standing ? "standing" : "lying");
        Card c;
        c.standing = standing;
        const RecordingMeshBuilder built = Build(c);
        const TVec3<float> front = standing ? TVec3<float>{0, -1, 0} : TVec3<float>{0, 0, 1};
        const QMap<QString, float> depth{{"Image", -0.015f}, {"Back", 0.015f}};
        for (const char* name : {"Image", "Back"}) {
            SCOPED_TRACE(name);
            const RecordingMeshBuilder::Part* part = built.Find(name);
            ASSERT_TRUE(part);
            const float sign = QString(name) == "Image" ? 1.0f : -1.0f;
            for (const Vertex& v : part->vertices) {
                // Depth along the front normal: the front half a thickness out, the back behind.
                EXPECT_NEAR(Dot(v.pos, front), -depth.value(name), 1e-6f);
                EXPECT_NEAR(Dot(v.normal, front), sign, 1e-6f);
                const TVec2<float> q = InPlane(c, v.pos);
                EXPECT_LE(OutsideRoundedRect(q.x, q.y, 25, 18, 0.18f), 1e-4f);
            }
        }
    }
}

TEST(ImageCardMeshTest, CornersAreRoundedByTheirFractionOfHalfTheShorterSide)
{
    // corner 0.5 on 25 x 18: r = 4.5. No vertex lies outside the rounded rectangle, and the card's
    // sharp corner is cut away by r (sqrt 2 - 1) along the diagonal.
    Card c;
    c.corner = 0.5f;
    const RecordingMeshBuilder built = Build(c);
    const RecordingMeshBuilder::Part* image = built.Find("Image");
    ASSERT_TRUE(image);
    float nearest = 1e9f;
    for (const Vertex& v : image->vertices) {
        EXPECT_LE(OutsideRoundedRect(v.pos.x, v.pos.z, 25, 18, 4.5f), 1e-4f);
        nearest = std::min(nearest, std::hypot(v.pos.x + 12.5f, v.pos.z));
    }
    EXPECT_NEAR(nearest, 4.5f * (std::sqrt(2.0f) - 1.0f), 0.02f);
    // The face covers the rounded rectangle (w h - (4 - pi) r^2 but for the slivers its columns
    // cut off the arcs).
    float area = 0;
    for (size_t t = 0; t < image->indices.size(); t += 3)
        area += TriangleArea(image->vertices[t].pos, image->vertices[t + 1].pos, image->vertices[t + 2].pos);
    EXPECT_NEAR(area, SampledRoundedRectArea(25, 18, 4.5), 0.005f);
    EXPECT_NEAR(area, 25 * 18 - (4 - kPi) * 4.5f * 4.5f, 0.1f);
}

TEST(ImageCardMeshTest, ThePictureSpansTheCardUpsideUpFromTheFrontAndMirroredFromBehind)
{
    Card c;
    const RecordingMeshBuilder built = Build(c);
    for (const char* name : {"Image", "Back"}) {
        SCOPED_TRACE(name);
        const bool back = QString(name) == "Back";
        for (const Vertex& v : built.Find(name)->vertices) {
            const float u = (v.pos.x + 12.5f) / 25;
            EXPECT_NEAR(v.u, back ? 1 - u : u, 1e-5f);
            EXPECT_NEAR(v.v, 1 - v.pos.z / 18, 1e-5f);
        }
    }
}

TEST(ImageCardMeshTest, TheSideRunsRoundTheRimWithVFromTheFrontToTheBack)
{
    Card c;
    const RecordingMeshBuilder built = Build(c);
    const RecordingMeshBuilder::Part* side = built.Find("Side");
    ASSERT_TRUE(side);
    for (size_t t = 0; t < side->indices.size(); t += 3) {
        const Vertex &a = side->vertices[t], &b = side->vertices[t + 1], &d = side->vertices[t + 2];
        // Outward: the vertex normal points away from the card's middle.
        const TVec3<float> mid = (a.pos + b.pos + d.pos) / 3.0f;
        EXPECT_GT(Dot(a.normal, mid - TVec3<float>{0, 0, 9}), 0.0f);
        EXPECT_NEAR(Length(a.normal), 1, 1e-5f);
    }
    // u advances by one sixteenth per rim point; v is 0 on the front rim (y = -0.015) and 1 on the back.
    std::set<float> us;
    for (const Vertex& v : side->vertices) {
        EXPECT_NEAR(v.v, v.pos.y < 0 ? 0.0f : 1.0f, 0.0f);
        us.insert(v.u);
    }
    ASSERT_EQ(us.size(), 16u);
    int j = 0;
    for (float u : us)
        EXPECT_FLOAT_EQ(u, j++ / 16.0f);
}

TEST(ImageCardMeshTest, AFrameShowsThePictureOnTheInnerRectangleAndTheCardOnTheFrame)
{
    // border 0.1 on 25 x 18: m = 0.9, the picture area 23.2 x 16.2 with corners of 0.162.
    Card c;
    c.border = 0.1f;
    const RecordingMeshBuilder built = Build(c);
    const float iw = 23.2f, ih = 16.2f;
    float pictureArea = 0, frameArea = 0;
    for (const RecordingMeshBuilder::Part& part : built.parts) {
        if (part.name == "Side")
            continue;
        const bool front = part.vertices.front().pos.y < 0;
        for (size_t t = 0; t < part.indices.size(); t += 3) {
            const float a =
                TriangleArea(part.vertices[t].pos, part.vertices[t + 1].pos, part.vertices[t + 2].pos);
            if (front && part.name == "Image")
                pictureArea += a;
            if (front && part.name == "Border")
                frameArea += a;
        }
        for (const Vertex& v : part.vertices) {
            if (part.name == "Border") {
                EXPECT_NEAR(v.v, 1 - v.pos.z / 18, 1e-5f);
                continue;
            }
            EXPECT_LE(std::fabs(v.pos.x), iw / 2 + 1e-4f);
            EXPECT_GE(v.pos.z, 0.9f - 1e-4f);
            EXPECT_LE(v.pos.z, 17.1f + 1e-4f);
            const float u = (v.pos.x + iw / 2) / iw;
            EXPECT_NEAR(v.u, part.name == "Back" ? 1 - u : u, 1e-4f);
            EXPECT_NEAR(v.v, 1 - (v.pos.z - 9 + ih / 2) / ih, 1e-4f);
        }
    }
    // The picture and the frame together cover the card without overlapping. The inner
    // rectangle is sampled at the card's 301 columns, so its width comes out between columns.
    EXPECT_NEAR(pictureArea + frameArea, SampledRoundedRectArea(25, 18, 0.18), 0.005f);
    EXPECT_NEAR(pictureArea, (278 / 300.0f * 25) * ih, 0.05f);
}

TEST(ImageCardMeshTest, AWholeBendClosesACylinderRoundAVerticalAxis)
{
    Card c;
    c.bend = 1;
    const float R = 25 / (2 * kPi);
    const RecordingMeshBuilder built = Build(c);
    const QMap<QString, float> radius{{"Image", R - 0.015f}, {"Back", R + 0.015f}};
    for (const char* name : {"Image", "Back"}) {
        SCOPED_TRACE(name);
        int sectors[12] = {};
        for (const Vertex& v : built.Find(name)->vertices) {
            // The axis runs along z through (0, -R).
            EXPECT_NEAR(std::hypot(v.pos.x, v.pos.y + R), radius.value(name), 1e-3f);
            const float angle = std::atan2(v.pos.y + R, v.pos.x) + kPi;
            sectors[std::min(11, int(angle / (2 * kPi) * 12))]++;
        }
        for (int s = 0; s < 12; ++s)
            EXPECT_GT(sectors[s], 0) << "sector " << s;
    }
    // The left and right edges meet on the far side of the axis.
    float nearest = 1e9f;
    for (const Vertex& v : built.Find("Image")->vertices)
        nearest = std::min(nearest, std::hypot(v.pos.x, v.pos.y + 2 * R - 0.015f));
    EXPECT_LT(nearest, 1e-3f);
}

TEST(ImageCardMeshTest, ANegativeHalfBendPutsTheEdgesTowardsTheBack)
{
    // bend -0.5: a half cylinder whose left and right edges lie at x = +-w/pi, towards +y.
    Card c;
    c.bend = -0.5f;
    c.thickness = 0;
    const RecordingMeshBuilder built = Build(c);
    const RecordingMeshBuilder::Part* image = built.Find("Image");
    float maxX = -1e9f, minX = 1e9f, yAtMax = 0;
    for (const Vertex& v : image->vertices) {
        if (v.pos.x > maxX) {
            maxX = v.pos.x;
            yAtMax = v.pos.y;
        }
        minX = std::min(minX, v.pos.x);
        EXPECT_GE(v.pos.y, -1e-4f);
    }
    EXPECT_NEAR(maxX, 25 / kPi, 1e-3f);
    EXPECT_NEAR(minX, -25 / kPi, 1e-3f);
    EXPECT_NEAR(yAtMax, 25 / kPi, 1e-3f);
    // The middle of the card stays where the flat card was, facing -y.
    bool middle = false;
    for (const Vertex& v : image->vertices)
        if (std::fabs(v.pos.x) < 1e-4f) {
            middle = true;
            EXPECT_NEAR(v.pos.y, 0, 1e-4f);
            EXPECT_NEAR(v.normal.y, -1, 1e-3f);
        }
    EXPECT_TRUE(middle);
    EXPECT_EQ(CountWronglyWound(*image), 0);
}

TEST(ImageCardMeshTest, BuildValuesGuardDamagedRecords)
{
    const struct
    {
        float value, length, other;
    } cases[] = {{0, 0.0001f, 0}, {-3, 0.0001f, -3}, {NAN, 0.0001f, 0}, {INFINITY, 0.0001f, 0}, {2, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BuildLength(c.value), c.length);
        EXPECT_EQ(BuildValue(c.value), c.other);
    }
}

} // namespace
