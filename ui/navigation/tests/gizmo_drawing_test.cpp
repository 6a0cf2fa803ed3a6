// What the gizmo draws over the view: the frame mask, the marks of the selected objects and the
// handles of each mode, recorded primitive by primitive.
#include "gizmo_fixture.h"

#include <vorta/Scene.h>

#include <QStringList>
#include <cmath>

namespace {

using Call = RecordingDisplayDraw::Call;

const TVec3<float> X{1, 0, 0};
const TVec3<float> Y{0, 1, 0};
const TVec3<float> Z{0, 0, 1};

// Reads three consecutive recorded values as a point or direction. Calls store them back to back,
// so a line has its start at 0 and its end at 3; first + 2 must lie within the arguments.
TVec3<float> Point(const Call& call, int first)
{
    return {call.args[first], call.args[first + 1], call.args[first + 2]};
}

void ExpectColour(const RGBA& actual, const RGBA& expected)
{
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

const RGBA kRed{255, 0, 0, 255};
const RGBA kGreen{0, 255, 0, 255};
const RGBA kBlue{0, 0, 255, 255};
const RGBA kMark{64, 64, 64, 255};

class GizmoDrawingTest : public GizmoTest
{
protected:
    // The names in the order of drawing, so that a test can check the sequence as well as the
    // number of calls.
    QStringList Names() const
    {
        QStringList names;
        for (const Call& call : draw.calls)
            names << call.name;
        return names;
    }
    // Row 0 of the camera matrix, which is the forward direction. Discs that face the viewer have
    // it as their normal.
    TVec3<float> ViewingDirection() const
    {
        const Matrix& m = camera->GetMatrix();
        return {m.m[0], m.m[1], m.m[2]};
    }
};

TEST_F(GizmoDrawingTest, TheFrameMaskDarkensWhatTheCameraDoesNotShow)
{
    struct Case
    {
        float aspect;
        QSize view;
        // Left, top, right and bottom of the two bands as fractions of the view. A frame that
        // fills the view still gives two rectangles, each with no width.
        float rects[2][4];
    };
    // Bands of f = (1 - frame width / view width) / 2 at the sides, or of the heights at the
    // top and bottom when the frame is the wider one.
    const Case cases[] = {
        {1.0f, {512, 512}, {{0, 0, 0, 1}, {1, 0, 1, 1}}},
        {0.5f, {512, 512}, {{0, 0, 0.25f, 1}, {0.75f, 0, 1, 1}}},
        {2.0f, {512, 512}, {{0, 0, 1, 0.25f}, {0, 0.75f, 1, 1}}},
        {2.0f, {800, 400}, {{0, 0, 0, 1}, {1, 0, 1, 1}}},
        {1.0f, {640, 480}, {{0, 0, 0.125f, 1}, {0.875f, 0, 1, 1}}},
        {16.0f / 9.0f, {400, 400}, {{0, 0, 1, 0.21875f}, {0, 0.78125f, 1, 1}}},
    };
    Select(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "aspect " << c.aspect << " in " << c.view.width() << "x" << c.view.height());
        // Two of the cases by numbers: aspect 1 in 640 x 480 gives a frame 480 wide, so f = (1 -
        // 480 / 640) / 2 = 0.125 at each side. Aspect 16:9 in 400 x 400 gives a frame 225 high, so
        // f = (1 - 225 / 400) / 2 = 0.21875 at the top and bottom.
        camera->SetAspect(c.aspect);
        gizmo->OnResize(c.view);
        Frame();
        // Nothing is selected: the mask is all there is.
        ASSERT_EQ(Names(), (QStringList{"FillRect2D", "FillRect2D"}));
        for (int i = 0; i < 2; ++i) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(draw.calls[i].args[k], c.rects[i][k], 1e-5)
                    << "rectangle " << i << " value " << k;
            ExpectColour(draw.calls[i].colour, {0, 0, 0, 128});
        }
    }
}

TEST_F(GizmoDrawingTest, ASelectedMeshShowsItsBoxAndAxesUnderTheHandles)
{
    Transform(box)->SetTranslation({3, -2, 1}, false);
    Transform(box)->SetRotation({0, 0, 30}, false);
    Select(box);
    Frame();
    // Selection mode: marks, then the axes over the scene, then the mask.
    EXPECT_EQ(Names(), (QStringList{"SetTransform", "DrawBoxWire", "ClearDepth", "SetTransform", "DrawLine3D",
                                    "DrawLine3D", "DrawLine3D", "FillRect2D", "FillRect2D"}));
    // The first transform is the object's own matrix, with the axes in its rows: values 0 and 1
    // are the x axis turned by 30 degrees, and 12 to 14 are the translation.
    const Call& frame = draw.calls[0];
    EXPECT_NEAR(frame.args[0], std::cos(M_PI / 6), 1e-5);
    EXPECT_NEAR(frame.args[1], std::sin(M_PI / 6), 1e-5);
    EXPECT_NEAR(frame.args[12], 3.0f, 1e-5);
    EXPECT_NEAR(frame.args[13], -2.0f, 1e-5);
    EXPECT_NEAR(frame.args[14], 1.0f, 1e-5);
    const Call& wire = draw.calls[1];
    // The corners are those of the untransformed box, since the transform set just before places
    // it in the scene.
    EXPECT_EQ(wire.args, (std::vector<float>{-5, -5, -5, 5, 5, 5, 2}));
    ExpectColour(wire.colour, kMark);
    // Every fifth value is on the diagonal (0, 5, 10, 15), so this expects the identity. The
    // object's transform has to be undone before the axes, whose end points are given in world
    // space.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(draw.calls[3].args[k], k % 5 == 0 ? 1.0f : 0.0f);

    // The axes are 75 pixels long at the object.
    const TVec3<float> o{3, -2, 1};
    // AxisLengthAt is the world length of 150 pixels at the depth of the point, and half of it
    // makes the 75.
    const float length = AxisLengthAt(o) / 2.0f;
    const TVec3<float> axes[3] = {{float(std::cos(M_PI / 6)), float(std::sin(M_PI / 6)), 0},
                                  {float(-std::sin(M_PI / 6)), float(std::cos(M_PI / 6)), 0},
                                  Z};
    const RGBA colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Calls 0 to 3 are the two transforms, the box and the depth clear, so the axes start at
        // 4.
        const Call& line = draw.calls[4 + i];
        ExpectNear(Point(line, 0), o, 1e-4);
        ExpectNear(Point(line, 3), o + axes[i] * length, 1e-3);
        EXPECT_EQ(line.args[6], 1.0f);
        ExpectColour(line.colour, colours[i]);
    }
}

TEST_F(GizmoDrawingTest, LightsShowTheirSizeAndAttenuation)
{
    struct Case
    {
        const char* what;
        bool visible;
        bool attenuation;
        float start, end;
        bool twoLights;
        // A visible light without attenuation has only its outer circle. Hiding it adds three axis
        // circles and a filled disc, which makes five. Attenuation adds a sphere for the start and
        // one for the end, but a start of 0 drops the first, and with two lights selected neither
        // sphere is drawn.
        int spheres; // DrawSphereWire calls
        int discs;   // DrawDisc3D calls
    };
    const Case cases[] = {
        {"visible", true, false, 2, 10, false, 0, 1},
        {"hidden", false, false, 2, 10, false, 0, 5},
        {"attenuated", true, true, 2, 10, false, 2, 1},
        {"attenuated from the light itself", true, true, 0, 10, false, 1, 1},
        {"two attenuated lights", true, true, 2, 10, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the child list, so deleting nodes does not disturb the iterators. The root's
        // first child stays, and what follows it, including the lights of the case before, is
        // removed.
        const NodeList existing = scene->GetRoot()->GetChildren();
        if (existing.size() > 1)
            scene->Delete(NodeList(existing.begin() + 1, existing.end()));
        NodeList lights;
        for (int i = 0; i < (c.twoLights ? 2 : 1); ++i) {
            INode* node = scene->GetRoot()->AddLight(QString("Light %1").arg(i));
            ILightNode* light = qobject_cast<ILightNode*>(node);
            ASSERT_TRUE(light);
            light->SetRadius(4.0f);
            light->SetAttenuationEnabled(c.attenuation);
            light->SetAttenuationEnd(c.end);
            light->SetAttenuationStart(c.start);
            node->SetVisible(c.visible);
            // Light 0 stands at (0, 20, 30) and a second one 10 further along x. The position
            // checks below are all for light 0.
            Transform(node)->SetTranslation({10.0f * i, 20, 30}, false);
            lights.push_back(node);
        }
        scene->SetSelection(lights, SELECTION_REPLACE);
        Frame();
        const auto spheres = draw.CallsOf("DrawSphereWire");
        ASSERT_EQ(int(spheres.size()), c.spheres);
        // With two spheres the first is the attenuation start, radius 2 and a quarter opaque, and
        // the last is the end, radius 10 and opaque. With only one sphere it has to be the end,
        // which is why the next check uses back().
        if (c.spheres == 2) {
            EXPECT_EQ(spheres[0].args, (std::vector<float>{0, 20, 30, 2, 1}));
            ExpectColour(spheres[0].colour, {64, 64, 64, 64});
        }
        if (c.spheres > 0) {
            EXPECT_EQ(spheres.back().args, (std::vector<float>{0, 20, 30, 10, 1}));
            ExpectColour(spheres.back().colour, kMark);
        }
        const auto discs = draw.CallsOf("DrawDisc3D");
        ASSERT_EQ(int(discs.size()), c.discs);
        // Last for each light: a circle of 1.5 times its radius facing the viewer.
        const Call& outer = discs[c.twoLights ? 0 : discs.size() - 1];
        ExpectNear(Point(outer, 0), {0, 20, 30}, 1e-5);
        ExpectNear(Point(outer, 3), ViewingDirection(), 1e-6);
        // 1.5 * 4 = 6 for both the inner and the outer radius, which leaves a plain circle without
        // a band.
        EXPECT_EQ(outer.args[6], 6.0f);
        EXPECT_EQ(outer.args[7], 6.0f);
        ExpectColour(outer.colour, kMark);
        if (!c.visible) {
            // A hidden light: its three axis circles and a small filled disc.
            for (int i = 0; i < 3; ++i) {
                ExpectNear(Point(discs[i], 3), i == 0 ? X : i == 1 ? Y : Z, 0);
                EXPECT_EQ(discs[i].args[6], 4.0f);
                EXPECT_EQ(discs[i].args[7], 4.0f);
            }
            // An inner radius of 0 makes the disc solid.
            EXPECT_EQ(discs[3].args[6], 0.0f);
            EXPECT_EQ(discs[3].args[7], 1.0f);
            ExpectColour(discs[3].fill, kMark);
        }
    }
}

TEST_F(GizmoDrawingTest, AGroupShowsABallOfTenPixels)
{
    INode* group = scene->GetRoot()->AddGroup("Group");
    Transform(group)->SetTranslation({-6, 4, 2}, false);
    Select(group);
    Frame();
    const auto balls = draw.CallsOf("DrawSphere");
    ASSERT_EQ(balls.size(), 1u);
    ExpectNear(Point(balls[0], 0), {-6, 4, 2}, 1e-5);
    // The axis length stands for 150 pixels, and a fifteenth of it for 10.
    EXPECT_NEAR(balls[0].args[3], AxisLengthAt({-6, 4, 2}) / 15.0f, 1e-4);
    ExpectColour(balls[0].colour, kMark);
}

TEST_F(GizmoDrawingTest, TranslationArrowsAndSquares)
{
    Select(box);
    Choose(GizmoMode::Translation);
    // A frame has to be drawn before the first hover, because the gizmo takes the sizes of its
    // handles from it.
    Frame();
    const float length = AxisLengthAt({0, 0, 0});
    // A fifth of the axis length is 30 pixels, the side of the squares between the axes.
    const float square = length / 5.0f;
    const TVec3<float> axes[3] = {X, Y, Z};
    const RGBA colours[3] = {kRed, kGreen, kBlue};
    const auto cones = draw.CallsOf("DrawCone");
    ASSERT_EQ(cones.size(), 3u);
    const auto lines = draw.CallsOf("DrawLine3D");
    // Three axis marks, then for each axis its shaft and two square edges.
    ASSERT_EQ(lines.size(), 3u + 9u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The cone covers the last 30 percent of the arrow, from 105 to 150 pixels, and the shaft
        // ends where the cone begins.
        ExpectNear(Point(cones[i], 0), axes[i] * (0.7f * length), 1e-4);
        ExpectNear(Point(cones[i], 3), axes[i] * length, 1e-4);
        EXPECT_NEAR(cones[i].args[6], length / 25.0f, 1e-5);
        ExpectColour(cones[i].colour, colours[i]);
        const Call& shaft = lines[3 + 3 * i];
        ExpectNear(Point(shaft, 3), axes[i] * (0.7f * length), 1e-4);
        EXPECT_EQ(shaft.args[6], 2.0f);
        const Call& edge = lines[4 + 3 * i];
        // The next axis in cyclic order. For i = 0 it is Y, and the edge runs from Y * square to
        // (Y + X) * square: parallel to X and in the colour of X.
        const TVec3<float> j = axes[(i + 1) % 3];
        ExpectNear(Point(edge, 0), j * square, 1e-4);
        ExpectNear(Point(edge, 3), (j + axes[i]) * square, 1e-4);
        ExpectColour(edge.colour, colours[i]);
    }
    EXPECT_EQ(draw.Count("DrawQuad3D"), 0);

    // Over the YZ square: the square shows and the Y and Z shafts thicken.
    ui->events.Hover(At((Y + Z) * (0.8f * square)));
    ASSERT_EQ(gizmo->ActiveHandle(), 3);
    Frame();
    auto quads = draw.CallsOf("DrawQuad3D");
    ASSERT_EQ(quads.size(), 1u);
    ExpectNear(Point(quads[0], 3), Y * square, 1e-4);
    ExpectNear(Point(quads[0], 6), Z * square, 1e-4);
    ExpectColour(quads[0].colour, {128, 128, 128, 64});
    auto shafts = draw.CallsOf("DrawLine3D");
    EXPECT_EQ(shafts[3].args[6], 2.0f);
    EXPECT_EQ(shafts[6].args[6], 6.0f);
    EXPECT_EQ(shafts[9].args[6], 6.0f);

    // Pressed: the square darkens and the axis across it fades.
    ASSERT_EQ(ui->events.Press(Qt::LeftButton, At((Y + Z) * (0.8f * square))), gizmo.get());
    Frame();
    quads = draw.CallsOf("DrawQuad3D");
    ASSERT_EQ(quads.size(), 1u);
    ExpectColour(quads[0].colour, {128, 128, 128, 128});
    ExpectColour(draw.CallsOf("DrawCone")[0].colour, {255, 0, 0, 128});
    ExpectColour(draw.CallsOf("DrawCone")[1].colour, kGreen);
    // Ends the drag, so that the next hover can choose another handle.
    ui->events.Release(Qt::LeftButton, At((Y + Z) * (0.8f * square)));

    // Over the X arrow, pressed: the X shaft thickens and the others fade.
    ui->events.Hover(At(X * (0.85f * length)));
    ASSERT_EQ(ui->events.Press(Qt::LeftButton, At(X * (0.85f * length))), gizmo.get());
    Frame();
    shafts = draw.CallsOf("DrawLine3D");
    EXPECT_EQ(shafts[3].args[6], 6.0f);
    EXPECT_EQ(shafts[6].args[6], 2.0f);
    ExpectColour(draw.CallsOf("DrawCone")[0].colour, kRed);
    ExpectColour(draw.CallsOf("DrawCone")[1].colour, {0, 255, 0, 128});
    ExpectColour(draw.CallsOf("DrawCone")[2].colour, {0, 0, 255, 128});
}

TEST_F(GizmoDrawingTest, RotationRingsTurnWithTheObjectWhileDragged)
{
    Transform(box)->SetRotation({0, 0, 90}, false);
    Select(box);
    Choose(GizmoMode::Rotation);
    Frame();
    const float radius = AxisLengthAt({0, 0, 0});
    const float band = radius / 15.0f;
    auto rings = draw.CallsOf("DrawDisc3D");
    ASSERT_EQ(rings.size(), 3u);
    // The rings follow the object's own axes: turned by 90 degrees about z, its x axis points
    // along Y and its y axis along -X.
    const TVec3<float> normals[3] = {Y, -X, Z};
    const RGBA colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(Point(rings[i], 3), normals[i], 1e-5);
        EXPECT_NEAR(rings[i].args[6], radius - band, 1e-4);
        EXPECT_NEAR(rings[i].args[7], radius, 1e-4);
        EXPECT_EQ(rings[i].args[8], 2.0f);
        ExpectColour(rings[i].colour, colours[i]);
        EXPECT_EQ(rings[i].fill.a, 64);
    }
    EXPECT_EQ(draw.Count("DrawCone"), 0);

    // Grab the z ring at 45 degrees and turn it by 30.
    const TVec3<float> from{0.95f * radius * float(std::cos(M_PI / 4)),
                            0.95f * radius * float(std::sin(M_PI / 4)), 0};
    // The band of the ring starts at 14/15 of the radius, about 0.933, so 0.95 lies within it. The
    // end angle is 45 + 30 = 75 degrees.
    const TVec3<float> to{0.95f * radius * float(std::cos(M_PI * 75 / 180)),
                          0.95f * radius * float(std::sin(M_PI * 75 / 180)), 0};
    // Drag leaves the button down, so the next frame is drawn in the middle of the rotation.
    Drag(from, to);
    ASSERT_EQ(gizmo->ActiveHandle(), 2);
    Frame();
    rings = draw.CallsOf("DrawDisc3D");
    ASSERT_EQ(rings.size(), 3u);
    // The object is now turned by 120 degrees: its x axis points along (cos 120, sin 120).
    ExpectNear(Point(rings[0], 3), {float(std::cos(M_PI * 2 / 3)), float(std::sin(M_PI * 2 / 3)), 0}, 0.01);
    // The other rings are outlines while the z ring is dragged.
    EXPECT_NEAR(rings[0].args[6], radius, 1e-4);
    // An inner radius equal to the outer one leaves no band to fill, while the dragged ring keeps
    // its band and fills it at twice the alpha.
    EXPECT_NEAR(rings[1].args[6], radius, 1e-4);
    EXPECT_NEAR(rings[2].args[6], radius - band, 1e-4);
    EXPECT_EQ(rings[2].fill.a, 128);
    const auto cones = draw.CallsOf("DrawCone");
    ASSERT_EQ(cones.size(), 1u);
    ExpectNear(Point(cones[0], 3), Z * radius, 1e-4);
    ExpectColour(cones[0].colour, kBlue);
    EXPECT_EQ(draw.CallsOf("DrawLine3D").back().args[6], 3.0f);
}

TEST_F(GizmoDrawingTest, ScaleBoxesMoveWithTheirFactorsAndTheRingGrowsWithX)
{
    Select(box);
    Choose(GizmoMode::Scale);
    Frame();
    const float length = AxisLengthAt({0, 0, 0});
    // Half the side of a handle box, 7.5 pixels, while t below is the width of the ring's band, 10
    // pixels.
    const float s = length / 20.0f;
    const float t = length / 15.0f;
    auto boxes = draw.CallsOf("DrawBox");
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NEAR(boxes[0].args[0], -s, 1e-5);
    EXPECT_NEAR(boxes[0].args[3], s, 1e-5);
    ExpectColour(boxes[0].colour, {128, 128, 128, 255});
    for (int i = 0; i < 3; ++i) {
        const Call& b = boxes[1 + i];
        // Each axis box ends at the full axis length and is 2 * s deep, so its centre lies at
        // length - s.
        EXPECT_NEAR(b.args[i], length - 2 * s, 1e-4) << i;
        EXPECT_NEAR(b.args[3 + i], length, 1e-4) << i;
    }
    auto ring = draw.CallsOf("DrawDisc3D");
    ASSERT_EQ(ring.size(), 1u);
    ExpectNear(Point(ring[0], 3), ViewingDirection(), 1e-6);
    EXPECT_NEAR(ring[0].args[6], length - t, 1e-4);
    EXPECT_NEAR(ring[0].args[7], length, 1e-4);
    ExpectColour(ring[0].colour, {128, 128, 128, 128});
    ExpectColour(ring[0].fill, {128, 128, 128, 64});

    // Dragging the x box out by half: its box and line move out, the ring follows the factor.
    const float arm = length - s;
    Drag(X * arm, X * (1.5f * arm));
    ASSERT_EQ(gizmo->ActiveHandle(), 0);
    const float f = gizmo->ScaleFactors().x;
    // The tolerance allows for the drag going through whole pixels. The checks below use the
    // measured f for that reason, and not 1.5.
    ASSERT_NEAR(f, 1.5f, 0.03f);
    Frame();
    boxes = draw.CallsOf("DrawBox");
    // The centre of the box moves with the factor but its size stays. For f = 1.5 in pixels: the
    // centre is at 142.5 * 1.5 = 213.75 and the near face at 206.25. The line ends at 150 * 1.5 -
    // 7.5 = 217.5, inside the box.
    EXPECT_NEAR(boxes[1].args[0], (length - s) * f - s, 1e-3);
    const auto lines = draw.CallsOf("DrawLine3D");
    EXPECT_NEAR(lines[3].args[3], length * f - s, 1e-3);
    ring = draw.CallsOf("DrawDisc3D");
    EXPECT_NEAR(ring[0].args[7], length * f, 1e-3);
    ExpectColour(ring[0].colour, {128, 128, 128, 64});
    ExpectColour(ring[0].fill, {128, 128, 128, 32});
    Release(X * (1.5f * arm));

    // The centre box shrunk to the least factor: the ring keeps its band width.
    ui->events.Hover(At({0, 0, 0}));
    ASSERT_EQ(ui->events.Press(Qt::LeftButton, At({0, 0, 0})), gizmo.get());
    // 300 pixels downwards is far enough to reach the least factor.
    ui->events.Move(Qt::LeftButton, At({0, 0, 0}) + QPoint(0, 300));
    Frame();
    ring = draw.CallsOf("DrawDisc3D");
    // The inner radius stops at 0 and the outer one at t, so the ring ends as a small disc and
    // never gets a negative radius.
    EXPECT_NEAR(ring[0].args[6], 0.0f, 1e-5);
    EXPECT_NEAR(ring[0].args[7], t, 1e-5);
    // All three lines thicken while the centre box is dragged.
    const auto scaled = draw.CallsOf("DrawLine3D");
    ASSERT_EQ(scaled.size(), 6u);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(scaled[i].args[6], 6.0f) << i;
    ui->events.Release(Qt::LeftButton, At({0, 0, 0}) + QPoint(0, 300));

    // Over the ring it lights up.
    ui->events.Hover(
        At(TVec3<float>{camera->GetMatrix().m[4], camera->GetMatrix().m[5], camera->GetMatrix().m[6]} *
           (0.95f * length)));
    ASSERT_EQ(gizmo->ActiveHandle(), 4);
    Frame();
    ring = draw.CallsOf("DrawDisc3D");
    ExpectColour(ring[0].colour, {128, 128, 128, 255});
    ExpectColour(ring[0].fill, {128, 128, 128, 128});
}

TEST_F(GizmoDrawingTest, TheCameraCentreGizmoSitsAtTheOrbitCentre)
{
    PlaceCamera({4, 5, 6}, 100.0f, 30.0f, 25.0f, 35.0f, 1.0f);
    Select(box);
    Choose(GizmoMode::CameraCenter);
    Frame();
    // No selection marks: the arrows stand on the orbit centre.
    EXPECT_EQ(draw.Count("DrawBoxWire"), 0);
    const float length = AxisLengthAt({4, 5, 6});
    const auto cones = draw.CallsOf("DrawCone");
    ASSERT_EQ(cones.size(), 3u);
    // The tip of the x arrow, one axis length from the centre. The selected box stands elsewhere
    // and must not affect it.
    ExpectNear(Point(cones[0], 3), TVec3<float>{4, 5, 6} + X * length, 1e-3);

    // The centre moved by other means shows at the next frame.
    camera->SetCenter({1, 1, 1});
    Frame();
    // The axis length is worked out again after the move, from the camera matrix as it is now.
    ExpectNear(Point(draw.CallsOf("DrawCone")[2], 3), TVec3<float>{1, 1, 1} + Z * AxisLengthAt({1, 1, 1}),
               1e-3);
}

} // namespace
