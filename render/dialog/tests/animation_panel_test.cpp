// The turntable's "Rotation Parameters" page: what it shows from the scene, how a refused entry
// falls back, the preview played on the scene camera, and the camera it gives each task.
#include "animation_parameters_panel.h"
#include "recording_camera.h"
#include "rendersteps_fixture.h"

#include <vorta/Exceptions.h>
#include <vortaui/Widgets.h>

#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Drives the turntable page through its own widgets and checks the edit texts, the recorded camera
// calls and the grid of positions. The fixture hands the page a scene whose camera is replaced by
// a recording one, so a test sets scene or camera values, calls Make() to build the page, enters
// values with Type(), and then previews or leaves the page. Tick() plays one timeout of the
// preview timer by hand, so only one test waits for real time. Edit's order is shared with the
// cell table in EditAt(), which turns a value into a place in the layout.
enum Edit
{
    HStart,
    HEnd,
    HSteps,
    VStart,
    VEnd,
    VSteps
};

class AnimationPanelTest : public RenderStepsTest
{
protected:
    void SetUp() override
    {
        RenderStepsTest::SetUp();
        swapped.reset(new CameraSwappedScene(scene, &camera));
    }
    // The page goes first: when it is destroyed during a preview it still restores the camera, so
    // the swapped scene and the camera must be alive at that point.
    void TearDown() override
    {
        panel.reset();
        swapped.reset();
        RenderStepsTest::TearDown();
    }

    // Build the page only after the scene and camera values are set, since its first texts come
    // from them. The log is cleared last, which also drops the RestoreState of an earlier page
    // that was still previewing when reset() deleted it.
    AnimationParametersPanel* Make()
    {
        panel.reset(new AnimationParametersPanel(swapped.get()));
        camera.calls.clear();
        return panel.get();
    }

    // The edits by their place in the page's grid.
    QLineEdit* EditAt(Edit edit) const
    {
        // Row and column of each edit, indexed by Edit, so a new enumerator needs its cell at the
        // same place. VEnd, for example, is value 4 and gives row 2, column 4.
        static const int cells[][2] = {{0, 2}, {0, 4}, {1, 2}, {2, 2}, {2, 4}, {3, 2}};
        auto* grid = qobject_cast<QGridLayout*>(panel->layout());
        QLayoutItem* item = grid ? grid->itemAtPosition(cells[edit][0], cells[edit][1]) : nullptr;
        return item ? qobject_cast<QLineEdit*>(item->widget()) : nullptr;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (Edit e : {HStart, HEnd, HSteps, VStart, VEnd, VSteps})
            texts << EditAt(e)->text();
        return texts;
    }
    // Types into an edit and moves the focus away from it.
    void Type(Edit edit, const QString& text)
    {
        EditAt(edit)->setText(text);
        // setText() alone does not make the page check the entry; losing the focus does.
        // sendEvent() delivers at once, so the texts are already normalised when Type() returns.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(EditAt(edit), &out);
    }
    Button* PreviewButton() const { return panel->findChild<Button*>(QStringLiteral("preview")); }
    // Calls the slot by name, without waiting out the one-second interval. A renamed slot would
    // compile here and simply do nothing, and the camera expectations would then fail.
    void Tick() { QMetaObject::invokeMethod(panel.get(), "onStartCamera"); }

    RecordingCamera camera;
    std::unique_ptr<CameraSwappedScene> swapped;
    std::unique_ptr<AnimationParametersPanel> panel;
};

// With nothing stored, both vertical angles take the camera's own height, so the single vertical
// step stays at 27.5. The camera is therefore set before Make().
TEST_F(AnimationPanelTest, AFreshSceneShowsTheDefaultsAroundTheCameraHeight)
{
    camera.vAngle = 27.5f;
    Make();
    EXPECT_EQ(panel->windowTitle(), "Rotation Parameters");
    EXPECT_EQ(Texts(), (QStringList{"0", "360", "16", "27.5", "27.5", "1"}));
    EXPECT_EQ(PreviewButton()->text(), "Preview");
    EXPECT_TRUE(PreviewButton()->isCheckable());
    EXPECT_FALSE(PreviewButton()->isChecked());
    EXPECT_EQ(panel->GetButtonText(), "");
    EXPECT_TRUE(panel->Validate());
    EXPECT_EQ(panel->findChild<Label*>(QStringLiteral("title"))->text(), "Rotation Parameters");
}

TEST_F(AnimationPanelTest, TheStoredGridIsShownAndReadBack)
{
    scene->SetMetadata("render.h_steps", 24);
    scene->SetMetadata("render.h_start_angle", -45.25f);
    scene->SetMetadata("render.h_end_angle", 315.0f);
    scene->SetMetadata("render.v_steps", 3);
    scene->SetMetadata("render.v_start_angle", 10.0f);
    scene->SetMetadata("render.v_end_angle", 1.0f / 3.0f);
    Make();
    // Angles with six significant digits.
    EXPECT_EQ(Texts(), (QStringList{"-45.25", "315", "24", "10", "0.333333", "3"}));
    EXPECT_EQ(panel->GetHSteps(), 24);
    EXPECT_FLOAT_EQ(panel->GetHStartAngle(), -45.25f);
    EXPECT_FLOAT_EQ(panel->GetHEndAngle(), 315.0f);
    EXPECT_EQ(panel->GetVSteps(), 3);
    EXPECT_FLOAT_EQ(panel->GetVStartAngle(), 10.0f);
    // The getter returns what the edit shows, not the stored float: 1/3 became "0.333333", and the
    // two differ by more than EXPECT_FLOAT_EQ tolerates.
    EXPECT_FLOAT_EQ(panel->GetVEndAngle(), 0.333333f);
}

// The accepted ranges include their ends: 1 to 1000 for steps, -360 to 360 for horizontal angles
// and -90 to 90 for vertical ones. A refused vertical angle becomes 20 here because that is the
// camera height the page was built with.
TEST_F(AnimationPanelTest, LeavingAnEditPutsRefusedEntriesBack)
{
    struct Case
    {
        Edit edit;
        const char* typed;
        const char* shown;
    } cases[] = {
        {HSteps, "0", "16"},
        {HSteps, "1001", "16"},
        {HSteps, "abc", "16"},
        {HSteps, "1000", "1000"},
        {HSteps, "1", "1"},
        {VSteps, "0", "1"},
        {VSteps, "-2", "1"},
        {VSteps, "7", "7"},
        {VStart, "90.5", "20"},
        {VStart, "-90", "-90"},
        {VEnd, "-91", "20"},
        {VEnd, "90", "90"},
        {HStart, "-360", "-360"},
        {HEnd, "360", "360"},
        {HStart, "361", "0"},
        {HEnd, "-360.5", "360"},
        {HStart, "12.5", "12.5"},
        // An angle that is no number reads as 0, which is accepted.
        {HEnd, "abc", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        camera.vAngle = 20.0f;
        // A new page for each case, so that a refused entry falls back to the defaults and not to
        // a value accepted in the case before.
        Make();
        Type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(EditAt(c.edit)->text(), c.shown);
    }
}

// The fallback moves with each accepted entry: 24 comes from the scene, 30 replaces it, and the
// refused 5000 then gives 30 and not 24.
TEST_F(AnimationPanelTest, ARefusedEntryFallsBackToWhatThePageLastAccepted)
{
    scene->SetMetadata("render.h_steps", 24);
    Make();
    Type(HSteps, "0");
    EXPECT_EQ(EditAt(HSteps)->text(), "24");
    Type(HSteps, "30");
    Type(HSteps, "5000");
    EXPECT_EQ(EditAt(HSteps)->text(), "30");
    // Leaving one edit normalises the others too.
    EditAt(VSteps)->setText("0");
    Type(HStart, "5");
    EXPECT_EQ(EditAt(VSteps)->text(), "1");
}

// Four steps over a full turn lie 90 degrees apart, and 360 is left out because it would show 0
// again. The click shows the first position, three ticks show the others, and the fourth tick
// finds none left and ends the preview.
TEST_F(AnimationPanelTest, APreviewShowsEachPositionAndRestoresTheCameraAfterTheLast)
{
    Make();
    Type(HSteps, "4");
    camera.calls.clear();
    PreviewButton()->click();
    EXPECT_TRUE(PreviewButton()->isChecked());
    EXPECT_EQ(PreviewButton()->text(), "Stop");
    EXPECT_TRUE(panel->IsPreviewing());
    EXPECT_EQ(panel->findChild<QTimer*>()->interval(), 1000);
    // The first position at once, through MoveTo; the camera's other values stay its own.
    EXPECT_EQ(camera.calls, (QStringList{"RestoreState", "MoveTo 0 20"}));
    EXPECT_FLOAT_EQ(camera.distance, 40.0f);
    EXPECT_FLOAT_EQ(camera.fov, 35.0f);
    EXPECT_FLOAT_EQ(camera.focalDistance, 55.0f);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(camera.calls,
              (QStringList{"RestoreState", "MoveTo 0 20", "SetAll 90 20", "SetAll 180 20", "SetAll 270 20"}));
    EXPECT_TRUE(panel->IsPreviewing());
    Tick();
    EXPECT_EQ(camera.calls.last(), "RestoreState");
    EXPECT_FLOAT_EQ(camera.hAngle, 30.0f);
    EXPECT_FALSE(PreviewButton()->isChecked());
    EXPECT_EQ(PreviewButton()->text(), "Preview");
    EXPECT_FALSE(panel->IsPreviewing());
}

// Over less than a full turn both ends are shown, so two steps give 0 and 180. They appear at
// about 0 and 1 second and the camera returns at about 2, well within the limit of 5.
TEST_F(AnimationPanelTest, ThePreviewRunsOnItsOwnTimer)
{
    Make();
    Type(HSteps, "2");
    Type(HEnd, "180");
    camera.calls.clear();
    PreviewButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !panel->IsPreviewing(); }, 5000));
    EXPECT_EQ(camera.calls, (QStringList{"RestoreState", "MoveTo 0 20", "SetAll 180 20", "RestoreState"}));
}

TEST_F(AnimationPanelTest, StopRestoresTheCameraAtOnce)
{
    Make();
    PreviewButton()->click();
    Tick();
    Tick();
    // Two ticks of the default grid: 2 * 360 / 16 = 45.
    EXPECT_FLOAT_EQ(camera.hAngle, 45.0f);
    camera.calls.clear();
    PreviewButton()->click();
    EXPECT_EQ(camera.calls, QStringList{"RestoreState"});
    EXPECT_FLOAT_EQ(camera.hAngle, 30.0f);
    EXPECT_FALSE(panel->IsPreviewing());
    EXPECT_EQ(PreviewButton()->text(), "Preview");
}

// The preview has shown three positions when the page is left, yet the grid holds all 8 * 2 = 16
// of them. The last one has the horizontal angle 7 * 45 = 315 and the upper height 50.
TEST_F(AnimationPanelTest, LeavingThePageDuringAPreviewLeavesTheWholeGrid)
{
    Make();
    Type(HSteps, "8");
    Type(VSteps, "2");
    Type(VEnd, "50");
    PreviewButton()->click();
    Tick();
    Tick();
    panel->OnLeave();
    EXPECT_FALSE(panel->IsPreviewing());
    EXPECT_FALSE(PreviewButton()->isChecked());
    EXPECT_FLOAT_EQ(camera.hAngle, 30.0f);
    EXPECT_FLOAT_EQ(camera.vAngle, 20.0f);
    ASSERT_EQ(panel->Positions().size(), 16);
    EXPECT_FLOAT_EQ(panel->Positions()[0].hAngle, 0.0f);
    EXPECT_FLOAT_EQ(panel->Positions()[15].hAngle, 315.0f);
    EXPECT_FLOAT_EQ(panel->Positions()[15].vAngle, 50.0f);
    EXPECT_FLOAT_EQ(panel->Positions()[15].distance, 40.0f);
}

// Exactly one RestoreState is expected, so entering must stop the preview without another move of
// the camera.
TEST_F(AnimationPanelTest, EnteringThePageStopsThePreview)
{
    Make();
    PreviewButton()->click();
    Tick();
    camera.calls.clear();
    panel->OnEnter();
    EXPECT_FALSE(panel->IsPreviewing());
    EXPECT_EQ(camera.calls, QStringList{"RestoreState"});
    EXPECT_FLOAT_EQ(camera.hAngle, 30.0f);
}

TEST_F(AnimationPanelTest, CountsTypedWithoutLeavingTheEditNeverReachTheGrid)
{
    // Next or Preview pressed from the keyboard: the edit keeps its focus and has not been
    // normalised. The grid is made from accepted values, without an exception.
    for (const char* typed : {"-3", "0"}) {
        SCOPED_TRACE(typed);
        Make();
        EditAt(HSteps)->setText(QString::fromLatin1(typed));
        EditAt(VSteps)->setText(QStringLiteral("-1"));
        EXPECT_NO_THROW(panel->OnLeave());
        EXPECT_EQ(EditAt(HSteps)->text(), "16");
        EXPECT_EQ(EditAt(VSteps)->text(), "1");
        EXPECT_EQ(panel->Positions().size(), 16);

        EditAt(HSteps)->setText(QString::fromLatin1(typed));
        // setChecked() does not emit clicked(), so the slot is called directly, with the button in
        // the state a press would have left it in.
        PreviewButton()->setChecked(true);
        EXPECT_NO_THROW(QMetaObject::invokeMethod(panel.get(), "onPreview"));
        EXPECT_TRUE(panel->IsPreviewing());
        EXPECT_EQ(camera.calls.last(), "MoveTo 0 20");
    }
}

// The horizontal angle runs fastest through the grid. With 4 columns, index 6 is row 1, column 2:
// 2 * 90 = 180 and -30 + 1 * 30 = 0. Index 11 is row 2, column 3: 270 and 30.
TEST_F(AnimationPanelTest, EachTaskGetsTheCameraOpticsAndItsGridPosition)
{
    Make();
    Type(HSteps, "4");
    Type(VSteps, "3");
    Type(VStart, "-30");
    Type(VEnd, "30");
    panel->OnLeave();
    camera.distance = 99.0f; // the grid keeps the distance it was made with

    JobCallLog log(new QStringList);
    FakeJobBuilder builder(log);
    QSharedPointer<IJobTask> task = builder.AddTask(QString());
    log->clear();
    panel->FillTaskCamera(6, task);
    EXPECT_EQ(*log, (QStringList{"Task 0.SetHasCamera(true)", "Task 0.SetDepthOfField(true)",
                                 "Task 0.SetFocalDistance(55)", "Task 0.SetApertureSize(0.25)",
                                 "Task 0.SetCenter(1, 2, 3)", "Task 0.SetFov(35)", "Task 0.SetAspect(1.5)",
                                 "Task 0.SetRotation(180, 0)", "Task 0.SetDistance(40)"}));
    // The grid is read, not consumed.
    panel->FillTaskCamera(11, task);
    EXPECT_FLOAT_EQ(task->GetRotationH(), 270.0f);
    EXPECT_FLOAT_EQ(task->GetRotationV(), 30.0f);
    EXPECT_EQ(panel->Positions().size(), 12);
}

// Index 1 is the second and last position of a 0 to 100 range, so it lands on the end angle
// itself. Index 2 is the first one past the grid.
TEST_F(AnimationPanelTest, WithoutALeaveTheTaskCameraMakesTheGridItself)
{
    Make();
    Type(HSteps, "2");
    Type(HEnd, "100");
    JobCallLog log(new QStringList);
    FakeJobBuilder builder(log);
    QSharedPointer<IJobTask> task = builder.AddTask(QString());
    panel->FillTaskCamera(1, task);
    EXPECT_FLOAT_EQ(task->GetRotationH(), 100.0f);
    EXPECT_FLOAT_EQ(task->GetDistance(), 40.0f);
    // A position outside the grid is an error, not a read past its end.
    EXPECT_THROW(panel->FillTaskCamera(2, task), Exception);
}

// One tick has turned the camera to 360 / 16 = 22.5 when the page is destroyed. The camera belongs
// to the fixture, so it can still be examined afterwards.
TEST_F(AnimationPanelTest, ThePageGivesTheCameraBackWhenItGoes)
{
    Make();
    PreviewButton()->click();
    Tick();
    EXPECT_FLOAT_EQ(camera.hAngle, 22.5f);
    panel.reset();
    EXPECT_EQ(camera.calls.last(), "RestoreState");
    EXPECT_FLOAT_EQ(camera.hAngle, 30.0f);
}

} // namespace
