// The transition wizard's pages: the snapshot choice with its thumbnails, the frames and curves,
// the preview on the scene camera and the camera each frame's task receives.
#include "fake_camera.h"
#include "recording_camera.h"
#include "rendersteps_fixture.h"
#include "snapshot_fixture.h"
#include "trans_snaps_first_panel.h"
#include "trans_snaps_second_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

// Builds the wizard's first two pages without the wizard and checks what they show, what they do
// to the scene's camera and what they write into a job task. Make creates both pages from the
// scene's snapshots and stored metadata, so a test sets metadata or takes further snapshots before
// calling it. The second page asks the first which snapshots are chosen, and from OnEnter until
// OnLeave or its destruction it moves the scene's camera to preview the flight. Tests that look at
// the preview therefore call OnEnter first and compare the camera with one of the fixed views.
class TransitionPanelsTest : public RenderStepsTest
{
protected:
    // TakeSnapshot puts the camera back after each shot, so it still stands at kUserView when a
    // test begins. Front gets index 0 and Side index 1.
    void SetUp() override
    {
        RenderStepsTest::SetUp();
        kUserView.ApplyTo(scene->GetCamera());
        front = TakeSnapshot(host->Context(), scene, QStringLiteral("Front"), kFrontView);
        side = TakeSnapshot(host->Context(), scene, QStringLiteral("Side"), kSideView);
    }
    // The second page goes first because it refers to the first page and its destructor restores
    // the scene's camera. Both must therefore be gone before the base class takes the scene down.
    void TearDown() override
    {
        second.reset();
        first.reset();
        RenderStepsTest::TearDown();
    }

    // Can be called repeatedly in one test. The old second page is destroyed before the first is
    // replaced, or it would be left pointing at a deleted page. A null argument means the
    // fixture's scene, and the snapshots come from that scene even when another target is given.
    void Make(IScene* on = nullptr)
    {
        IScene* target = on ? on : scene;
        second.reset();
        first.reset(new TransSnapsFirstPanel(scene->GetSnapshotManager(), target));
        second.reset(new TransSnapsSecondPanel(first.get(), scene->GetSnapshotManager(), target));
    }

    QComboBox* Box(const char* name) const { return first->findChild<QComboBox*>(QString::fromLatin1(name)); }
    QLineEdit* Frames() const { return second->findChild<QLineEdit*>(QStringLiteral("frames")); }
    QSlider* Slider(const char* name) const { return second->findChild<QSlider*>(QString::fromLatin1(name)); }
    QSlider* PreviewSlider() const { return Slider("preview"); }
    // The start and end curve sliders, in page order.
    QSlider* CurveSlider(int which) const
    {
        // The curve sliders are told apart by not being the preview slider, so another slider on
        // the page would shift these indexes. An index out of range gives null, not a crash inside
        // the list.
        QList<QSlider*> curves;
        for (QSlider* slider : second->findChildren<QSlider*>())
            if (slider->objectName() != "preview")
                curves << slider;
        return curves.value(which);
    }
    QString FrameLabel() const
    {
        // The label and the edit field share the object name "frames" and are told apart by type.
        // The first match is returned, or an empty text if there is none.
        for (QLabel* label : second->findChildren<QLabel*>(QStringLiteral("frames")))
            return label->text();
        return QString();
    }
    void FinishFramesEdit(const QString& text)
    {
        Frames()->setText(text);
        emit Frames()->editingFinished();
    }

    // EXPECT is used throughout so that one run reports every value that differs. The aspect is
    // compared too, since the preview takes it from the snapshot, unlike a finished job.
    static void ExpectCamera(const IFreeCamera* camera, const CameraValues& v)
    {
        EXPECT_FLOAT_EQ(camera->GetCenter().x, v.center.x);
        EXPECT_FLOAT_EQ(camera->GetCenter().y, v.center.y);
        EXPECT_FLOAT_EQ(camera->GetCenter().z, v.center.z);
        EXPECT_EQ(camera->GetDepthOfField(), v.depthOfField);
        EXPECT_FLOAT_EQ(camera->GetDistance(), v.distance);
        EXPECT_FLOAT_EQ(camera->GetHAngle(), v.hAngle);
        EXPECT_FLOAT_EQ(camera->GetVAngle(), v.vAngle);
        EXPECT_FLOAT_EQ(camera->GetFov(), v.fov);
        EXPECT_FLOAT_EQ(camera->GetAspect(), v.aspect);
        EXPECT_FLOAT_EQ(camera->GetApertureSize(), v.aperture);
        EXPECT_FLOAT_EQ(camera->GetFocalDistance(), v.focal);
    }

    ISnapshot* front = nullptr;
    ISnapshot* side = nullptr;
    std::unique_ptr<TransSnapsFirstPanel> first;
    // Declared after the first page so that, even without TearDown, it would be destroyed before
    // the page it refers to.
    std::unique_ptr<TransSnapsSecondPanel> second;
};

TEST_F(TransitionPanelsTest, WithoutStoredNamesTheFlightGoesFromTheFirstSnapshotToTheSecond)
{
    Make();
    EXPECT_EQ(first->windowTitle(), "Snapshots Selection");
    EXPECT_EQ(second->windowTitle(), "Transition Parameters");
    EXPECT_EQ(Box("leftSnap")->count(), 2);
    EXPECT_EQ(Box("leftSnap")->currentText(), "Front");
    EXPECT_EQ(Box("rightSnap")->currentText(), "Side");
    EXPECT_EQ(first->GetFromIndex(), 0);
    EXPECT_EQ(first->GetToIndex(), 1);
    EXPECT_EQ(first->GetFromName(), "Front");
    EXPECT_EQ(first->GetToName(), "Side");
    // Both thumbnails are shown at their own size.
    const QList<QLabel*> thumbnails = first->findChildren<QLabel*>(QStringLiteral("pixmap"));
    ASSERT_EQ(thumbnails.size(), 2);
    for (QLabel* label : thumbnails) {
        ASSERT_TRUE(label->pixmap());
        EXPECT_EQ(label->pixmap()->size(), QSize(120, 90));
        // Red and blue differ in this colour, so the centre pixel also shows that the BGRA bytes
        // of the thumbnail were not read in the wrong order.
        EXPECT_EQ(label->pixmap()->toImage().pixelColor(60, 45), QColor(10, 120, 200));
    }
}

TEST_F(TransitionPanelsTest, StoredNamesChooseTheSnapshotsOrFallBack)
{
    TakeSnapshot(host->Context(), scene, QStringLiteral("Top"), kUserView);
    TakeSnapshot(host->Context(), scene, QStringLiteral("Side"), kUserView);
    // With the two snapshots added above, the list is Front, Side, Top, Side at indexes 0 to 3.
    // Each case gives the stored names and the indexes expected from them; from and to may be the
    // same snapshot.
    const struct
    {
        const char* from;
        const char* to;
        int fromIndex, toIndex;
    } cases[] = {
        {"Top", "Front", 2, 0},
        // The first of two snapshots of one name.
        {"Side", "Side", 1, 1},
        // Names are matched exactly; unknown ones fall back to the first and the second.
        {"top", "Nowhere", 0, 1},
        {"", "", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        scene->SetMetadata("render.trans_anim_from", QString::fromLatin1(c.from));
        scene->SetMetadata("render.trans_anim_to", QString::fromLatin1(c.to));
        // The pages are made anew in each pass because the stored names are applied when they are
        // built.
        Make();
        EXPECT_EQ(first->GetFromIndex(), c.fromIndex);
        EXPECT_EQ(first->GetToIndex(), c.toIndex);
    }
}

TEST_F(TransitionPanelsTest, ChoosingAnotherSnapshotShowsItsThumbnail)
{
    TakeSnapshot(host->Context(), scene, QStringLiteral("Top"), kUserView, QSize(100, 50), QColor(200, 0, 0));
    Make();
    Box("rightSnap")->setCurrentIndex(2);
    EXPECT_EQ(first->GetToIndex(), 2);
    EXPECT_EQ(first->GetToName(), "Top");
    EXPECT_EQ(first->GetFromIndex(), 0);
    // The left thumbnail is found first and the right one second. Using value rather than an index
    // gives null if the label is missing, which the next line catches.
    QLabel* right = first->findChildren<QLabel*>(QStringLiteral("pixmap")).value(1);
    ASSERT_TRUE(right && right->pixmap());
    EXPECT_EQ(right->size(), QSize(100, 50));
    EXPECT_EQ(right->pixmap()->toImage().pixelColor(50, 25), QColor(200, 0, 0));
}

TEST_F(TransitionPanelsTest, LargeThumbnailsAreScaledToFitTheFrame)
{
    // The frame is 280 by 205. Smaller pictures are not enlarged, and larger ones shrink by one
    // factor for both sides with fractions dropped: 281x205 gives a height of 205 * 280 / 281 =
    // 204.3, so 204, and 280x206 gives a width of 280 * 205 / 206 = 278.6, so 278.
    const struct
    {
        QSize given;
        QSize shown;
    } cases[] = {
        {{280, 205}, {280, 205}}, {{200, 150}, {200, 150}}, {{281, 205}, {280, 204}},
        {{560, 410}, {280, 205}}, {{280, 206}, {278, 205}}, {{1000, 100}, {280, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.given.width()).arg(c.given.height()).toStdString());
        QPixmap thumbnail(c.given);
        thumbnail.fill(QColor(0, 128, 0));
        QLabel label;
        TransSnapsFirstPanel::ShowThumbnail(&label, thumbnail);
        EXPECT_EQ(label.size(), c.shown);
        ASSERT_TRUE(label.pixmap());
        EXPECT_EQ(label.pixmap()->size(), c.shown);
        EXPECT_EQ(label.pixmap()->toImage().pixelColor(c.shown.width() / 2, c.shown.height() / 2),
                  QColor(0, 128, 0));
    }
}

TEST_F(TransitionPanelsTest, StoredFramesAndCurvesAreShownWithinTheirRanges)
{
    // An invalid QVariant stands for a choice that was never stored and gives the defaults of 20
    // frames and flat curves. Other values are brought into range: 1 frame becomes 2, 5000 becomes
    // 999, a curve of 1.7 becomes 100 and one of -0.5 becomes 0.
    const struct
    {
        QVariant frames, start, end;
        const char* shownFrames;
        int startSlider, endSlider;
    } cases[] = {
        {QVariant(), QVariant(), QVariant(), "20", 0, 0},
        {QVariant(1), QVariant(0.005f), QVariant(1.7f), "2", 0, 100},
        {QVariant(5000), QVariant(0.33f), QVariant(-0.5f), "999", 33, 0},
        {QVariant(45), QVariant(0.5f), QVariant(1.0f), "45", 50, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownFrames);
        scene->SetMetadata("render.trans_anim_frames", c.frames);
        scene->SetMetadata("render.trans_anim_start_curve", c.start);
        scene->SetMetadata("render.trans_anim_end_curve", c.end);
        Make();
        EXPECT_EQ(Frames()->text(), c.shownFrames);
        EXPECT_EQ(CurveSlider(0)->value(), c.startSlider);
        EXPECT_EQ(CurveSlider(1)->value(), c.endSlider);
        EXPECT_EQ(PreviewSlider()->value(), 0);
        // The getter follows the slider's whole steps, not the stored number: a stored 0.005 comes
        // back as 0.
        EXPECT_FLOAT_EQ(second->GetStartCurve(), c.startSlider / 100.0f);
    }
}

TEST_F(TransitionPanelsTest, FinishingTheFramesEditKeepsTheCountBetweenTwoAnd999)
{
    Make();
    second->OnEnter();
    // Text that is no number counts as 0 and is raised to 2 like any other number that is too
    // small.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {{"1", "2"},      {"0", "2"},   {"abc", "2"},  {"-7", "2"},
                 {"5000", "999"}, {"25", "25"}, {"999", "999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FinishFramesEdit(QString::fromLatin1(c.typed));
        EXPECT_EQ(Frames()->text(), c.shown);
        EXPECT_EQ(second->GetFrames(), QString::fromLatin1(c.shown).toInt());
        // Just the end of the label is compared, since the number in front of it depends on the
        // preview slider.
        EXPECT_TRUE(FrameLabel().endsWith(QStringLiteral(" of %1").arg(c.shown)))
            << FrameLabel().toStdString();
    }
}

TEST_F(TransitionPanelsTest, ThePreviewSliderShowsTheNearestFrame)
{
    Make();
    second->OnEnter();
    EXPECT_EQ(FrameLabel(), "1 of 20");
    ExpectCamera(scene->GetCamera(), kFrontView);

    // Half of the 19 steps is 9.5, which rounds up to frame index 10, shown as "11 of 20".
    PreviewSlider()->setValue(50);
    EXPECT_EQ(FrameLabel(), "11 of 20");
    // Frame 10 of 0 .. 19, not the middle of the flight.
    FakeCamera frame10;
    scene->GetSnapshotManager()->Interpolate(front, side, &frame10, 10.0f / 19.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetHAngle(), frame10.GetHAngle());
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetDistance(), frame10.GetDistance());
    // Guards the comparison above: an angle of 45 would mean the exact middle, and then the test
    // could not tell a snapped frame from a free slider position.
    EXPECT_NE(frame10.GetHAngle(), 45.0f);

    PreviewSlider()->setValue(100);
    EXPECT_EQ(FrameLabel(), "20 of 20");
    ExpectCamera(scene->GetCamera(), kSideView);
}

TEST_F(TransitionPanelsTest, WithTwoFramesTheSliderShowsOneEndOrTheOther)
{
    Make();
    second->OnEnter();
    FinishFramesEdit(QStringLiteral("2"));
    // With two frames there is one step, so value / 100 is rounded to 0 or 1 and the switch comes
    // at 50. The slider already stands at 0 in the first pass and emits no change; that pass
    // checks the view left by the finished edit.
    for (int value : {0, 1, 49}) {
        SCOPED_TRACE(value);
        PreviewSlider()->setValue(value);
        EXPECT_EQ(FrameLabel(), "1 of 2");
        ExpectCamera(scene->GetCamera(), kFrontView);
    }
    for (int value : {50, 51, 100}) {
        SCOPED_TRACE(value);
        PreviewSlider()->setValue(value);
        EXPECT_EQ(FrameLabel(), "2 of 2");
        ExpectCamera(scene->GetCamera(), kSideView);
    }
    // Three frames: the middle one is half-way whatever the curves (the easing is 1/2 at 1/2
    // only with equal curves, so they stay 0 here).
    FinishFramesEdit(QStringLiteral("3"));
    // 40 of 100 over two steps is 0.8, which rounds to frame index 1. The expected 45 and 30 are
    // the means of 0 and 90 degrees and of the distances 20 and 40.
    PreviewSlider()->setValue(40);
    EXPECT_EQ(FrameLabel(), "2 of 3");
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetHAngle(), 45.0f);
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetDistance(), 30.0f);
}

TEST_F(TransitionPanelsTest, TheSliderWritesTheFrameStraightInAndAFinishedEditHandsItOver)
{
    // The recording camera notes which call moved it along with the horizontal and vertical
    // angles. The swapped scene hands it to the pages in place of the real scene's camera, while
    // the snapshots still come from the real scene.
    RecordingCamera camera;
    CameraSwappedScene swapped(scene, &camera);
    Make(&swapped);
    second->OnEnter();
    // Entering runs the frames check, which moves the camera in one call.
    EXPECT_EQ(camera.calls, QStringList{"MoveTo 0 10"});
    camera.calls.clear();
    PreviewSlider()->setValue(100);
    EXPECT_EQ(camera.calls, QStringList{"SetAll 90 30"});
    camera.calls.clear();
    FinishFramesEdit(QStringLiteral("30"));
    // The slider is still at 100, so the new count of 30 shows the last frame again with the same
    // angles. What differs is the call: MoveTo after a finished edit, SetAll while the slider is
    // dragged.
    EXPECT_EQ(camera.calls, QStringList{"MoveTo 90 30"});
    EXPECT_FLOAT_EQ(camera.distance, 40.0f);
    // Moving the curves only redraws their picture.
    camera.calls.clear();
    CurveSlider(0)->setValue(70);
    EXPECT_TRUE(camera.calls.isEmpty());
    // Leaving and going give the camera back its state from before the wizard.
    second->OnLeave();
    EXPECT_EQ(camera.calls, QStringList{"RestoreState"});
    EXPECT_FLOAT_EQ(camera.hAngle, 30.0f);
    camera.calls.clear();
    // The destructor restores the camera even after OnLeave has done so. The page has to be
    // destroyed inside the test, because the recording camera is a local that no longer exists
    // when TearDown runs.
    second.reset();
    EXPECT_EQ(camera.calls, QStringList{"RestoreState"});
}

TEST_F(TransitionPanelsTest, LeavingPutsTheUsersCameraBack)
{
    Make();
    second->OnEnter();
    PreviewSlider()->setValue(70);
    second->OnLeave();
    ExpectCamera(scene->GetCamera(), kUserView);
    second->OnEnter();
    PreviewSlider()->setValue(20);
    // This time OnLeave is not called, as when the wizard is closed on this page, and the
    // destructor alone has to bring the camera back.
    second.reset();
    ExpectCamera(scene->GetCamera(), kUserView);
}

TEST_F(TransitionPanelsTest, LeavingWithAnUnfinishedFramesEditCountsTheFramesItInterpolates)
{
    Make();
    second->OnEnter();
    Frames()->setText(QStringLiteral("5000"));
    // Leaving applies the same limits as a finished edit, so the count that is reported and the
    // one used to divide the flight cannot differ.
    second->OnLeave();
    EXPECT_EQ(second->GetFrames(), 999);
    EXPECT_EQ(Frames()->text(), "999");
}

TEST_F(TransitionPanelsTest, EachFramesTaskGetsTheCameraOfThatFrame)
{
    Make();
    second->OnEnter();
    FinishFramesEdit(QStringLiteral("5"));
    JobCallLog log(new QStringList);
    FakeJobBuilder builder(log);
    QSharedPointer<IJobTask> task = builder.AddTask(QString());
    // Removes the AddTask entry, so the log holds just what FillTaskCamera writes.
    log->clear();
    second->FillTaskCamera(0, task);
    EXPECT_EQ(*log, (QStringList{"Task 0.SetRotation(0, 10)", "Task 0.SetHasCamera(true)",
                                 "Task 0.SetDepthOfField(false)", "Task 0.SetFocalDistance(30)",
                                 "Task 0.SetApertureSize(0.1)", "Task 0.SetCenter(0, 0, 0)",
                                 "Task 0.SetFov(40)", "Task 0.SetAspect(1.25)", "Task 0.SetDistance(20)"}));
    // Frame indexes start at 0, so 4 is the last of five and gives t = 4 / 4, the second snapshot.
    // The same task is filled again and its values are overwritten.
    second->FillTaskCamera(4, task);
    EXPECT_FLOAT_EQ(task->GetRotationH(), 90.0f);
    EXPECT_FLOAT_EQ(task->GetRotationV(), 30.0f);
    EXPECT_FLOAT_EQ(task->GetDistance(), 40.0f);
    EXPECT_FLOAT_EQ(task->GetCenter().x, 10.0f);
    EXPECT_TRUE(task->GetDepthOfField());
    EXPECT_FLOAT_EQ(task->GetFov(), 60.0f);
    EXPECT_FLOAT_EQ(task->GetApertureSize(), 0.5f);
    EXPECT_FLOAT_EQ(task->GetFocalDistance(), 50.0f);
    // Filling tasks leaves the user's camera alone.
    second->OnLeave();
    second->FillTaskCamera(2, task);
    ExpectCamera(scene->GetCamera(), kUserView);
    // A snapshot closer than ten units keeps its distance, as the preview showed it.
    ISnapshot* close = TakeSnapshot(host->Context(), scene, QStringLiteral("Close"),
                                    CameraValues{{0, 0, 0}, false, 4.0f, 0, 0, 40, 1, 0, 0});
    ASSERT_EQ(scene->GetSnapshotManager()->GetSnapshots().value(2), close);
    // The pages have to be rebuilt before the new snapshot can be chosen at index 2 of the box.
    Make();
    second->OnEnter();
    Box("leftSnap")->setCurrentIndex(2);
    ASSERT_EQ(first->GetFromIndex(), 2);
    second->FillTaskCamera(0, task);
    EXPECT_FLOAT_EQ(task->GetDistance(), 4.0f);
}

TEST_F(TransitionPanelsTest, TheCurvePreviewDrawsTheEasing)
{
    Make();
    auto* preview = second->findChild<QLabel*>(QStringLiteral("pixPreview"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), QSize(130, 60));
    // Whether the pen passes within a pixel of (x, y).
    auto penNear = [](const QImage& image, int x, int y) {
        // Looks one pixel up and down because the curve's height seldom falls on a whole pixel.
        // The colour limits accept the reddish pen and reject the light grey background of 249.
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = image.pixelColor(x, y + dy);
            if (c.red() > 200 && c.green() < 140 && c.blue() < 120)
                return true;
        }
        return false;
    };
    // Both curves 0: 3u^2 - 2u^3, which is 0.5 at the middle and 0.1518 at x = 32.
    second->DrawCurvePreview(130, 60, 0.0, 0.0);
    QImage eased = preview->pixmap()->toImage();
    EXPECT_EQ(eased.size(), QSize(130, 60));
    EXPECT_EQ(eased.pixelColor(5, 5), QColor(249, 249, 249));
    EXPECT_TRUE(penNear(eased, 65, 30));
    // Image rows count downwards, so a value v lies at y = 60 * (1 - v): 0.1518 gives row 51 and
    // 0.245 gives row 45. The six rows between them exceed the tolerance of one, so each curve can
    // be checked for not being the other.
    EXPECT_TRUE(penNear(eased, 32, 51));
    EXPECT_FALSE(penNear(eased, 32, 45));
    // Both at 0.33: nearly straight, 0.245 at x = 32.
    second->DrawCurvePreview(130, 60, 0.33, 0.33);
    QImage straight = preview->pixmap()->toImage();
    EXPECT_TRUE(penNear(straight, 65, 30));
    EXPECT_TRUE(penNear(straight, 32, 45));
    EXPECT_FALSE(penNear(straight, 32, 51));
    // The easing itself, against values worked out by hand.
    EXPECT_DOUBLE_EQ(TransSnapsSecondPanel::Easing(0.5, 0.0, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(TransSnapsSecondPanel::Easing(0.25, 0.0, 0.0), 0.15625);
    EXPECT_DOUBLE_EQ(TransSnapsSecondPanel::Easing(0.5, 1.0, 1.0), 0.5);
    // The values fit the cubic 3u(1-u)^2 * s + 3u^2(1-u) * (1-e) + u^3 with start curve s and end
    // curve e. Here that is 0.375 * 1 + 0.375 * 1 + 0.125 = 0.875. Equal curves cancel out at the
    // middle and give 0.5.
    EXPECT_DOUBLE_EQ(TransSnapsSecondPanel::Easing(0.5, 1.0, 0.0), 0.875);
    EXPECT_DOUBLE_EQ(TransSnapsSecondPanel::Easing(1.0, 0.3, 0.7), 1.0);
}

} // namespace
