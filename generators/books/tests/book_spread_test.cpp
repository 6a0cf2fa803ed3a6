// The opened spreads: their size from the template, the choice of page parts, scaling, the
// opened-at position with its template, fitting to the pictures, saving and loading, the hard
// cover's dust jacket and the properties list.
#include "book_fixture.h"

#include "generator_hard_cover_spread.h"
#include "generator_magazine_spread.h"
#include "generator_paperback_spread.h"

#include <vortatest/memory_serialization.h>

#include <vorta/Exceptions.h>

namespace {

// Six parts of a paperback spread, 20 x 14 (x, y) and 1 thick; the models of the three positions
// differ in width so that a reload shows.
ScriptedModel PaperbackSpreadModel(float halfWidth)
{
    // Each box is given as its lowest corner and then its highest. With halfWidth 10 the cover
    // runs from -10 to 10 in x and -7 to 7 in y, and the leaves stay one unit inside it.
    ScriptedModel model;
    model.AddBox("Cover", "Cover", Box(-halfWidth, -7, 0, halfWidth, 7, 0.2f));
    model.AddBox("Endsheet", "Endsheet", Box(-halfWidth, -7, 0.2f, halfWidth, 7, 0.21f));
    model.AddBox("Leaves", "Leaves", Box(-halfWidth + 1, -6, 0.2f, halfWidth - 1, 6, 1));
    model.AddBox("Spread", "Spread", Box(-halfWidth + 1, -6, 1, halfWidth - 1, 6, 1.01f));
    // Left and Right split the rectangle of Spread at x = 0 and lie at the same depth, so the
    // bounds are the same whichever of them is shown.
    model.AddBox("Left", "Left", Box(-halfWidth + 1, -6, 1, 0, 6, 1.01f));
    model.AddBox("Right", "Right", Box(0, -6, 1, halfWidth - 1, 6, 1.01f));
    return model;
}

// Half widths, giving templates 20, 22 and 24 wide.
const float kBeginning = 10.0f, kMiddle = 11.0f, kEnd = 12.0f;

// Gives each opened-at position its own template and connects one paperback spread to the
// recording host, so that its setters push commands the tests can count and undo.
class BookSpread : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        SetTemplate(":/book/book-otf-m-l.fbx", PaperbackSpreadModel(kBeginning));
        SetTemplate(":/book/book-otf-m-m.fbx", PaperbackSpreadModel(kMiddle));
        SetTemplate(":/book/book-otf-m-r.fbx", PaperbackSpreadModel(kEnd));
        spread.SetHost(&generatorHost);
    }

    GeneratorPaperbackSpread spread;
};

// The first build of a spread without a size loads the template of its current position, here the
// beginning, and adopts that size. Later builds reuse the loaded parts and only choose among them.
TEST_F(BookSpread, ANewSpreadTakesItsTemplatesSizeAndShowsTheSolidSpread)
{
    Build(spread);
    EXPECT_EQ(CreatedTemplates(), QStringList{":/book/book-otf-m-l.fbx"});
    EXPECT_EQ(spread.GetWidth(), 2 * kBeginning);
    EXPECT_EQ(spread.GetHeight(), 14.0f);
    // Taking the template's size is not an edit by the user, so it must leave nothing to undo.
    EXPECT_EQ(generatorHost.pushCount, 0);
    EXPECT_EQ(builder.PartNames(), (QStringList{"Cover", "Endsheet", "Leaves", "Spread"}));
    // The spread lies as the model does: not centred again, not moved.
    const TBBox<float> box = BoundsOf(builder.parts);
    EXPECT_NEAR(box.min.x, -kBeginning, 1e-5);
    EXPECT_NEAR(box.max.z, 1.01f, 1e-5);

    spread.SetSolidSpreadImage(false);
    Build(spread);
    EXPECT_EQ(builder.PartNames(), (QStringList{"Cover", "Endsheet", "Leaves", "Left", "Right"}));
    // Switching pages reloads nothing.
    EXPECT_EQ(host.Models().Created().size(), 1u);
}

TEST_F(BookSpread, TheSizeScalesPositionsAndNormals)
{
    ScriptedModel model;
    // One slanted triangle with the normal (1, 1, 1) / sqrt 3.
    const float n = 1 / std::sqrt(3.0f);
    // The corners span -2 to 2 in x and -1 to 1 in y, so the template is 4 x 2 and the scale
    // factors below follow from that.
    model.parts.push_back(Triangles("Cover", "Cover", {{-2, -1, 0}, {2, -1, 0.5f}, {0, 1, 1}}, {n, n, n}));
    SetTemplate(":/book/book-otf-m-l.fbx", model);
    Build(spread);
    ASSERT_EQ(spread.GetWidth(), 4.0f);
    ASSERT_EQ(spread.GetHeight(), 2.0f);

    struct Case
    {
        float width, height;
        float sx, sy;
    };
    // Factors are the wanted size over 4 x 2: a width of 8 gives sx 2 and a height of 2 gives sy
    // 1, while 2 x 6 gives 0.5 and 3.
    for (const Case& c : {Case{8, 2, 2, 1}, Case{4, 4, 1, 2}, Case{2, 6, 0.5f, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        spread.SetWidth(c.width);
        spread.SetHeight(c.height);
        Build(spread);
        // This corner starts at (2, -1, 0.5). At 4 x 4 it must land on (2, -2, 1), since y and z
        // both take sy 2.
        const Vertex& v = Part("Cover").vertices[1];
        EXPECT_NEAR(v.pos.x, 2 * c.sx, 1e-5);
        EXPECT_NEAR(v.pos.y, -1 * c.sy, 1e-5);
        EXPECT_NEAR(v.pos.z, 0.5f * c.sy, 1e-5); // the depth follows the height
        // Normal (1/sx, 1/sy, 1/sy) made unit.
        TVec3<float> expected{1 / c.sx, 1 / c.sy, 1 / c.sy};
        // Normals are divided by the scale, not multiplied, to stay perpendicular to the stretched
        // face. For 8 x 2 that is (0.5, 1, 1) with length 1.5, so (1/3, 2/3, 2/3).
        expected = expected / Length(expected);
        EXPECT_NEAR(v.normal.x, expected.x, 1e-5);
        EXPECT_NEAR(v.normal.y, expected.y, 1e-5);
        EXPECT_NEAR(v.normal.z, expected.z, 1e-5);
    }
    // The parts are never changed by a build: the same size gives the same vertices again.
    spread.SetWidth(4.0f);
    spread.SetHeight(2.0f);
    Build(spread);
    // If builds scaled their own earlier result, the factors of the three cases would have piled
    // up here.
    EXPECT_EQ(Part("Cover").vertices[1].pos, (TVec3<float>{2, -1, 0.5f}));
}

TEST_F(BookSpread, ThePositionChoosesTheTemplateAndUndoBringsTheSizeBack)
{
    Build(spread);
    spread.SetWidth(30.0f);
    const int pushes = generatorHost.pushCount;
    QSignalSpy changed(&spread, &IGenerator::changed);
    spread.SetOpenedAt(BaseBookSpread::OPENED_AT_END);
    EXPECT_EQ(generatorHost.pushCount, pushes + 1);
    EXPECT_EQ(spread.GetOpenedAt(), 2);
    // Changing the position only drops the loaded model; the new template is fetched by the next
    // build, which is why Build comes before the check of the template's name.
    EXPECT_FALSE(spread.IsModelLoaded());
    EXPECT_GE(changed.count(), 1);
    Build(spread);
    EXPECT_EQ(CreatedTemplates().last(), ":/book/book-otf-m-r.fbx");
    // A spread with a size keeps it across templates.
    EXPECT_EQ(spread.GetWidth(), 30.0f);
    // The end template is 24 wide but is scaled to the kept width of 30, so its right edge lies at
    // 15.
    EXPECT_NEAR(BoundsOf(builder.parts).max.x, 15.0f, 1e-4);

    spread.SetWidth(40.0f);
    generatorHost.stack.undo(); // the width
    generatorHost.stack.undo(); // the position, with the size it had
    EXPECT_EQ(spread.GetOpenedAt(), 0);
    EXPECT_EQ(spread.GetWidth(), 30.0f);
    Build(spread);
    EXPECT_EQ(CreatedTemplates().last(), ":/book/book-otf-m-l.fbx");

    // Outside 0 .. 2 or the same position: nothing.
    const int before = generatorHost.pushCount;
    spread.SetOpenedAt(static_cast<BaseBookSpread::eOpenedAt>(3));
    spread.SetOpenedAt(static_cast<BaseBookSpread::eOpenedAt>(-1));
    spread.SetOpenedAt(BaseBookSpread::OPENED_AT_BEGINNING);
    // setProperty returns true once the property exists and the value converts, even if the setter
    // then ignores it. The unchanged push count is what shows that 7 was refused.
    EXPECT_TRUE(spread.setProperty("openedAt", 7));
    EXPECT_EQ(generatorHost.pushCount, before);
}

// When the host knows a picture's size, the new position and the refit from 20 x 14 to 26 x 18
// form one command, so a single undo or redo moves both together.
TEST_F(BookSpread, AChangeOfPositionRefitsTheSizeInTheSameStep)
{
    Build(spread);
    generatorHost.SetImageSize("Spread", QSizeF(26, 18));
    spread.SetOpenedAt(BaseBookSpread::OPENED_AT_MIDDLE);
    EXPECT_EQ(spread.GetWidth(), 26.0f);
    EXPECT_EQ(spread.GetHeight(), 18.0f);
    generatorHost.stack.undo();
    EXPECT_EQ(spread.GetWidth(), 2 * kBeginning);
    EXPECT_EQ(spread.GetHeight(), 14.0f);
    generatorHost.stack.redo();
    EXPECT_EQ(spread.GetOpenedAt(), 1);
    EXPECT_EQ(spread.GetWidth(), 26.0f);
}

TEST_F(BookSpread, FittingTakesTheSpreadOrTheLeftOrRightPage)
{
    // One set of pictures and the size it should lead to. When fits is false the width and height
    // are not read, and the spread must stay 20 x 14.
    struct Case
    {
        const char* label;
        bool solid;
        QMap<QString, QSizeF> sizes;
        bool fits;
        float width, height;
    };
    // A single page stands for half the spread, so its width is doubled. With both pages the left
    // one decides: 2 x 300 gives 600, not the sum 800. With only the right page, 2 x 500 gives
    // 1000. The solid flag selects which pictures count, so those of the other mode are ignored.
    const Case cases[] = {
        {"left and right pages", false, {{"Left", {300, 400}}, {"Right", {500, 400}}}, true, 600, 400},
        {"right page only", false, {{"Right", {500, 400}}}, true, 1000, 400},
        {"spread picture", true, {{"Spread", {640, 480}}, {"Left", {300, 400}}}, true, 640, 480},
        {"pages without the spread", true, {{"Left", {300, 400}}}, false, 0, 0},
        {"spread without pages", false, {{"Spread", {640, 480}}}, false, 0, 0},
        {"no pictures", false, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new spread and host for each case, so no size or undo history carries over.
        GeneratorPaperbackSpread s;
        RecordingGeneratorHost h;
        s.SetHost(&h);
        s.SetSolidSpreadImage(c.solid);
        s.SetWidth(20.0f);
        s.SetHeight(14.0f);
        // The pictures arrive after the size is set, and the pushes are counted after that, so
        // only the fit itself is measured.
        h.sizes = c.sizes;
        const int pushes = h.pushCount;
        s.fitShapeToImages();
        EXPECT_EQ(h.pushCount, pushes + (c.fits ? 1 : 0));
        EXPECT_EQ(s.GetWidth(), c.fits ? c.width : 20.0f);
        EXPECT_EQ(s.GetHeight(), c.fits ? c.height : 14.0f);
        if (c.fits) {
            // Undone, the old size; the fit is not limited to the properties list's range.
            h.stack.undo();
            EXPECT_EQ(s.GetWidth(), 20.0f);
            EXPECT_EQ(s.GetHeight(), 14.0f);
            // The size it already has: false, nothing pushed.
            h.stack.redo();
            // The redo has put the fitted size back, so a second fit finds nothing to change.
            EXPECT_FALSE(s.FitToImages());
        }
    }
}

TEST_F(BookSpread, SavingAndLoadingThePositionAndThePages)
{
    spread.SetWidth(25.0f);
    spread.SetOpenedAt(BaseBookSpread::OPENED_AT_END);
    spread.SetSolidSpreadImage(false);
    MemorySaver saver;
    spread.Save(&saver);
    // The values are saved with their own types, an int and a bool, rather than as text.
    EXPECT_EQ(saver.values["opened-at"].userType(), int(QMetaType::Int));
    EXPECT_EQ(saver.values["solid-spread-image"].userType(), int(QMetaType::Bool));

    GeneratorPaperbackSpread loaded;
    MemoryLoader loader = saver.ToLoader();
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetWidth(), 25.0f);
    EXPECT_EQ(loaded.GetOpenedAt(), 2);
    // "false" as text must read back as false.
    EXPECT_FALSE(loaded.GetSolidSpreadImage());
}

TEST_F(BookSpread, APositionOutOfRangeRefusesTheRecord)
{
    MemoryLoader loader;
    loader.SetValue("width", 18.0f);
    // One past the last position, which is 2.
    loader.SetValue("opened-at", 3);
    loader.SetValue("solid-spread-image", false);
    try {
        spread.Load(&loader);
        FAIL() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_EQ(e.GetFunction(), "BaseBookSpread::Load");
        EXPECT_EQ(e.GetParameter(), "openedAt");
        EXPECT_EQ(e.GetMessage(),
                  "openAt out of range, must be in range [OPENED_AT_BEGINNING, OPENED_AT_END]");
    }
    // The size was read before; the rest stays.
    EXPECT_EQ(spread.GetWidth(), 18.0f);
    // Load works through the record in order and does not roll back. The exception comes after the
    // size was taken and before the pages flag, so a caller who catches it holds a spread with the
    // new width and the old remaining values.
    EXPECT_EQ(spread.GetOpenedAt(), 0);
    EXPECT_TRUE(spread.GetSolidSpreadImage());
}

// The flag starts true. Setting true again adds a command to the undo stack but emits no change,
// so nothing is rebuilt for it; only the later switch to false emits the signal.
TEST_F(BookSpread, ThePagesFlagPushesEvenWhenItDoesNotChange)
{
    QSignalSpy changed(&spread, &IGenerator::changed);
    spread.SetSolidSpreadImage(true);
    EXPECT_EQ(generatorHost.pushCount, 1);
    EXPECT_EQ(changed.count(), 0);
    spread.SetSolidSpreadImage(false);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(BookSpread, ThePropertiesListRows)
{
    // Rows are checked by index, so their order counts: the title, the two sizes, the position,
    // the pages flag and the button last.
    const QList<QVariantMap> rows = spread.GetProperties();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].value("text").toString(), "Paperback Book Spread");
    EXPECT_EQ(rows[1].value("property").toString(), "width");
    EXPECT_EQ(rows[1].value("min").toFloat(), 0.1f);
    EXPECT_EQ(rows[1].value("max").toFloat(), 2000.0f);
    EXPECT_EQ(rows[1].value("style").toInt(), 2114);
    EXPECT_EQ(rows[1].value("precision").toInt(), 1);
    EXPECT_EQ(rows[2].value("property").toString(), "height");
    EXPECT_EQ(rows[3].value("type").toString(), "combobox");
    EXPECT_EQ(rows[3].value("label").toString(), "Opened at");
    EXPECT_EQ(rows[3].value("property").toString(), "openedAt");
    EXPECT_EQ(rows[4].value("label").toString(), "Use solid spread image");
    EXPECT_EQ(rows[5].value("type").toString(), "button");
    // The button names its slot as a string, so renaming fitShapeToImages on the generator means
    // changing this row as well.
    EXPECT_EQ(rows[5].value("slot").toString(), "fitShapeToImages");
    // The names stand in the order of the position values 0, 1 and 2, so an index in the combobox
    // is also the value for openedAt.
    EXPECT_EQ(spread.property("openedAtValues").toStringList(), (QStringList{"Beginning", "Middle", "End"}));

    GeneratorHardCoverSpread hardCover;
    const QList<QVariantMap> hardRows = hardCover.GetProperties();
    // The hard cover puts its jacket row before the button, which moves from index 5 to 6.
    ASSERT_EQ(hardRows.size(), 7);
    EXPECT_EQ(hardRows[0].value("text").toString(), "Hard Cover Book Spread");
    EXPECT_EQ(hardRows[5].value("label").toString(), "Show dust jacket");
    EXPECT_EQ(hardRows[5].value("property").toString(), "showDustJacket");
    EXPECT_EQ(hardRows[6].value("type").toString(), "button");
}

TEST_F(BookSpread, TheHardCoverJacketShowsEveryDustJacketMaterialAndNothingElse)
{
    ScriptedModel model;
    // Pairs of part name and material. Visibility goes by the material: FlapFront does not mention
    // a jacket in its name, yet it must appear and vanish with the jacket because its material is
    // Dust Jacket.
    const char* parts[][2] = {{"Cover", "Cover"},
                              {"Leaves", "Leaves"},
                              {"Spread", "Spread"},
                              {"Headband", "Headband"},
                              {"Jacket Front", "Dust Jacket"},
                              {"FlapFront", "Dust Jacket"},
                              {"Jacket Front Backside", "Dust Jacket Backside"}};
    float x = 0;
    for (const auto& p : parts) {
        model.AddBox(p[0], p[1], Box(x, 0, 0, x + 1, 1, 1));
        x += 1;
    }
    // All three positions get the same model, so the result does not depend on which template is
    // loaded.
    for (const char* suffix : {"l", "m", "r"})
        SetTemplate(QString(":/book/book-otf-dj-%1.fbx").arg(suffix), model);
    GeneratorHardCoverSpread hardCover;
    hardCover.SetHost(&generatorHost);
    Build(hardCover);
    EXPECT_EQ(builder.PartNames(), (QStringList{"Cover", "Leaves", "Spread", "Headband"}));
    hardCover.SetShowDustJacket(true);
    Build(hardCover);
    EXPECT_EQ(builder.PartNames(), (QStringList{"Cover", "Leaves", "Spread", "Headband", "Jacket Front",
                                                "FlapFront", "Jacket Front Backside"}));

    // A record without the key: the jacket hidden.
    MemoryLoader loader;
    loader.SetValue("opened-at", 1);
    // The jacket was shown just before, so the false read below proves that loading resets the
    // flag instead of keeping the old value.
    hardCover.Load(&loader);
    EXPECT_FALSE(hardCover.GetShowDustJacket());
    EXPECT_EQ(hardCover.GetOpenedAt(), 1);

    MemorySaver saver;
    hardCover.Save(&saver);
    // The hard cover writes its own key after those of the base class.
    EXPECT_EQ(saver.valueOrder.last(), "show-dust-jacket");
}

TEST_F(BookSpread, TheThreeSpreadsTheirIdentityAndMaterials)
{
    GeneratorHardCoverSpread hard;
    GeneratorPaperbackSpread paper;
    GeneratorMagazineSpread magazine;
    // What sets one spread apart: its id, the materials it adds to the six shared ones, and the
    // picture on its cover.
    struct Case
    {
        BaseBookSpread* spread;
        const char* id;
        QStringList materials;
        const char* cover;
    };
    const Case cases[] = {
        {&hard,
         "generator.Book.HardCoverSpread",
         {"Cover", "Front", "Back", "Spine", "Dust Jacket", "Dust Jacket Backside"},
         ":/book/hard-cover.png"},
        {&paper, "generator.Book.PaperbackSpread", {"Cover"}, ":/book/paperback.png"},
        {&magazine, "generator.Book.MagazineSpread", {"Cover"}, ":/book/magazine.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(c.spread->ClassName(), c.id);
        QStringList expected{"Spread", "Leaves", "Endsheet", "Headband", "Left", "Right"};
        expected += c.materials;
        // Map keys come back in ascending order, so the expected list is sorted before the two are
        // compared.
        QStringList have = c.spread->Materials().keys();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(have, expected);
        EXPECT_EQ(c.spread->Materials().value("Cover").toMap().value("diffuse-texture-name").toString(),
                  c.cover);
        EXPECT_EQ(c.spread->Materials().value("Left").toMap().value("diffuse-texture-name").toString(),
                  ":/book/spread-left.png");
        // The list of names is the same for all three spreads, so it also holds names such as Dust
        // Jacket for which the paperback and the magazine define no material.
        EXPECT_EQ(c.spread->MaterialNames(),
                  QString("Spread,Left,Right,Dust Jacket,Cover,Leaves,Endsheet,Dust Jacket Back,Headband")
                      .split(','));
        EXPECT_EQ(c.spread->MaterialOrder().first(), "Dust Jacket Back");
    }
    EXPECT_EQ(hard.Materials().value("Dust Jacket Backside").toMap().value("diffuse-tint").toString(),
              "#f0f0f0");
}

TEST_F(BookSpread, ACloneCopiesTheParametersButNoParts)
{
    Build(spread);
    spread.SetWidth(33.0f);
    spread.SetOpenedAt(BaseBookSpread::OPENED_AT_MIDDLE);
    spread.SetSolidSpreadImage(false);
    // The caller owns the clone, so the unique_ptr deletes it.
    std::unique_ptr<IGenerator> clone(spread.Clone());
    GeneratorPaperbackSpread* copy = qobject_cast<GeneratorPaperbackSpread*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 33.0f);
    EXPECT_EQ(copy->GetHeight(), spread.GetHeight());
    EXPECT_EQ(copy->GetOpenedAt(), 1);
    EXPECT_FALSE(copy->GetSolidSpreadImage());
    // Parts are left out of the copy. The clone starts unloaded and must be built before it has
    // any mesh.
    EXPECT_TRUE(copy->Parts().empty());
    EXPECT_FALSE(copy->IsModelLoaded());
    // Its first build loads its own template and keeps the copied size.
    Build(*copy);
    EXPECT_EQ(CreatedTemplates().last(), ":/book/book-otf-m-m.fbx");
    EXPECT_EQ(copy->GetWidth(), 33.0f);

    GeneratorHardCoverSpread hard;
    hard.SetShowDustJacket(true);
    std::unique_ptr<IGenerator> hardClone(hard.Clone());
    // Read through the property system because Clone returns the IGenerator interface, which saves
    // a cast to the hard cover class.
    EXPECT_TRUE(hardClone->property("showDustJacket").toBool());
}

} // namespace
