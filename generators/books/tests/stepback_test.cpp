// The stepback: the panel's width along the cover, its poses, fitting with the stepback's own
// picture, saving and loading.
#include "book_fixture.h"

#include "generator_stepback.h"

#include <vortatest/memory_serialization.h>

#include <vorta/Exceptions.h>

namespace {

// A stepback 12 wide (x 0 .. 12), 2 thick and 20 high, with a panel 8 wide from the spine; after
// centring the book spans x -6 .. 6 and the panel -6 .. 2.
ScriptedModel StepbackModel(float panelY)
{
    ScriptedModel model;
    model.AddBox("Leaves", "Leaves", Box(0.2f, -0.9f, 0, 12, 0.9f, 20));
    model.AddBox("Cover Full", "Cover", Box(0, -1, 0, 12, 1, 20));
    // The front face of the panel lies just below panelY and the two StepbackBack boxes just above
    // it, so the three share one x range, 0 .. 8, and have to be refitted together.
    model.AddBox("Stepback", "Stepback", Box(0, panelY - 0.05f, 0, 8, panelY, 20));
    model.AddBox("Endsheet", "Endsheet", Box(0.1f, -0.95f, 0, 12, 0.95f, 20));
    model.AddBox("StepbackBack", "Stepback", Box(0, panelY, 0, 8, panelY + 0.01f, 20));
    // Has the panel's name but the Endsheet material, like the real endsheet above. A panel part
    // therefore cannot be told by its material alone.
    model.AddBox("StepbackBack", "Endsheet", Box(0, panelY, 1, 8, panelY + 0.01f, 19));
    model.AddBox("Spine Partial", "Spine", Box(0, -1, 0, 0.1f, 1, 20));
    model.AddBox("Front Partial", "Front", Box(0.1f, -1, 0, 12, -0.98f, 20));
    model.AddBox("Back Partial", "Back", Box(0.1f, 0.98f, 0, 12, 1, 20));
    return model;
}

// Fixture that registers one and the same model for all three poses. The expected x ranges then
// depend on the sizes set on the book and not on the pose, and a pose change shows only in which
// template path was created.
class Stepback : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        SetTemplate(":/book/stepback-closed.fbx", StepbackModel(-1));
        SetTemplate(":/book/stepback-slightly_opened.fbx", StepbackModel(-1));
        SetTemplate(":/book/stepback-opened.fbx", StepbackModel(-1));
        book.SetHost(&generatorHost);
    }

    // The x range of every panel part after a build.
    void ExpectPanel(float from, float to)
    {
        for (const RecordingMeshBuilder::Part& part : builder.parts) {
            // Either sign is enough: the material finds both Stepback parts, the name finds the
            // StepbackBack piece made of Endsheet. The book's own Endsheet matches neither and is
            // skipped, as it spans the full width.
            if (part.material != "Stepback" && part.name != "StepbackBack")
                continue;
            SCOPED_TRACE(part.name.toStdString() + " " + part.material.toStdString());
            const TBBox<float> box = BoundsOf(part);
            EXPECT_NEAR(box.min.x, from, 1e-4);
            EXPECT_NEAR(box.max.x, to, 1e-4);
        }
    }

    GeneratorStepback book;
};

TEST_F(Stepback, ANewStepbackTakesThePanelsWidthFromTheModel)
{
    Build(book);
    EXPECT_EQ(CreatedTemplates(), QStringList{":/book/stepback-closed.fbx"});
    EXPECT_EQ(book.GetStepbackWidth(), 8.0f);
    EXPECT_EQ(book.GetWidth(), 12.0f);
    ExpectPanel(-6, 2);
}

TEST_F(Stepback, ThePanelKeepsItsSpineEdgeAndTakesTheWidth)
{
    // The first build gives the book its width of 12, so the spine edge lies at -6 and the cap at
    // 6 in the cases below.
    Build(book);
    struct Case
    {
        float stepbackWidth;
        float to;
    };
    // 5 gives -6 .. -1; 20 is capped at the book's width; -1 leaves 0.0001 at the spine.
    for (const Case& c : {Case{5, -1}, Case{20, 6}, Case{12, 6}, Case{-1, -6 + 0.0001f}}) {
        SCOPED_TRACE(c.stepbackWidth);
        book.SetStepbackWidth(c.stepbackWidth);
        Build(book);
        ExpectPanel(-6, c.to);
    }
    // The last case was -1, so this reads the setter's lower limit. The check is exact because the
    // tolerance of ExpectPanel, 1e-4, is as large as the width itself.
    EXPECT_EQ(book.GetStepbackWidth(), 0.0001f);
    // The rest of the book is not moved.
    EXPECT_NEAR(BoundsOf(Part("Front Partial")).max.x, 6.0f, 1e-4);
}

TEST_F(Stepback, ThePanelFollowsTheBooksWidth)
{
    Build(book);
    book.SetWidth(24);
    // The panel's width is absolute and does not grow with the book: at width 24 the spine edge is
    // -12, and 10 from there ends at -2.
    book.SetStepbackWidth(10);
    Build(book);
    ExpectPanel(-12, -2);
}

TEST_F(Stepback, FittingNeedsTheStepbacksPicture)
{
    book.SetWidth(12);
    book.SetHeight(20);
    book.SetThickness(2);
    book.SetStepbackWidth(8);
    generatorHost.SetImageSize("Front", QSizeF(14, 20));
    generatorHost.SetImageSize("Spine", QSizeF(3, 20));
    // Counted after the setters, since they push undo steps of their own.
    const int pushes = generatorHost.pushCount;
    book.fitShapeToImages();
    EXPECT_EQ(generatorHost.pushCount, pushes);
    EXPECT_EQ(book.GetWidth(), 12.0f);

    // The picture's width becomes the panel's width, 4, while the book takes 14 from the front and
    // its thickness of 3 from the spine.
    generatorHost.SetImageSize("Stepback", QSizeF(4, 10));
    book.fitShapeToImages();
    EXPECT_EQ(generatorHost.pushCount, pushes + 1);
    EXPECT_EQ(book.GetStepbackWidth(), 4.0f);
    EXPECT_EQ(book.GetWidth(), 14.0f);
    EXPECT_EQ(book.GetThickness(), 3.0f);
    // The fit is a single push, so one undo must bring back the panel's width and the book's width
    // together.
    generatorHost.stack.undo();
    EXPECT_EQ(book.GetStepbackWidth(), 8.0f);
    EXPECT_EQ(book.GetWidth(), 12.0f);
    // The sizes it has: nothing.
    generatorHost.stack.redo();
    // After the redo the sizes equal those of the pictures again, and a fit that would change
    // nothing reports false.
    EXPECT_FALSE(book.FitToImages());
}

TEST_F(Stepback, APoseChangeKeepsAllFourSizes)
{
    Build(book);
    book.SetWidth(15);
    book.SetStepbackWidth(6);
    const float thickness = book.GetThickness();
    ASSERT_TRUE(book.setProperty("type", 2));
    Build(book);
    EXPECT_EQ(CreatedTemplates().last(), ":/book/stepback-opened.fbx");
    // The opened template is read for this build, yet its 12 and 8 must not replace sizes the book
    // already has.
    EXPECT_EQ(book.GetWidth(), 15.0f);
    EXPECT_EQ(book.GetHeight(), 20.0f);
    EXPECT_EQ(book.GetThickness(), thickness);
    EXPECT_EQ(book.GetStepbackWidth(), 6.0f);
    // Width 15 puts the spine edge at -7.5, and the panel's 6 ends at -1.5.
    ExpectPanel(-7.5f, -1.5f);
    // setProperty returns true because the property exists and takes an int; the value 7 itself is
    // ignored and the pose stays 2. Load treats a bad pose differently and throws.
    ASSERT_TRUE(book.setProperty("type", 7));
    EXPECT_EQ(book.GetType(), 2);
}

TEST_F(Stepback, SavingAndLoading)
{
    book.SetStepbackWidth(5.5f);
    book.SetType(GeneratorStepback::TYPE_OPENED_A_BIT);
    MemorySaver saver;
    book.Save(&saver);
    // Skips the five keys common to standing books, which come first; the stepback's own two
    // follow them.
    EXPECT_EQ(saver.valueOrder.mid(5), (QStringList{"stepback-width", "type"}));
    EXPECT_EQ(saver.values["stepback-width"].userType(), int(QMetaType::Float));

    GeneratorStepback loaded;
    MemoryLoader loader = saver.ToLoader();
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetStepbackWidth(), 5.5f);
    EXPECT_EQ(loaded.GetType(), 1);

    // Without the keys: the pose closed and the width the generator had.
    GeneratorStepback fresh;
    // Values unlike the defaults, so that the two outcomes can be told apart: a missing type
    // resets the pose to closed, a missing width leaves the 3 alone.
    fresh.SetStepbackWidth(3);
    fresh.SetType(GeneratorStepback::TYPE_OPENED);
    MemoryLoader empty;
    fresh.Load(&empty);
    EXPECT_EQ(fresh.GetType(), 0);
    EXPECT_EQ(fresh.GetStepbackWidth(), 3.0f);

    MemoryLoader bad;
    // The first value past TYPE_OPENED, which is 2.
    bad.SetValue("type", 3);
    try {
        fresh.Load(&bad);
        ADD_FAILURE() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_EQ(e.GetFunction(), "GeneratorStepback::Load");
        EXPECT_EQ(e.GetMessage(), "type out of range, must be in range [TYPE_CLOSED, TYPE_OPENED]");
    }
}

// With the three book sizes loaded, the build does not measure the panel on the model as it does
// for a new book, where it finds 8. The width stays at its initial 0, a value the setter would
// have raised to 0.0001, and both panel edges fall on the spine at -6.
TEST_F(Stepback, ANewStepbackLoadedWithoutItsWidthCollapsesThePanelToTheSpine)
{
    MemoryLoader loader;
    loader.SetValue("width", 12.0f);
    loader.SetValue("height", 20.0f);
    loader.SetValue("thickness", 2.0f);
    book.Load(&loader);
    Build(book);
    EXPECT_EQ(book.GetStepbackWidth(), 0.0f);
    ExpectPanel(-6, -6);
}

TEST_F(Stepback, ThePropertiesListAndMaterials)
{
    const QList<QVariantMap> rows = book.GetProperties();
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0].value("text").toString(), "Stepback Book");
    EXPECT_EQ(rows[6].value("label").toString(), "Stepback width");
    EXPECT_EQ(rows[6].value("property").toString(), "stepbackWidth");
    // Zero is allowed here, whereas the sliders for the book's own sizes start at 0.1.
    EXPECT_EQ(rows[6].value("min").toFloat(), 0.0f);
    EXPECT_EQ(rows[7].value("type").toString(), "button");
    EXPECT_EQ(rows[8].value("type").toString(), "label");
    EXPECT_EQ(rows[9].value("label").toString(), "Type");
    EXPECT_EQ(book.Materials().value("Stepback").toMap().value("diffuse-texture-name").toString(),
              ":/book/stepback_front.png");
    EXPECT_EQ(book.Materials().value("Cover").toMap().value("diffuse-texture-name").toString(),
              ":/book/paperback.png");

    book.SetStepbackWidth(4);
    book.SetType(GeneratorStepback::TYPE_OPENED);
    std::unique_ptr<IGenerator> clone(book.Clone());
    // Clone returns the general interface, so the stepback's values are read by property name. The
    // book was not built, so the 4 can only come from the copied setting.
    EXPECT_EQ(clone->property("stepbackWidth").toFloat(), 4.0f);
    EXPECT_EQ(clone->property("type").toInt(), 2);
}

} // namespace
