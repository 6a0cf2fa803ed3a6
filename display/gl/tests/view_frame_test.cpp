// Frames of the view read back as pictures: background, checkerboard, lighting,
// transparency order, grid, overlays and the grab rectangle.
#include "gl_fixture.h"

#include "render_camera.h"
#include "render_mesh.h"
#include "scene_renderer.h"

#include <hostcore/mesh_node.h>
#include <hostcore/settings_store.h>

#include <vorta/Images.h>
#include <vorta/Materials.h>
#include <vorta/Settings.h>

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

// Pixel of a world point in a width x height frame of the view's camera.
QPoint ToPixel(AdvancedGLWidget* view, const TVec3<float>& p, int width, int height)
{
    TVec4 clip{p.x, p.y, p.z, 1.0f};
    Matrix::TransformVec4(clip, view->Renderer()->Camera().ViewProjection());
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    return QPoint(int((x + 1.0f) * 0.5f * float(width)), int((1.0f - y) * 0.5f * float(height)));
}

class ViewFrameTest : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // Flat colours: full ambient, no skylight, no grid, no floor unless a test wants it.
        scene->SetAmbientLevel(1.0f);
        scene->SetShowSkylight(false);
        scene->SetShowFloor(false);
        host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), false);
    }
};

TEST_F(ViewFrameTest, AnOpaqueBackgroundIsClearedToTheSceneColour)
{
    scene->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
    const QImage frame = Render(64, 48);
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(frame.size(), QSize(64, 48));
    for (const QPoint& p : {QPoint(0, 0), QPoint(63, 47), QPoint(32, 24)}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        const QColor c = frame.pixelColor(p);
        EXPECT_NEAR(c.red(), 51, 1);
        EXPECT_NEAR(c.green(), 102, 1);
        EXPECT_NEAR(c.blue(), 153, 1);
    }
}

TEST_F(ViewFrameTest, ATransparentBackgroundShowsAnEightPixelCheckerboard)
{
    scene->SetTransparentBackground(true);
    const QImage frame = Render(64, 64);
    ASSERT_FALSE(frame.isNull());
    struct Case
    {
        int x, y, grey;
    } cases[] = {{0, 0, 255}, {7, 7, 255}, {8, 0, 204},   {15, 7, 204},
                 {0, 8, 204}, {8, 8, 255}, {63, 63, 255}, {56, 48, 204}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const QColor colour = frame.pixelColor(c.x, c.y);
        EXPECT_EQ(colour.red(), c.grey);
        EXPECT_EQ(colour.green(), c.grey);
        EXPECT_EQ(colour.blue(), c.grey);
    }
}

TEST_F(ViewFrameTest, TheFaceTowardsALightIsBrighterThanTheFaceAwayFromIt)
{
    scene->SetAmbientLevel(0.2f);
    AddBox(QStringLiteral("Grey"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#808080"));
    MakeView();
    const QImage unlit = Render(96, 96);
    // In front of the box at mid height: the front face (facing -y) sees it, the top does not.
    AddLight({0, -6, 1});
    const QImage lit = Render(96, 96);
    ASSERT_FALSE(lit.isNull());
    const QPoint front = ToPixel(view.get(), {0, -1, 0.6f}, 96, 96);
    const QPoint top = ToPixel(view.get(), {0, 0, 2}, 96, 96);
    ASSERT_NE(front, top);
    const int frontLit = Brightness(MeanColour(lit, front.x(), front.y()));
    const int topLit = Brightness(MeanColour(lit, top.x(), top.y()));
    const int frontUnlit = Brightness(MeanColour(unlit, front.x(), front.y()));
    EXPECT_GT(frontLit, topLit + 60);
    EXPECT_GT(frontLit, frontUnlit + 60);
    // The top keeps the ambient light only: 0.2 x grey 0.5 x 1.0 (facing up).
    const QColor topColour = MeanColour(lit, top.x(), top.y());
    EXPECT_NEAR(topColour.red(), int(0.2f * 128.0f), 3);
}

TEST_F(ViewFrameTest, TransparentPartsAreBlendedFromBackToFront)
{
    LookAt({0, 0, 1}, 10, 90, 0);
    // Added near first, so the tree order is the wrong one for blending.
    AddBox(QStringLiteral("Blue"), {{-1, -1, 0}, {1, 0, 2}}, QStringLiteral("#0000ff"), 0.5f);
    AddBox(QStringLiteral("Red"), {{-1, 2, 0}, {1, 3, 2}}, QStringLiteral("#ff0000"), 0.5f);
    const QImage frame = Render(64, 64);
    ASSERT_FALSE(frame.isNull());
    const std::vector<vistagl::PartEntry>& parts = view->Renderer()->TransparentParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_GT(parts[0].second, parts[1].second);
    EXPECT_EQ(parts[0].first->Material()->GetName(), QStringLiteral("Red"));
    // White, then red at half, then blue at half: (0.5, 0.25, 0.75).
    const QColor c = MeanColour(frame, 32, 32, 1);
    EXPECT_NEAR(c.red(), 127, 3);
    EXPECT_NEAR(c.green(), 63, 3);
    EXPECT_NEAR(c.blue(), 191, 3);
}

TEST_F(ViewFrameTest, AnOpaquePartWithAnAlphaPictureIsDrawnWithTheTransparentOnes)
{
    // A picture with alpha makes the part transparent even at opacity 1.
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 255, 0, 128));
    const QString path = QDir::temp().filePath(QStringLiteral("vistagl_alpha.png"));
    ASSERT_TRUE(picture.save(path));
    QVariantMap extra;
    extra.insert(QStringLiteral("diffuse-texture-name"), path);
    AddBox(QStringLiteral("Glassy"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#ffffff"), 1.0f, extra);
    AddBox(QStringLiteral("Solid"), {{3, -1, 0}, {4, 1, 2}}, QStringLiteral("#ffffff"));
    ASSERT_FALSE(Render(32, 32).isNull());
    ASSERT_EQ(view->Renderer()->TransparentParts().size(), 1u);
    EXPECT_EQ(view->Renderer()->TransparentParts()[0].first->Material()->GetName(), QStringLiteral("Glassy"));
    ASSERT_EQ(view->Renderer()->OpaqueParts().size(), 1u);
}

TEST_F(ViewFrameTest, TheGridLiesOnTheFloorAndFollowsTheSetting)
{
    scene->SetShowFloor(true);
    host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), true);
    LookAt({0, 0, 0}, 20, 90, 89);
    MakeView();
    QImage frame = Render(128, 128);
    ASSERT_FALSE(frame.isNull());
    auto darkest = [](const QImage& image, const QPoint& p) {
        int low = 255 * 3;
        for (int dx = -2; dx <= 2; ++dx) {
            low = std::min(low, Brightness(image.pixelColor(p.x() + dx, p.y())));
        }
        return low / 3;
    };
    const QPoint axisLine = ToPixel(view.get(), {0, 3.5f, 0}, 128, 128);
    const QPoint fineLine = ToPixel(view.get(), {2, 3.5f, 0}, 128, 128);
    const QPoint between = ToPixel(view.get(), {2.5f, 3.5f, 0}, 128, 128);
    // The line through the origin in the darker colour only, the fine lines lighter.
    EXPECT_NEAR(darkest(frame, axisLine), 127, 4);
    EXPECT_NEAR(darkest(frame, fineLine), 191, 4);
    EXPECT_NEAR(Brightness(frame.pixelColor(between)) / 3, 255, 2);

    const int updates = events.updates;
    host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), false);
    EXPECT_EQ(events.updates, updates + 1);
    frame = Render(128, 128);
    EXPECT_NEAR(darkest(frame, axisLine), 255, 2);

    host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/SomethingElse"), 3);
    EXPECT_EQ(events.updates, updates + 1);
}

TEST_F(ViewFrameTest, OverlaysDrawInViewAndWorldCoordinates)
{
    LookAt({0, 0, 1}, 10, 90, 30);
    MakeView();
    const RGBA white{255, 255, 255, 255};
    events.onDraw = [&](IDisplayDraw* draw) {
        const float rect[4] = {0.0f, 0.0f, 0.25f, 0.25f};
        draw->FillRect2D(rect, RGBA{255, 0, 0, 255});
        draw->DrawBox({{-1, -1, 0}, {1, 1, 2}}, white);
    };
    const QImage frame = Render(80, 80);
    ASSERT_FALSE(frame.isNull());
    // The rectangle in the top-left quarter.
    EXPECT_EQ(frame.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(frame.pixelColor(25, 25).red(), 255);
    EXPECT_EQ(frame.pixelColor(25, 25).green(), 255);
    // The box: its front face shaded 0.447945, its top 0.852055.
    const QPoint front = ToPixel(view.get(), {0.3f, -1, 0.5f}, 80, 80);
    const QPoint top = ToPixel(view.get(), {0.3f, 0, 2}, 80, 80);
    EXPECT_NEAR(frame.pixelColor(front).red(), 114, 2);
    EXPECT_NEAR(frame.pixelColor(top).red(), 217, 2);
    EXPECT_GE(events.overlays, 1);
}

// A picture saved for the host to load, made of bands of colour: bands[i] fills the rows (or
// the columns) from edges[i] up to the next edge.
QString BandPicture(const QString& name, QSize size, bool rows, const std::vector<int>& edges,
                    const std::vector<QColor>& bands)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int along = rows ? y : x;
            size_t band = 0;
            while (band + 1 < edges.size() && along >= edges[band + 1]) {
                ++band;
            }
            image.setPixelColor(x, y, bands[band]);
        }
    }
    const QString path = QDir::temp().filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST_F(ViewFrameTest, ABackgroundPictureCoversTheFrameAndKeepsItsAspect)
{
    // 16 x 16, four bands of four rows from the top: red, green, blue, yellow.
    scene->SetBackgroundImage(BandPicture(QStringLiteral("vistagl_background.png"), QSize(16, 16), true,
                                          {0, 4, 8, 12}, {Qt::red, Qt::green, Qt::blue, Qt::yellow}));
    struct Point
    {
        int x, y;
        int r, g, b;
    };
    struct Case
    {
        const char* name;
        float frameAspect;
        ColorF colour;
        std::vector<Point> points;
    } cases[] = {
        // A square picture over a frame as wide as the 64 x 32 view: twice the view's height,
        // centred, so the view shows picture rows 4..12 (the green and blue bands) only.
        {"wide frame",
         2.0f,
         {1, 1, 1, 1},
         {{32, 2, 0, 255, 0},
          {1, 8, 0, 255, 0},
          {62, 8, 0, 255, 0},
          {32, 24, 0, 0, 255},
          {32, 29, 0, 0, 255}}},
        // A square frame in the middle half of the view: the picture fills it, tinted by the
        // background colour; the checkerboard shows beside it.
        {"square frame",
         1.0f,
         {1, 0.5f, 1, 1},
         {{17, 2, 255, 0, 0},
          {46, 6, 255, 0, 0},
          {32, 10, 0, 128, 0},
          {32, 29, 255, 128, 0},
          {4, 4, 255, 255, 255},
          {60, 4, 204, 204, 204},
          {14, 20, 204, 204, 204}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->SetBackgroundColor(c.colour);
        LookAt({0, 0, 1}, 10, 90, 20, 40, c.frameAspect);
        const QImage frame = Render(64, 32);
        ASSERT_FALSE(frame.isNull());
        for (const Point& p : c.points) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const QColor colour = frame.pixelColor(p.x, p.y);
            EXPECT_NEAR(colour.red(), p.r, 2);
            EXPECT_NEAR(colour.green(), p.g, 2);
            EXPECT_NEAR(colour.blue(), p.b, 2);
        }
    }
}

TEST_F(ViewFrameTest, AMirrorShowsTheEnvironmentInItsReflectionDirection)
{
    // A latitude-longitude picture, 64 x 48: u bands of a quarter turn centred on u = 0, 0.25,
    // 0.5 and 0.75, v bands of a third from the top. The lookup at u = atan(x, y) / 2 pi and
    // v = atan(z, |xy|) / pi + 0.5 of the direction V - 2 (N.V) N, V towards the eye.
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(128, 128, 128));
    auto fill = [&picture](int x0, int x1, int y0, int y1, QColor colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                picture.setPixelColor(x, y, colour);
            }
        }
    };
    fill(0, 8, 16, 32, Qt::red); // u around 0, the horizon
    fill(56, 64, 16, 32, Qt::red);
    fill(8, 24, 16, 32, Qt::magenta); // u around 0.25
    fill(24, 40, 16, 32, Qt::blue);   // u around 0.5
    fill(40, 56, 16, 32, Qt::green);  // u around 0.75
    fill(24, 40, 0, 16, Qt::yellow);  // u around 0.5, v around 0.25
    const QString path = QDir::temp().filePath(QStringLiteral("vistagl_environment.png"));
    ASSERT_TRUE(picture.save(path));
    scene->SetEnvironmentImage(path);
    scene->SetBackgroundColor({0, 0, 0, 1});
    QVariantMap mirror;
    mirror.insert(QStringLiteral("reflection-level"), QStringLiteral("1"));
    ::MeshNode* box =
        AddBox(QStringLiteral("Mirror"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#000000"), 1.0f, mirror);
    IMaterial* material = box->GetMeshes().front()->GetMaterial();

    struct Case
    {
        const char* name;
        TVec3<float> centre;
        float tilt, offsetH;
        bool physical;
        QColor expected;
    } cases[] = {
        // The front face (normal -y) seen straight on: direction +y, u 0, v 0.5.
        {"front", {0, 0, 1}, 0, 0, true, Qt::red},
        // The environment turned by 90 degrees of yaw: +y becomes -x, u -0.25.
        {"turned", {0, 0, 1}, 0, 90, true, Qt::green},
        {"turned half", {0, 0, 1}, 0, 180, true, Qt::blue},
        // The top face seen from 45 degrees above: direction (0, -1, -1) / sqrt 2, u 0.5, v 0.25.
        {"top", {0, 0, 2}, 45, 0, true, Qt::yellow},
        // Without physical reflection the mirror shows its reflection tint.
        {"tint only", {0, 0, 1}, 0, 0, false, Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->SetEnvironmentOffsetH(c.offsetH);
        material->SetPhysicalReflection(c.physical);
        LookAt(c.centre, 10, 90, c.tilt);
        const QImage frame = Render(32, 32);
        ASSERT_FALSE(frame.isNull());
        const QColor colour = MeanColour(frame, 16, 16, 1);
        EXPECT_NEAR(colour.red(), c.expected.red(), 3);
        EXPECT_NEAR(colour.green(), c.expected.green(), 3);
        EXPECT_NEAR(colour.blue(), c.expected.blue(), 3);
    }
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

TEST_F(ViewFrameTest, TheWireframeDrawsEdgesAndNormalsOverTheParts)
{
    scene->SetBackgroundColor({0, 0, 0, 1});
    AddBox(QStringLiteral("Grey"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#808080"));
    // Line colours: edges (0, 0.5, 1), normals (1, 0.5, 0); anti-aliased, so partly covered.
    auto count = [](const QImage& frame, bool edge) {
        int n = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QColor c = frame.pixelColor(x, y);
                const int strong = edge ? c.blue() : c.red();
                const int none = edge ? c.red() : c.blue();
                n += strong > 150 && none < 40 && c.green() > 40 && c.green() < strong - 40;
            }
        }
        return n;
    };
    struct Case
    {
        bool wireframe;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wireframe);
        // Read when the view sets up its scene renderer.
        host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowWireframe"), c.wireframe);
        view.reset();
        MakeView();
        const QImage frame = Render(96, 96);
        ASSERT_FALSE(frame.isNull());
        // The front face keeps its colour between the edges (and off the diagonal of its two
        // triangles): 0.5 grey at full ambient.
        const QPoint middle = ToPixel(view.get(), {0.5f, -1, 0.5f}, 96, 96);
        EXPECT_NEAR(MeanColour(frame, middle.x(), middle.y(), 1).red(), 128, 3);
        if (c.wireframe) {
            // The front face's lower edge, along y = -1, z = 0.
            const QPoint bottom = ToPixel(view.get(), {0.3f, -1, 0}, 96, 96);
            int blue = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor p = frame.pixelColor(bottom.x(), bottom.y() + dy);
                blue = std::max(blue, p.blue() - p.red());
            }
            EXPECT_GT(blue, 80);
            EXPECT_GT(count(frame, true), 40);
            EXPECT_GT(count(frame, false), 0);
        } else {
            EXPECT_EQ(count(frame, true), 0);
            EXPECT_EQ(count(frame, false), 0);
        }
    }
}

TEST(GrabRectangleTest, TheFrameIsTheLargestCentredRectangleOfItsAspect)
{
    struct Case
    {
        int viewport[4];
        float aspect;
        int rect[4];
    } cases[] = {
        {{0, 0, 1000, 500}, 1.0f, {250, 0, 500, 500}},
        {{0, 0, 1000, 500}, 4.0f, {0, 125, 1000, 250}},
        {{0, 0, 1000, 500}, 2.0f, {0, 0, 1000, 500}},
        {{0, 0, 300, 300}, 0.5f, {75, 0, 150, 300}},
        {{0, 0, 0, 0}, 1.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport[2] << "x" << c.viewport[3] << " aspect " << c.aspect);
        int rect[4];
        AdvancedGLWidget::FitFrame(c.viewport, c.aspect, rect);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rect[i], c.rect[i]) << i;
        }
    }
}

TEST_F(ViewFrameTest, GrabImageReadsTheShownFrameInsideTheCameraFrame)
{
    scene->SetBackgroundColor({0.0f, 0.5f, 1.0f, 1.0f});
    LookAt({0, 0, 1}, 10, 90, 20, 40, 1.0f);
    MakeView();
    view->resize(200, 100);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->updateGL();
    QTest::qWait(100);
    IImage* image = view->GrabImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 100);
    EXPECT_EQ(image->GetHeight(), 100);
    const uchar* bytes = image->GetBytes();
    ASSERT_NE(bytes, nullptr);
    // B, G, R, A of the middle pixel.
    const uchar* middle = bytes + (50 * 100 + 50) * 4;
    EXPECT_NEAR(middle[0], 255, 1);
    EXPECT_NEAR(middle[1], 127, 2);
    EXPECT_NEAR(middle[2], 0, 1);
    EXPECT_EQ(middle[3], 255);
    image->Release();

    view->SetFrameAspect(4.0f);
    image = view->GrabImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 200);
    EXPECT_EQ(image->GetHeight(), 50);
    image->Release();
}

TEST_F(ViewFrameTest, AViewWithoutSceneGivesNoPictureAndSaysWhy)
{
    // Without a scene there is no scene renderer to draw with.
    view.reset(new AdvancedGLWidget);
    view->Attach(nullptr, &events, &context->log);
    const QImage frame = view->RenderOffscreen(16, 16);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(context->log.Contains(QStringLiteral("could not be set up")));
}

} // namespace

namespace {

class CountingView : public AdvancedGLWidget
{
public:
    void DrawLines3D(const TVec3<float>* points, int count, const RGBA& colour, float width) override
    {
        ++calls;
        counts.push_back(count);
        if (count >= 2) {
            first.push_back(points[0]);
            second.push_back(points[1]);
        }
        AdvancedGLWidget::DrawLines3D(points, count, colour, width);
    }
    int calls = 0;
    std::vector<int> counts;
    std::vector<TVec3<float>> first, second;
};

TEST_F(ViewFrameTest, LinesAndWireBoxesGoThroughTheViewsOwnLinePrimitive)
{
    CountingView counting;
    counting.Attach(scene, &events, &context->log);
    counting.makeCurrent();
    const RGBA colour{255, 255, 255, 255};
    counting.DrawLine3D({1, 2, 3}, {4, 5, 6}, colour, 1);
    counting.DrawBoxWire({{0, 0, 0}, {1, 2, 3}}, colour, 1);
    counting.DrawLines3D(nullptr, 0, colour, 1);
    ASSERT_EQ(counting.calls, 3);
    EXPECT_EQ(counting.counts, (std::vector<int>{2, 24, 0}));
    EXPECT_EQ(counting.first[0], (TVec3<float>{1, 2, 3}));
    EXPECT_EQ(counting.second[0], (TVec3<float>{4, 5, 6}));
    // The box's first edge runs along x at the minimum y and z.
    EXPECT_EQ(counting.first[1], (TVec3<float>{0, 0, 0}));
    EXPECT_EQ(counting.second[1], (TVec3<float>{1, 0, 0}));
    MakeSharedCurrent();
}

TEST(OverlayShadeTest, SolidsAreShadedByTheFixedPseudoLight)
{
    const RGBA white{255, 255, 255, 200};
    struct Case
    {
        TVec3<float> normal;
        int value;
    } cases[] = {{{-1, 0, 0}, 114}, {{1, 0, 0}, 217}, {{0, 0, -1}, 114}, {{0.5773f, 0.5773f, 0.5773f}, 254}};
    for (const Case& c : cases) {
        const RGBA shaded = vistagl::OverlayDraw::Shade(white, c.normal);
        EXPECT_EQ(int(shaded.r), c.value);
        EXPECT_EQ(int(shaded.b), c.value);
        EXPECT_EQ(int(shaded.a), 200);
    }
}

} // namespace
