// Camera, view and projection matrices against values worked out by hand.
#include <vorta/Functions.h>

#include <cmath>
#include <gtest/gtest.h>

namespace {

const float kTol = 1e-5f;

void ExpectRow(const Matrix& m, int row, float x, float y, float z, float w)
{
    SCOPED_TRACE(testing::Message() << "row " << row);
    EXPECT_NEAR(m.m[4 * row + 0], x, kTol);
    EXPECT_NEAR(m.m[4 * row + 1], y, kTol);
    EXPECT_NEAR(m.m[4 * row + 2], z, kTol);
    EXPECT_NEAR(m.m[4 * row + 3], w, kTol);
}

// (x, y, z, 1) times m, divided by w.
TVec3<float> Project(const TVec3<float>& p, const Matrix& m)
{
    TVec4 v{p.x, p.y, p.z, 1.0f};
    float r[4];
    for (int c = 0; c < 4; ++c)
        r[c] = v.x * m.m[c] + v.y * m.m[4 + c] + v.z * m.m[8 + c] + v.w * m.m[12 + c];
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

TVec3<float> Transform(const TVec3<float>& p, const Matrix& m)
{
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
            p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

} // namespace

struct CameraCase
{
    const char* name;
    TVec3<float> center;
    float distance, h, v;
    TVec3<float> forward, left, up, eye;
};

TEST(CalculateCameraMatrix, RowsAreDirectionLeftUpEye)
{
    const float c = 0.6123724f; // cos 30 * cos 45
    const float s = 0.7071068f;
    const CameraCase cases[] = {
        {"looking along +x", {0, 0, 0}, 10, 0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-10, 0, 0}},
        {"turned to +y", {1, 2, 3}, 10, 90, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, -8, 3}},
        {"looking straight down", {0, 0, 0}, 10, 0, 90, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 10}},
        {"h 45, v 30",
         {1, 1, 1},
         4,
         45,
         30,
         {c, c, -0.5f},
         {-s, s, 0},
         {0.3535534f, 0.3535534f, 0.8660254f},
         {1 - 4 * c, 1 - 4 * c, 3}},
    };
    for (const CameraCase& k : cases) {
        SCOPED_TRACE(k.name);
        Matrix m;
        CalculateCameraMatrix(m, k.center, k.distance, k.h, k.v);
        ExpectRow(m, 0, k.forward.x, k.forward.y, k.forward.z, 0);
        ExpectRow(m, 1, k.left.x, k.left.y, k.left.z, 0);
        ExpectRow(m, 2, k.up.x, k.up.y, k.up.z, 0);
        ExpectRow(m, 3, k.eye.x, k.eye.y, k.eye.z, 1);
    }
}

TEST(CalculateViewMatrix, EyeSpaceIsRightUpForward)
{
    // Camera at (-10, 0, 0) looking along +x: screen left is +y, screen up +z.
    Matrix camera;
    CalculateCameraMatrix(camera, {0, 0, 0}, 10, 0, 0);
    Matrix view;
    CalculateViewMatrix(view, camera);

    struct
    {
        TVec3<float> world, eye;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 10}},   // the centre, 10 ahead
        {{-5, 2, 3}, {-2, 3, 5}},  // 2 to the left, 3 up, 5 ahead
        {{-10, 0, 0}, {0, 0, 0}},  // the eye itself
        {{-10, -1, 0}, {1, 0, 0}}, // to the right of the eye
    };
    for (const auto& k : cases) {
        const TVec3<float> e = Transform(k.world, view);
        SCOPED_TRACE(testing::Message() << k.world.x << "," << k.world.y << "," << k.world.z);
        EXPECT_NEAR(e.x, k.eye.x, kTol);
        EXPECT_NEAR(e.y, k.eye.y, kTol);
        EXPECT_NEAR(e.z, k.eye.z, kTol);
    }
}

struct ProjectionCase
{
    float fov, frameAspect, viewportAspect, sx, sy;
};

TEST(CalculateProjectionMatrix, FitsTheFrameInsideTheView)
{
    const ProjectionCase cases[] = {
        {90, 1, 1, 1, 1},
        {90, 1, 2, 0.5f, 1},    // wide view: the frame's height fills it
        {90, 2, 1, 0.5f, 0.5f}, // tall view: the frame's width fills it
        {60, 1.5f, 1.5f, 1.1547005f, 1.7320508f},
        {60, 2, 1.5f, 0.8660254f, 1.2990381f},
    };
    for (const ProjectionCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.fov << " " << k.frameAspect << " " << k.viewportAspect);
        Matrix p;
        CalculateProjectionMatrix(p, k.fov, k.frameAspect, k.viewportAspect, 0.1f, 1000.0f);
        ExpectRow(p, 0, k.sx, 0, 0, 0);
        ExpectRow(p, 1, 0, k.sy, 0, 0);
        ExpectRow(p, 2, 0, 0, 1000.1f / 999.9f, 1);
        EXPECT_NEAR(p.m[14], -200.0f / 999.9f, kTol);
        EXPECT_EQ(p.m[12], 0.0f);
        EXPECT_EQ(p.m[13], 0.0f);
        EXPECT_EQ(p.m[15], 0.0f);
    }
}

TEST(CameraPipeline, PointAheadProjectsToTheCentreAndDepthRunsMinusOneToOne)
{
    Matrix camera, view, projection, viewProjection;
    CalculateCameraMatrix(camera, {1, 1, 1}, 4, 45, 30);
    CalculateViewMatrix(view, camera);
    CalculateProjectionMatrix(projection, 40, 1.5f, 1.5f, 0.1f, 1000.0f);
    Matrix::Multiply(viewProjection, view, projection);

    const TVec3<float> centre = Project({1, 1, 1}, viewProjection);
    EXPECT_NEAR(centre.x, 0, kTol);
    EXPECT_NEAR(centre.y, 0, kTol);

    // Eye at (1 - 4c, 1 - 4c, 3); points along the viewing direction at the near and far planes.
    const float c = 0.6123724f;
    const TVec3<float> eye{1 - 4 * c, 1 - 4 * c, 3};
    const TVec3<float> d{c, c, -0.5f};
    EXPECT_NEAR(Project(eye + d * 0.1f, viewProjection).z, -1.0f, 1e-3f);
    EXPECT_NEAR(Project(eye + d * 1000.0f, viewProjection).z, 1.0f, 1e-3f);

    // A point up the screen and to the left lands up and left of the centre.
    const TVec3<float> upLeft =
        Project(TVec3<float>{1, 1, 1} + TVec3<float>{-0.7071068f, 0.7071068f, 0} * 0.5f +
                    TVec3<float>{0.3535534f, 0.3535534f, 0.8660254f} * 0.5f,
                viewProjection);
    EXPECT_LT(upLeft.x, 0);
    EXPECT_GT(upLeft.y, 0);
}

TEST(CameraPipeline, TrianglesSeenClockwiseStayClockwise)
{
    // From (-10, 0, 0) looking along +x, the viewer has +y on the left and +z above. The
    // triangle centre -> left -> up therefore turns clockwise for the viewer.
    Matrix camera, view, projection, viewProjection;
    CalculateCameraMatrix(camera, {0, 0, 0}, 10, 0, 0);
    CalculateViewMatrix(view, camera);
    CalculateProjectionMatrix(projection, 60, 1, 1, 0.1f, 1000.0f);
    Matrix::Multiply(viewProjection, view, projection);

    const TVec3<float> a = Project({0, 0, 0}, viewProjection);
    const TVec3<float> b = Project({0, 1, 0}, viewProjection);
    const TVec3<float> c = Project({0, 0, 1}, viewProjection);
    const float signedArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_LT(signedArea, 0.0f) << "clockwise in device coordinates (x right, y up)";
    EXPECT_LT(b.x, a.x) << "world +y is on the screen's left";
    EXPECT_GT(c.y, a.y) << "world +z is up on the screen";
}
