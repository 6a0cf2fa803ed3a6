// Fit To View on real scenes and the host's camera: every vertex ends inside the view and a
// slightly closer camera loses some, the padding backs off without another fit, the aspect
// follows the shapes' outline, and Cancel gives the camera back.
#include "fit_to_view.h"
#include "tools_fixture.h"

#include <vorta/Functions.h>

#include <cmath>

namespace {

using stagehand::FitToViewImplementation;

// Fits the host's camera to boxes in a real scene and judges the result with a projection of its
// own. The fixture collects the scene's vertices, builds view and projection matrices from the
// camera and tests each vertex against the edges of the view. Some tests drive the whole tool
// through its object, its dialog or a script, while others call the functions that split vertices
// into blocks and measure them. The camera is the state shared by all helpers, so its angles and
// aspect must be set before a matrix is taken from it.
class FitToViewTest : public ToolsInTheHost
{
protected:
    IFreeCamera* Camera() { return scene->GetCamera(); }

    std::vector<TVec3<float>> Vertices()
    {
        std::vector<TVec3<float>> vertices;
        // The root starts from the identity, so the collected positions are in world space, as the
        // view matrix needs them.
        Matrix identity;
        Matrix::Identity(identity);
        stagehand::CollectVertices(scene->GetRoot(), identity, vertices);
        return vertices;
    }

    // Uses the field of view and aspect the camera has at the time of the call. A matrix kept from
    // before a change of aspect no longer matches the camera.
    Matrix Projection()
    {
        Matrix projection;
        CalculateProjectionMatrix(projection, Camera()->GetFov(), Camera()->GetAspect(),
                                  Camera()->GetAspect(), 0.1f, 1000.0f);
        return projection;
    }

    // Whether every vertex projects in front of the eye inside [-1, 1] at that distance.
    bool FitsAt(float distance)
    {
        // The camera is moved just for the test and put back at the end, so calling this between
        // checks changes nothing for them.
        const float kept = Camera()->GetDistance();
        Camera()->SetDistance(distance);
        Matrix view, viewProjection;
        CalculateViewMatrix(view, Camera()->GetMatrix());
        Matrix::Multiply(viewProjection, view, Projection());
        bool inside = true;
        for (const TVec3<float>& p : Vertices()) {
            TVec4 v{p.x, p.y, p.z, 1};
            Matrix::TransformVec4(v, viewProjection);
            // w is tested first: a vertex behind the eye has a negative w, and the division would
            // mirror it back into the view, while 0 could not be divided by. The small excess over
            // 1 allows for rounding at the edge.
            if (v.w <= 0 || std::fabs(v.x / v.w) > 1.0001f || std::fabs(v.y / v.w) > 1.0001f)
                inside = false;
        }
        Camera()->SetDistance(kept);
        return inside;
    }

    // Together the boxes reach from -6 to 7 in x, from -1 to 1 in y and from 0 to 3 in z. They are
    // not centred on the origin, so a fit that leaves the camera's centre there would be off.
    void TwoBoxes()
    {
        Box("left", {{-6, -1, 0}, {-4, 1, 2}});
        Box("right", {{4, -1, 0}, {7, 1, 3}});
    }
};

TEST_F(FitToViewTest, EveryVertexFitsAndACloserCameraLosesSome)
{
    struct Case
    {
        const char* name;
        float hAngle, vAngle;
        bool keepAspect;
    };
    const Case cases[] = {
        {"front, free aspect", 0, 20, false},
        {"from the side, free aspect", 90, 35, false},
        {"from above, kept aspect", 30, 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        TwoBoxes();
        // Angles and aspect are set before the tool is made, because its constructor already fits
        // the view with them.
        Camera()->SetAngles(c.hAngle, c.vAngle);
        Camera()->SetAspect(1.5f);
        {
            FitToViewImplementation fit(scene);
            // The constructor has fitted with a free aspect by now, so keeping the aspect must
            // also bring back the 1.5 from before.
            fit.SetKeepAspect(c.keepAspect);
            // Without padding the camera stands exactly at the fitted distance, which the next
            // checks depend on.
            fit.SetPadding(0);
            const float fitted = fit.FittedDistance();
            ASSERT_GT(fitted, 0);
            EXPECT_NEAR(Camera()->GetDistance(), fitted, 1e-4);
            // The two tests enclose the result: 0.2 % farther away everything must fit, and 5 %
            // closer something must be lost. A distance that is merely large enough would pass the
            // first and fail the second.
            EXPECT_TRUE(FitsAt(fitted * 1.002f));
            EXPECT_FALSE(FitsAt(fitted * 0.95f));
            if (c.keepAspect)
                EXPECT_FLOAT_EQ(Camera()->GetAspect(), 1.5f);
            else
                EXPECT_NE(Camera()->GetAspect(), 1.0f);
            fit.SetAccepted(true);
        }
    }
}

TEST_F(FitToViewTest, FreeAspectFollowsTheOutlineWithinItsLimits)
{
    struct Case
    {
        const char* name;
        TBBox<float> box;
        float minAspect, maxAspect;
    };
    // The limits are 2.39 and its inverse, 1 / 2.39 = 0.4184. Seen along x, the first box is 1
    // wide and 0.2 high, a ratio of 5, which is cut to 2.39. The second is 0.2 wide and 40 high,
    // far below the lower limit.
    const Case cases[] = {
        {"wide and flat: upper limit", {{-50, -0.5f, 0}, {50, 0.5f, 0.2f}}, 2.39f, 2.39f},
        {"tall and thin: lower limit", {{-0.1f, -0.1f, 0}, {0.1f, 0.1f, 40}}, 0.41841003f, 0.41841003f},
        {"a cube: between", {{-1, -1, 0}, {1, 1, 2}}, 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        Box("shape", c.box);
        // At these angles the camera looks along +x, so y runs across the view and z up. The first
        // box's length of 100 in x does not count towards the width of its outline.
        Camera()->SetAngles(0, 0);
        FitToViewImplementation fit(scene);
        // Where both limits of a case are equal, these two checks together demand that value
        // within 1e-5.
        EXPECT_GE(Camera()->GetAspect(), c.minAspect - 1e-5);
        EXPECT_LE(Camera()->GetAspect(), c.maxAspect + 1e-5);
        fit.SetAccepted(true);
    }
}

TEST_F(FitToViewTest, PaddingBacksOffFromTheSameFittedDistance)
{
    TwoBoxes();
    FitToViewImplementation fit(scene);
    const float fitted = fit.FittedDistance();
    const TVec3<float> center = Camera()->GetCenter();
    // The distance is (1 + padding) times the fitted one, and the default padding is 0.1.
    EXPECT_NEAR(Camera()->GetDistance(), 1.1f * fitted, 1e-3);
    fit.SetPadding(0.5f);
    EXPECT_NEAR(Camera()->GetDistance(), 1.5f * fitted, 1e-3);
    // Compared exactly: a new fit could give a slightly different number, while a change of
    // padding must reuse the stored one.
    EXPECT_EQ(fit.FittedDistance(), fitted);
    EXPECT_VEC3_NEAR(Camera()->GetCenter(), center.x, center.y, center.z, 0);
    // Padding is limited to 1, so 3 gives twice the fitted distance and not four times.
    fit.SetPadding(3);
    EXPECT_EQ(fit.GetPadding(), 1.0f);
    EXPECT_NEAR(Camera()->GetDistance(), 2 * fitted, 1e-3);
    fit.SetAccepted(true);
}

TEST_F(FitToViewTest, CancelRestoresTheCameraAndOkKeepsIt)
{
    TwoBoxes();
    // Values far from what the fit would choose, so a camera that was not given back cannot pass
    // unnoticed.
    Camera()->SetCenter({10, 20, 30});
    Camera()->SetDistance(400);
    Camera()->SetAspect(1.25f);
    ITool* tool = ToolNamed("Fit To View...");
    float shownDistance = 0;
    window->execCallback = [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Fit To View");
        EXPECT_EQ(dialog->size(), QSize(400, 190));
        // Read while the dialog is still open, to prove that the fit is already visible before OK
        // or Cancel.
        shownDistance = Camera()->GetDistance();
        return Press(dialog, "cancel");
    };
    tool->Execute(document);
    EXPECT_LT(shownDistance, 100);
    EXPECT_VEC3_NEAR(Camera()->GetCenter(), 10, 20, 30, 0);
    // An exact comparison, since Cancel must put back the stored values and not calculate them
    // again.
    EXPECT_EQ(Camera()->GetDistance(), 400);
    EXPECT_EQ(Camera()->GetAspect(), 1.25f);

    window->execCallback = [](QDialog* dialog) { return Press(dialog, "ok"); };
    tool->Execute(document);
    // Cancel gave the camera its first state back, so the second run starts alike and must arrive
    // at the distance shown in the first.
    EXPECT_NEAR(Camera()->GetDistance(), shownDistance, 1e-3);
    // The boxes lie around x = 0.5, so a centre still near 10 would mean that OK did not keep the
    // fit.
    EXPECT_GT(std::fabs(Camera()->GetCenter().x - 10), 1);
}

TEST_F(FitToViewTest, AHiddenMeshAddsNoVerticesButItsVisibleChildrenDo)
{
    MeshNode* hidden = Box("hidden", {{0, 0, 0}, {1, 1, 1}});
    hidden->SetVisible(false);
    // The child lies at x from 5 to 6 and its hidden parent at 0 to 1, so x alone tells whose
    // vertices were collected.
    Box("child", {{5, 0, 0}, {6, 1, 1}}, hidden);
    const std::vector<TVec3<float>> vertices = Vertices();
    // 24 is the count for one box; the hidden parent's vertices would make it 48.
    EXPECT_EQ(vertices.size(), 24u);
    for (const TVec3<float>& p : vertices)
        EXPECT_GE(p.x, 5);
}

TEST_F(FitToViewTest, AnEmptySceneLeavesTheCameraAlone)
{
    Camera()->SetCenter({1, 2, 3});
    Camera()->SetDistance(50);
    {
        FitToViewImplementation fit(scene);
        // A distance of 0 stands for nothing fitted.
        EXPECT_EQ(fit.FittedDistance(), 0);
        // Padding must not be applied to that 0: 1.7 * 0 would pull the camera onto its own
        // centre.
        fit.SetPadding(0.7f);
        fit.SetAccepted(true);
    }
    EXPECT_VEC3_NEAR(Camera()->GetCenter(), 1, 2, 3, 0);
    EXPECT_EQ(Camera()->GetDistance(), 50);
}

TEST_F(FitToViewTest, BlocksOfFiftyThousandVertices)
{
    struct Case
    {
        size_t vertices;
        std::vector<size_t> blocks;
    };
    // The counts lie on both sides of the limit: 50000 still fills one block, and one more vertex
    // opens a second. No vertices give no blocks at all, not one empty block.
    const Case cases[] = {
        {1, {1}}, {50000, {50000}}, {50001, {50000, 1}}, {120000, {50000, 50000, 20000}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertices);
        std::vector<TVec3<float>> vertices(c.vertices, TVec3<float>{0, 0, 0});
        // The blocks hold pointers into the vector, so it must stay alive and unchanged while they
        // are used.
        const std::vector<stagehand::sBlockOfVertices> blocks =
            stagehand::MakeBlocks(vertices, nullptr, nullptr);
        ASSERT_EQ(blocks.size(), c.blocks.size());
        // Each block has to begin where the one before ended, so no vertex is skipped or counted
        // twice.
        const TVec3<float>* next = vertices.data();
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].begin, next);
            EXPECT_EQ(size_t(blocks[i].end - blocks[i].begin), c.blocks[i]);
            next = blocks[i].end;
        }
    }
}

TEST_F(FitToViewTest, ParallelBlocksAgreeWithOneBlock)
{
    // 50001 vertices in a cloud: one outside vertex in the second block must be found, and the
    // bounds of both blocks merged.
    Camera()->SetAngles(0, 0);
    Camera()->SetCenter({0, 0, 0});
    Camera()->SetDistance(100);
    Matrix projection = Projection();
    std::vector<TVec3<float>> vertices;
    // Fills a flat cloud at x = 0, with y from -0.5 to 0.49 and z from -0.5 to 0.498. The integer
    // division i / 100 moves on to the next row after each 100 points.
    for (int i = 0; i < 50000; ++i)
        vertices.push_back({0, float(i % 100) * 0.01f - 0.5f, float(i / 100) * 0.002f - 0.5f});
    std::vector<TVec3<float>> single = vertices;
    EXPECT_TRUE(stagehand::AllVerticesInside(single, Camera()->GetMatrix(), projection));
    const stagehand::ScreenRect one = stagehand::ScreenBounds(single, Camera()->GetMatrix(), projection);

    // Vertex 50001 is alone in the second block, so a test that dropped that block's result would
    // still answer true.
    vertices.push_back({0, 0, 1000});
    EXPECT_FALSE(stagehand::AllVerticesInside(vertices, Camera()->GetMatrix(), projection));
    // With the same vertex moved inside, the answer must turn to true, which shows that it alone
    // caused the failure.
    vertices.back() = {0, 0, 0};
    EXPECT_TRUE(stagehand::AllVerticesInside(vertices, Camera()->GetMatrix(), projection));
    // Higher than the cloud but in the middle of it sideways, so merging the blocks may raise maxY
    // and nothing else.
    vertices.back() = {0, 0, 5};
    const stagehand::ScreenRect two = stagehand::ScreenBounds(vertices, Camera()->GetMatrix(), projection);
    EXPECT_FLOAT_EQ(two.minX, one.minX);
    EXPECT_FLOAT_EQ(two.maxX, one.maxX);
    EXPECT_FLOAT_EQ(two.minY, one.minY);
    EXPECT_GT(two.maxY, one.maxY);
}

TEST_F(FitToViewTest, AVertexBehindTheEyeIsNotInside)
{
    // The eye is at (-10, 0, 0) looking along +x.
    Camera()->SetAngles(0, 0);
    Camera()->SetCenter({0, 0, 0});
    Camera()->SetDistance(10);
    const Matrix projection = Projection();
    struct Case
    {
        TVec3<float> vertex;
        bool inside;
    };
    // The vertex at -20 lies on the axis behind the eye: it would project to the middle of the
    // view, so just the sign of w can reject it. The last one is in front, but 50 up at a depth of
    // 10.
    const Case cases[] = {{{0, 0, 0}, true},
                          {{5, 0.5f, 0.5f}, true},
                          {{-20, 0, 0}, false},
                          {{-15, 1, 1}, false},
                          {{0, 0, 50}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertex.x << " " << c.vertex.y << " " << c.vertex.z);
        EXPECT_EQ(stagehand::AllVerticesInside({c.vertex}, Camera()->GetMatrix(), projection), c.inside);
    }
}

TEST_F(FitToViewTest, ScriptFunctionFitsWithItsKeys)
{
    struct Case
    {
        const char* call;
        float factor;
        bool keepAspect;
    };
    // The factor is 1 + padding: the default 0.1 gives 1.1, and 2 is limited to 1 and gives 2. The
    // key with a capital letter is ignored, as its factor of 1.1 shows.
    const Case cases[] = {
        {"tools.fitToView({})", 1.1f, false},
        {"tools.fitToView({padding: 2})", 2.0f, false},
        {"tools.fitToView({padding: 0.1, keepAspect: true})", 1.1f, true},
        {"tools.fitToView({Padding: 0.5})", 1.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Open(false);
        TwoBoxes();
        Camera()->SetAspect(1.6f);
        ASSERT_EQ(Run(c.call), "");
        const float distance = Camera()->GetDistance();
        // The script call returns no fitted distance, so it is worked back from the camera's
        // distance and then tested from both sides.
        const float fitted = distance / c.factor;
        EXPECT_TRUE(FitsAt(fitted * 1.002f));
        EXPECT_FALSE(FitsAt(fitted * 0.95f));
        if (c.keepAspect)
            EXPECT_FLOAT_EQ(Camera()->GetAspect(), 1.6f);
        else
            EXPECT_NE(Camera()->GetAspect(), 1.6f);
    }
}

} // namespace
