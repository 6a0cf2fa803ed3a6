// The "Rendering Options" page: stored and default sizes, the proportion coupling, DPI
// normalisation, the renderer choice, the job block with and without a job manager, the button
// texts, and the choices stored when a wizard is confirmed.
#include "rendering_parameters_panel.h"
#include "rendersteps_fixture.h"

#include <vortaui/Widgets.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each test drives a RenderingParametersPanel built on the scene of the base fixture. The tests
// prepare the camera, the scene metadata and the settings first and then build the panel, because
// its starting state is what they check; a table of starting values therefore builds a new panel
// for each row.
class RenderOptionsTest : public RenderStepsTest
{
protected:
    // The caller owns the panel, and no parent is passed to it. Pointers obtained through Field or
    // Box belong to the panel's object tree, so they die with the unique_ptr and must not outlive
    // it.
    std::unique_ptr<RenderingParametersPanel> MakePanel(int mode = 1)
    {
        return std::unique_ptr<RenderingParametersPanel>(new RenderingParametersPanel(scene, mode));
    }
    // Looks the widget up by type and object name together and gives null when there is no such
    // pair. The type matters: in mode 1 with jobs, a QLineEdit and a CheckBox both answer to
    // "jobName".
    static QLineEdit* Field(QWidget* panel, const char* name)
    {
        return panel->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static CheckBox* Box(QWidget* panel, const char* name)
    {
        return panel->findChild<CheckBox*>(QString::fromLatin1(name));
    }
    // Sends real key events, so the field reports a user edit (textEdited), which
    // QLineEdit::setText does not. The field is empty after the Backspace and then grows by one
    // character at a time, so the panel also sees each intermediate text: "1000" passes through
    // "", "1", "10" and "100". An empty text just leaves the field cleared.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Writes the two keys directly, so the panel tests do not depend on SetRenderSize, which has
    // its own check in StoredSizesReadAsNumbers.
    void StoreSize(int w, int h)
    {
        scene->SetMetadata(QStringLiteral("render.width"), w);
        scene->SetMetadata(QStringLiteral("render.height"), h);
    }
};

class RenderOptionsWithJobsTest : public RenderOptionsTest
{
protected:
    // Replaces the inherited SetUp instead of extending it, so StartHost(true) is the whole
    // preparation here. Tests on this fixture find the job controls that are absent under
    // RenderOptionsTest.
    void SetUp() override { StartHost(true); }
};

TEST_F(RenderOptionsTest, WithoutAStoredSizeTheFieldsShowTheAdjustedSizeAtTheCameraAspect)
{
    struct
    {
        float aspect;
        const char* width;
        const char* height;
    } cases[] = {
        // 800 wide when nothing is stored; the height follows: 800 / aspect, rounded.
        {4.0f / 3.0f, "800", "600"},
        {2.0f, "800", "400"},
        {0.5f, "800", "1600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        // The camera has to be changed before the panel is built, since the expected height is the
        // one shown right after construction.
        scene->GetCamera()->SetAspect(c.aspect);
        auto panel = MakePanel();
        EXPECT_EQ(Field(panel.get(), "width")->text(), c.width);
        EXPECT_EQ(Field(panel.get(), "height")->text(), c.height);
        // A size that follows the camera starts with proportions kept.
        EXPECT_TRUE(Box(panel.get(), "aspect")->isChecked());
    }
}

TEST_F(RenderOptionsTest, KeepingProportionsCouplesTypedSidesOnly)
{
    // 800 x 600 matches the 4:3 camera exactly, which is why the box starts checked and the
    // coupling is active without a click.
    StoreSize(800, 600);
    auto panel = MakePanel();
    QLineEdit* width = Field(panel.get(), "width");
    QLineEdit* height = Field(panel.get(), "height");
    CheckBox* keep = Box(panel.get(), "aspect");
    ASSERT_TRUE(keep->isChecked());

    // The height follows as 1000 / (4/3) = 750. In the other direction, a typed height of 300
    // gives a width of 300 * 4/3 = 400.
    Type(width, QStringLiteral("1000"));
    EXPECT_EQ(height->text(), "750");
    Type(height, QStringLiteral("300"));
    EXPECT_EQ(width->text(), "400");
    // 1001 / (4/3) = 750.75 -> 751; 301 * 4/3 = 401.33 -> 401.
    Type(width, QStringLiteral("1001"));
    EXPECT_EQ(height->text(), "751");
    Type(height, QStringLiteral("301"));
    EXPECT_EQ(width->text(), "401");

    // Set by the program, a field does not drive the other one.
    width->setText(QStringLiteral("2000"));
    EXPECT_EQ(height->text(), "301");

    // With the box off, a typed width leaves the height at the 301 entered earlier.
    keep->click();
    ASSERT_FALSE(keep->isChecked());
    Type(width, QStringLiteral("640"));
    EXPECT_EQ(height->text(), "301");
    // Checking the box again makes the height follow the width.
    keep->click();
    // 640 / (4/3) = 480. Had the height been the leading side, the width would have become 401 and
    // the height stayed at 301.
    EXPECT_EQ(height->text(), "480");
}

TEST_F(RenderOptionsTest, AStoredSizeOffTheCameraAspectStartsUnkept)
{
    // At 4:3 a width of 800 calls for a height of 600, so a single pixel of difference is enough
    // to start with the box unchecked.
    StoreSize(800, 601);
    auto panel = MakePanel();
    EXPECT_EQ(Field(panel.get(), "width")->text(), "800");
    EXPECT_EQ(Field(panel.get(), "height")->text(), "601");
    EXPECT_FALSE(Box(panel.get(), "aspect")->isChecked());
    // Unkept, the aspect is that of the fields.
    EXPECT_FLOAT_EQ(panel->GetAspect(), 800.0f / 601.0f);
    // Checking the box switches the reported aspect from the fields' 800 / 601, about 1.331, back
    // to the camera's 4/3.
    Box(panel.get(), "aspect")->click();
    EXPECT_FLOAT_EQ(panel->GetAspect(), 4.0f / 3.0f);
}

TEST_F(RenderOptionsTest, ABadSizeDoesNotFollowAndHoldsThePage)
{
    StoreSize(800, 600);
    auto panel = MakePanel();
    QLineEdit* width = Field(panel.get(), "width");
    QLineEdit* height = Field(panel.get(), "height");
    // Zero, a negative number, text that is no number and an empty field are all refused in the
    // same way.
    const char* bad[] = {"0", "-5", "abc", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Cleared before typing, so the comparison below covers both steps: typing a bad width
        // adds no message, and Validate adds exactly one.
        PageMessages().clear();
        Type(width, QString::fromLatin1(text));
        // The box is checked here, yet the height keeps its 600, even through the empty text that
        // Type produces on its way.
        EXPECT_EQ(height->text(), "600");
        EXPECT_FALSE(panel->Validate());
        EXPECT_EQ(PageMessages(), QStringList{"Width and height need to be positive, non-zero values"});
    }
    PageMessages().clear();
    width->setText(QStringLiteral("640"));
    height->setText(QStringLiteral("0"));
    // GetSize hands back the numbers as entered, even the refused zero, and posts the message
    // itself, without a call to Validate.
    EXPECT_EQ(panel->GetSize(), QSize(640, 0));
    EXPECT_EQ(PageMessages().size(), 1);
    height->setText(QStringLiteral("1"));
    EXPECT_TRUE(panel->Validate());
    // Still the one message from GetSize: 640 x 1 is accepted, so Validate adds nothing.
    EXPECT_EQ(PageMessages().size(), 1);
}

TEST_F(RenderOptionsTest, DpiIsNormalisedWhenReadAndWhenTyped)
{
    // Values are held within 72 to 600, both ends included; 73 and 601 probe the neighbours of the
    // limits. Text that is no number ends at the lower limit, while numeric text such as "250" is
    // read as its number.
    struct
    {
        QVariant stored;
        const char* shown;
    } cases[] = {
        {50, "72"},
        {1000, "600"},
        {QStringLiteral("abc"), "72"},
        {300, "300"},
        {72, "72"},
        {73, "73"},
        {600, "600"},
        {601, "600"},
        {-4, "72"},
        {QStringLiteral("250"), "250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        scene->SetMetadata(QStringLiteral("render.dpi"), c.stored);
        auto panel = MakePanel();
        EXPECT_EQ(Field(panel.get(), "dpi")->text(), c.shown);
        EXPECT_EQ(panel->GetDpi(), Field(panel.get(), "dpi")->text().toInt());
    }

    struct
    {
        const char* typed;
        int stored;
    } typed[] = {{"300", 300}, {"5000", 600}, {"10", 72}, {"x", 72}};
    // 150 differs from the first expected value, so finding 300 afterwards proves that the typed
    // value was stored.
    scene->SetMetadata(QStringLiteral("render.dpi"), 150);
    auto panel = MakePanel();
    QLineEdit* dpi = Field(panel.get(), "dpi");
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        Type(dpi, QString::fromLatin1(t.typed));
        // Return finishes the edit, as leaving the field would. The value is then normalised,
        // stored in the scene and written back into the field: 5000 becomes 600 in both places.
        QTest::keyClick(dpi, Qt::Key_Return);
        EXPECT_EQ(scene->GetMetadata(QStringLiteral("render.dpi")).toInt(), t.stored);
        EXPECT_EQ(dpi->text(), QString::number(t.stored));
    }
}

TEST_F(RenderOptionsTest, TheDpiSettingIsTheDefaultOfTheScene)
{
    // The scene's own value wins over the setting, and 72 is used when neither exists. The limits
    // apply to whichever source was chosen: a setting of 900 gives 600, a scene value of 10 gives
    // 72.
    struct
    {
        QVariant setting;
        QVariant scene;
        int expected;
    } cases[] = {
        {QVariant(), QVariant(), 72}, {300, QVariant(), 300}, {300, 150, 150},
        {900, QVariant(), 600},       {QVariant(), 10, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.setting.isValid())
            settings->SetValue(QStringLiteral("Render/DPI"), c.setting);
        else
            settings->SetValue(QStringLiteral("Render/DPI"), QVariant());
        // The scene is shared by all rows, so an invalid QVariant is written as well, to wipe the
        // value left by the row before.
        scene->SetMetadata(QStringLiteral("render.dpi"), c.scene);
        EXPECT_EQ(GetRenderDpi(scene, settings), c.expected);
    }
    // Both pointers may be null: without a scene and settings the result is 72, and without
    // settings the scene's value still counts.
    EXPECT_EQ(GetRenderDpi(nullptr, nullptr), 72);
    scene->SetMetadata(QStringLiteral("render.dpi"), 200);
    EXPECT_EQ(GetRenderDpi(scene, nullptr), 200);
}

TEST_F(RenderOptionsTest, TheRendererChoiceFollowsTheStoredIdOrFallsBack)
{
    IRenderersRegistry* renderers = host->Context()->Renderers();
    // The default engine, registered under its id in another letter case.
    renderers->RegisterRenderer(QStringLiteral("Renderer.Builtin.RayTracer"), QStringLiteral("Ray"), 0);
    // Read after the registration above, so that the list includes the added engine. Ids and
    // titles run in parallel, which the title check at the end of the loop relies on.
    const QStringList ids = renderers->RendererIds();
    ASSERT_EQ(ids.size(), 4);
    struct
    {
        QVariant setting;
        const char* expectedId;
    } cases[] = {
        {QStringLiteral("renderer.test.async"), "renderer.test.async"},
        {QStringLiteral("renderer.test.sync"), "renderer.test.sync"},
        // Not among the ids exactly: the default is wanted, found in any letter case.
        {QStringLiteral("RENDERER.TEST.ASYNC"), "Renderer.Builtin.RayTracer"},
        {QStringLiteral("renderer.none"), "Renderer.Builtin.RayTracer"},
        {QVariant(), "Renderer.Builtin.RayTracer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        settings->SetValue(QStringLiteral("Render/Program"), c.setting);
        auto panel = MakePanel();
        auto* combo = panel->findChild<QComboBox*>(QStringLiteral("renderer"));
        ASSERT_TRUE(combo);
        ASSERT_EQ(combo->count(), 4);
        // The first entry is not the default engine, so the fallback rows prove a search for the
        // default rather than a pick of the first item.
        EXPECT_EQ(combo->itemText(0), "Fake sync");
        EXPECT_EQ(panel->GetRendererId(), c.expectedId);
        EXPECT_EQ(combo->currentText(), renderers->RendererTitles().at(ids.indexOf(c.expectedId)));
    }
}

TEST_F(RenderOptionsTest, WithoutTheDefaultEngineAnUnknownIdPicksTheFirst)
{
    // The default engine is not registered in this test, so both the stored id and the default
    // fail to match and the first entry is taken.
    settings->SetValue(QStringLiteral("Render/Program"), QStringLiteral("renderer.gone"));
    auto panel = MakePanel();
    EXPECT_EQ(panel->GetRendererId(), "renderer.test.sync");
    auto* combo = panel->findChild<QComboBox*>(QStringLiteral("renderer"));
    // An index of -1 means that nothing is selected; the id is then empty.
    combo->setCurrentIndex(-1);
    EXPECT_TRUE(panel->GetRendererId().isEmpty());
}

TEST_F(RenderOptionsTest, DraftFollowsItsSetting)
{
    // The setting is read as a QVariant boolean, so text counts too: "true" is on, "0" is off, and
    // a missing value is off.
    struct
    {
        QVariant setting;
        bool draft;
    } cases[] = {
        {QVariant(), false}, {true, true}, {QStringLiteral("true"), true}, {QStringLiteral("0"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        settings->SetValue(QStringLiteral("Render/Draft"), c.setting);
        auto panel = MakePanel();
        EXPECT_EQ(panel->IsDraft(), c.draft);
        EXPECT_EQ(Box(panel.get(), "quality")->isChecked(), c.draft);
    }
}

TEST_F(RenderOptionsTest, WithoutAJobManagerThereIsNoJobBlock)
{
    // Both values are stored on purpose: without a job manager neither may show through, so the
    // name stays empty and the button says "Start" despite the stored choice.
    scene->SetMetadata(QStringLiteral("render.later"), true);
    scene->SetMetadata(QStringLiteral("render.job_name"), QStringLiteral("stored"));
    auto panel = MakePanel(1);
    EXPECT_EQ(Field(panel.get(), "jobName"), nullptr);
    EXPECT_EQ(Box(panel.get(), "jobName"), nullptr);
    EXPECT_TRUE(panel->GetJobName().isEmpty());
    EXPECT_FALSE(panel->IsRenderLater());
    EXPECT_EQ(panel->GetButtonText(), "Start");
    EXPECT_EQ(panel->findChildren<SeparatorLine*>().size(), 1);
    // Mode 2 says "Enqueue" even without a job manager, and mode 3 has no button text.
    EXPECT_EQ(MakePanel(2)->GetButtonText(), "Enqueue");
    EXPECT_EQ(MakePanel(3)->GetButtonText(), "");
}

TEST_F(RenderOptionsWithJobsTest, TheJobBlockShowsTheStoredNameAndTheLaterChoice)
{
    scene->SetMetadata(QStringLiteral("render.job_name"), QStringLiteral("Catalogue shots"));
    // As read back from a project file: a string.
    scene->SetMetadata(QStringLiteral("render.later"), QStringLiteral("true"));
    auto panel = MakePanel(1);
    EXPECT_EQ(panel->GetJobName(), "Catalogue shots");
    CheckBox* later = Box(panel.get(), "jobName");
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->isChecked());
    EXPECT_TRUE(panel->IsRenderLater());
    EXPECT_EQ(panel->GetButtonText(), "Enqueue");
    EXPECT_EQ(panel->findChildren<SeparatorLine*>().size(), 2);

    // The spy is attached after construction, so it counts from the first click on. Each click
    // changes the text and signals once.
    QSignalSpy changed(panel.get(), &IRenderingWizardPanel::buttonTextChanged);
    later->click();
    EXPECT_EQ(panel->GetButtonText(), "Start");
    later->click();
    EXPECT_EQ(panel->GetButtonText(), "Enqueue");
    EXPECT_EQ(changed.count(), 2);
    // Entering the page announces the button text again although it has not changed, which makes
    // the third signal.
    panel->OnEnter();
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(RenderOptionsWithJobsTest, ModeTwoAlwaysEnqueuesAndHasNoLaterBox)
{
    scene->SetMetadata(QStringLiteral("render.later"), false);
    auto panel = MakePanel(2);
    EXPECT_EQ(panel->GetButtonText(), "Enqueue");
    EXPECT_NE(Field(panel.get(), "jobName"), nullptr);
    EXPECT_EQ(Box(panel.get(), "jobName"), nullptr);
    // The button text of mode 2 comes from the mode and not from the later choice, which reads
    // false here. The same metadata in mode 1 gives "Start".
    EXPECT_FALSE(panel->IsRenderLater());
    auto unchecked = MakePanel(1);
    EXPECT_EQ(unchecked->GetButtonText(), "Start");
}

TEST_F(RenderOptionsWithJobsTest, ThePageCarriesTheStyleHooks)
{
    auto panel = MakePanel(1);
    EXPECT_EQ(panel->windowTitle(), "Rendering Options");
    // These are object names that findChild and style sheets select by, so renaming a widget in
    // the panel breaks this list.
    for (const char* name : {"width", "width_px", "height", "height_px", "dpi", "aspect", "renderer",
                             "quality", "jobName", "splitLine", "title"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(panel->findChild<QWidget*>(QString::fromLatin1(name)), nullptr);
    }
    QStringList titles;
    for (Label* label : panel->findChildren<Label*>(QStringLiteral("title")))
        titles << label->text();
    // Several labels share the name "title". The comparison also fixes their order, so moving a
    // section of the page means changing this list.
    EXPECT_EQ(titles, (QStringList{"Rendering Resolution", "Rendering Quality", "Job Parameters"}));
}

TEST_F(RenderOptionsWithJobsTest, SavingStoresNameRendererDraftAndSizeButNotTheDpi)
{
    auto panel = MakePanel(1);
    Field(panel.get(), "jobName")->setText(QStringLiteral("Shelf"));
    Field(panel.get(), "width")->setText(QStringLiteral("1024"));
    Field(panel.get(), "height")->setText(QStringLiteral("768"));
    // Setting the text from the program does not finish an edit, so nothing stores the 300; the
    // last check of this test depends on that.
    Field(panel.get(), "dpi")->setText(QStringLiteral("300"));
    panel->findChild<QComboBox*>(QStringLiteral("renderer"))->setCurrentIndex(1);
    Box(panel.get(), "quality")->setChecked(true);

    // The values go to two places: job name and size into the scene's metadata, renderer and draft
    // into the settings.
    EXPECT_TRUE(SaveRenderingParameters(scene, panel.get()));
    EXPECT_EQ(scene->GetMetadata(QStringLiteral("render.job_name")).toString(), "Shelf");
    EXPECT_EQ(settings->Value(QStringLiteral("Render/Program")).toString(), "renderer.test.async");
    EXPECT_EQ(settings->Value(QStringLiteral("Render/Draft")).toBool(), true);
    EXPECT_EQ(scene->GetMetadata(QStringLiteral("render.width")).toInt(), 1024);
    EXPECT_EQ(scene->GetMetadata(QStringLiteral("render.height")).toInt(), 768);
    EXPECT_EQ(GetRenderSize(scene), QSize(1024, 768));
    // The DPI is stored when its field is left, not here.
    EXPECT_FALSE(scene->GetMetadata(QStringLiteral("render.dpi")).isValid());
}

TEST_F(RenderOptionsWithJobsTest, ARefusedSizeIsNotStored)
{
    StoreSize(640, 480);
    auto panel = MakePanel(1);
    // The height stays at 480 because the text is set by the program, so the size offered for
    // saving is 0 x 480.
    Field(panel.get(), "width")->setText(QStringLiteral("0"));
    PageMessages().clear();
    EXPECT_FALSE(SaveRenderingParameters(scene, panel.get()));
    EXPECT_EQ(PageMessages(), QStringList{"Width and height need to be positive, non-zero values"});
    // The stored size is left whole: the valid height is not saved without the width.
    EXPECT_EQ(GetRenderSize(scene), QSize(640, 480));
}

TEST_F(RenderOptionsTest, StoredSizesReadAsNumbers)
{
    // With nothing stored both sides read as 0. The 800 that a new panel shows in that case is the
    // panel's own default and does not come from GetRenderSize.
    EXPECT_EQ(GetRenderSize(scene), QSize(0, 0));
    SetRenderSize(scene, QSize(320, 200));
    EXPECT_EQ(GetRenderSize(scene), QSize(320, 200));
    // From a project file the values come back as text.
    scene->SetMetadata(QStringLiteral("render.width"), QStringLiteral("1920"));
    scene->SetMetadata(QStringLiteral("render.height"), QStringLiteral("1080"));
    EXPECT_EQ(GetRenderSize(scene), QSize(1920, 1080));
    EXPECT_EQ(GetRenderSize(nullptr), QSize(0, 0));
}

} // namespace
