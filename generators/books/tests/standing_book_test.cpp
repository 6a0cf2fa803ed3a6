// What every closed standing book does: the sizes from its template, the fit to width, height and
// thickness (plain and smart), the choice of cover pieces, the cover's texture mapping, fitting to
// the pictures, saving and loading. Run on the magazine, which adds nothing of its own.
#include "book_fixture.h"

#include "generator_magazine.h"

#include <vortatest/memory_serialization.h>

namespace {

// A book 12.5 wide, 2 thick at the spine and 20 high; a loose card reaches further in y away from
// the spine, which must not count as thickness.
ScriptedModel StandingModel()
{
    ScriptedModel model;
    model.AddBox("Leaves", "Leaves", Box(0.2f, -0.9f, 0.2f, 12.4f, 0.9f, 19.8f));
    model.AddBox("Cover Full", "Cover", Box(0, -1, 0, 12.5f, 1, 20));
    model.AddBox("Endsheet", "Endsheet", Box(0.1f, -0.95f, 0, 12.5f, 0.95f, 20));
    model.AddBox("Front Partial", "Front", Box(0.5f, -1, 0, 12.5f, -0.98f, 20));
    model.AddBox("Back Partial", "Back", Box(0.5f, 0.98f, 0, 12.5f, 1, 20));
    model.AddBox("Card", "Spread", Box(8, -3, 5, 9, -2.5f, 6));
    return model;
}

class StandingBook : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        SetTemplate(":/book/magazine.fbx", StandingModel());
        book.SetHost(&generatorHost);
    }

    void UseModel(const ScriptedModel& model) { SetTemplate(":/book/magazine.fbx", model); }

    GeneratorMagazine book;
};

TEST_F(StandingBook, ANewBookTakesItsSizesFromTheModel)
{
    EXPECT_FALSE(book.GetSmartScaling());
    EXPECT_FALSE(book.GetSolidCoverImage());
    book.SetSolidCoverImage(true);
    const int pushes = generatorHost.pushCount;
    Build(book);
    EXPECT_EQ(book.GetWidth(), 12.5f);
    EXPECT_EQ(book.GetHeight(), 20.0f);
    EXPECT_EQ(book.GetThickness(), 2.0f);
    EXPECT_EQ(generatorHost.pushCount, pushes);
    // Centred in x and y on the spine, standing on z = 0.
    const TBBox<float> box = BoundsOf(builder.parts);
    EXPECT_NEAR(box.min.x, -6.25f, 1e-5);
    EXPECT_NEAR(box.max.x, 6.25f, 1e-5);
    EXPECT_NEAR(BoundsOf(Part("Cover Full")).max.y, 1.0f, 1e-5);
    EXPECT_NEAR(box.min.z, 0.0f, 1e-5);
    // A second build reuses the parts.
    Build(book);
    EXPECT_EQ(host.Models().Created().size(), 1u);
}

TEST_F(StandingBook, ALoadedBookKeepsItsStoredSizes)
{
    MemoryLoader loader;
    loader.SetValue("width", 10.0f);
    loader.SetValue("height", 15.0f);
    loader.SetValue("thickness", 1.0f);
    book.Load(&loader);
    Build(book);
    EXPECT_EQ(book.GetWidth(), 10.0f);
    EXPECT_EQ(book.GetHeight(), 15.0f);
    EXPECT_EQ(book.GetThickness(), 1.0f);
    const TBBox<float> cover = BoundsOf(Part("Cover Full"));
    EXPECT_NEAR(cover.max.x - cover.min.x, 10.0f, 1e-4);
    EXPECT_NEAR(cover.max.z - cover.min.z, 15.0f, 1e-4);
    EXPECT_NEAR(cover.max.y - cover.min.y, 1.0f, 1e-4);
}

TEST_F(StandingBook, APlainStretchSpansExactlyTheBooksSize)
{
    book.SetSolidCoverImage(true);
    book.SetSmartScaling(false);
    struct Case
    {
        float width, height, thickness;
    };
    for (const Case& c :
         {Case{12.5f, 20, 2}, Case{30, 20, 2}, Case{5, 40, 2}, Case{8, 9, 0.5f}, Case{100, 3, 7}}) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                     std::to_string(c.thickness));
        book.SetWidth(c.width);
        book.SetHeight(c.height);
        book.SetThickness(c.thickness);
        Build(book);
        const TBBox<float> box = BoundsOf(Part("Cover Full"));
        EXPECT_NEAR(box.min.x, -c.width / 2, 1e-4);
        EXPECT_NEAR(box.max.x, c.width / 2, 1e-4);
        EXPECT_NEAR(box.min.z, 0.0f, 1e-4);
        EXPECT_NEAR(box.max.z, c.height, 1e-4);
        // y is only scaled, by thickness over the model's spine thickness.
        EXPECT_NEAR(box.max.y - box.min.y, c.thickness, 1e-4);
        EXPECT_NEAR(BoundsOf(Part("Card")).min.y, -3.0f * c.thickness / 2, 1e-4);
    }
}

TEST_F(StandingBook, SmartScalingKeepsTheEndBandsRigid)
{
    ScriptedModel model = StandingModel();
    // Both in the first 5 % of x (0 .. 0.625) and of z (0 .. 1), and a third in the top band.
    model.parts.push_back(
        Triangles("Rigid", "Endsheet", {{0.1f, 0, 0.2f}, {0.5f, 0, 0.8f}, {0.3f, 0, 19.5f}}));
    UseModel(model);
    book.SetSmartScaling(true);
    book.SetSolidCoverImage(true);
    Build(book);
    struct Case
    {
        float width, height, thickness;
    };
    for (const Case& c : {Case{30, 20, 2}, Case{6, 50, 2}, Case{30, 20, 4}, Case{20, 10, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                     std::to_string(c.thickness));
        book.SetWidth(c.width);
        book.SetHeight(c.height);
        book.SetThickness(c.thickness);
        Build(book);
        const float s = c.thickness / 2.0f;
        const std::vector<Vertex>& v = Part("Rigid").vertices;
        EXPECT_NEAR(v[1].pos.x - v[0].pos.x, 0.4f * s, 1e-4);
        EXPECT_NEAR(v[1].pos.z - v[0].pos.z, 0.6f * s, 1e-4);
        // The bottom band stays where the scale puts it; the top band rises to the height.
        EXPECT_NEAR(v[0].pos.z, 0.2f * s, 1e-4);
        EXPECT_NEAR(c.height - v[2].pos.z, 0.5f * s, 1e-4);
        // The whole book still spans the requested size.
        const TBBox<float> box = BoundsOf(Part("Cover Full"));
        EXPECT_NEAR(box.max.x - box.min.x, c.width, 1e-4);
        EXPECT_NEAR(box.max.z - box.min.z, c.height, 1e-4);
        EXPECT_NEAR(box.max.y - box.min.y, c.thickness, 1e-4);
    }
}

TEST_F(StandingBook, TheWrappedPictureChoosesBetweenFullAndPartialPieces)
{
    for (bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped);
        book.SetSolidCoverImage(wrapped);
        Build(book);
        const QStringList names = builder.PartNames();
        for (const QString& name : names) {
            if (wrapped)
                EXPECT_FALSE(name.endsWith("Partial")) << name.toStdString();
            else
                EXPECT_FALSE(name.endsWith("Full")) << name.toStdString();
        }
        // Parts with neither ending are always there.
        EXPECT_TRUE(names.contains("Leaves"));
        EXPECT_TRUE(names.contains("Endsheet"));
        EXPECT_EQ(names.contains("Cover Full"), wrapped);
        EXPECT_EQ(names.contains("Front Partial"), !wrapped);
    }
}

TEST_F(StandingBook, FlatPiecesAreProjectedAcrossTheCover)
{
    Build(book);
    // Front: u from the spine (low x) to the fore-edge; back: the other way; v 0 at the top.
    for (const char* name : {"Front Partial", "Back Partial"}) {
        SCOPED_TRACE(name);
        const bool mirrored = QString(name).startsWith("Back");
        const RecordingMeshBuilder::Part& part = Part(name);
        const TBBox<float> box = BoundsOf(part);
        for (const Vertex& v : part.vertices) {
            const float across = (v.pos.x - box.min.x) / (box.max.x - box.min.x);
            EXPECT_NEAR(v.u, mirrored ? 1 - across : across, 1e-5);
            EXPECT_NEAR(v.v, (box.max.z - v.pos.z) / (box.max.z - box.min.z), 1e-5);
        }
    }
}

TEST_F(StandingBook, TheArcLengthTableMakesEqualStepsOfUEqualLengths)
{
    ScriptedModel model;
    model.AddBox("Leaves", "Leaves", Box(0, -1, 0, 0.1f, 1, 20));
    // At mid height three positions: u 0, 0.5 and 1 at (0, 0), (3, 0) and (3, 5); the others at
    // the top and bottom with u 0.25, and one more of u 0.5 higher in the band, which the lower
    // one of the same u wins over.
    model.parts.push_back(Triangles("Cover Full", "Cover",
                                    {{0, 0, 10},
                                     {3, 0, 10},
                                     {3, 5, 10},
                                     {1, 0, 0},
                                     {1, 0, 20},
                                     {2, 0, 20},
                                     {3, 4, 10.5f},
                                     {2, 0, 0},
                                     {2, 0, 20}},
                                    {0, -1, 0}, {0.0f, 0.5f, 1.0f, 0.25f, 0.25f, 0.25f, 0.5f, 0.25f, 0.25f}));
    UseModel(model);
    book.SetSolidCoverImage(true);
    Build(book);
    ASSERT_EQ(book.GetWidth(), 3.0f);
    const std::vector<Vertex>& v = Part("Cover Full").vertices;
    // Lengths 3 and 5 of 8: the table (0, 0), (0.5, 0.375), (1, 1).
    EXPECT_NEAR(v[0].u, 0.0f, 1e-6);
    EXPECT_NEAR(v[1].u, 0.375f, 1e-6);
    EXPECT_NEAR(v[2].u, 1.0f, 1e-6);
    EXPECT_NEAR(v[3].u, 0.1875f, 1e-6);
    // v from the height, 0 at the top.
    EXPECT_NEAR(v[0].v, 0.5f, 1e-6);
    EXPECT_NEAR(v[3].v, 1.0f, 1e-6);
    EXPECT_NEAR(v[4].v, 0.0f, 1e-6);
}

TEST_F(StandingBook, FittingToThePictures)
{
    struct Case
    {
        const char* label;
        bool wrapped;
        QMap<QString, QSizeF> sizes;
        bool fits;
        float width, height, thickness;
    };
    // The book is 12 x 30 and 2 thick.
    const Case cases[] = {
        {"front without spine keeps the thickness in proportion",
         false,
         {{"Front", {10, 15}}},
         true,
         10,
         15,
         1},
        {"front and spine", false, {{"Front", {10, 15}}, {"Spine", {4, 15}}}, true, 10, 15, 4},
        {"wrapped picture", true, {{"Cover", {25, 15}}}, true, 11.5f, 15, 2},
        {"no front", false, {{"Cover", {25, 15}}, {"Spine", {4, 15}}}, false, 12, 30, 2},
        {"wrapped without a cover picture", true, {{"Front", {10, 15}}}, false, 12, 30, 2},
        {"the size it has", false, {{"Front", {12, 30}}}, false, 12, 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GeneratorMagazine b;
        RecordingGeneratorHost h;
        b.SetHost(&h);
        b.SetWidth(12);
        b.SetHeight(30);
        b.SetThickness(2);
        b.SetSolidCoverImage(c.wrapped);
        h.sizes = c.sizes;
        const int pushes = h.pushCount;
        QSignalSpy changed(&b, &IGenerator::changed);
        b.fitShapeToImages();
        EXPECT_EQ(h.pushCount - pushes, c.fits ? 1 : 0);
        EXPECT_EQ(changed.count(), c.fits ? 1 : 0);
        EXPECT_FLOAT_EQ(b.GetWidth(), c.width);
        EXPECT_FLOAT_EQ(b.GetHeight(), c.height);
        EXPECT_FLOAT_EQ(b.GetThickness(), c.thickness);
        if (c.fits) {
            h.stack.undo();
            EXPECT_EQ(b.GetWidth(), 12.0f);
            EXPECT_EQ(b.GetThickness(), 2.0f);
        }
    }
}

TEST_F(StandingBook, TheFitExamplesOfAThinnerBook)
{
    // Thickness 2 and height 30 with a 10 x 15 front: thickness 1. Wrapped 25 x 15 with thickness
    // 3: width 11.
    book.SetWidth(20);
    book.SetHeight(30);
    book.SetThickness(2);
    generatorHost.SetImageSize("Front", QSizeF(10, 15));
    EXPECT_TRUE(book.FitToImages());
    EXPECT_EQ(book.GetThickness(), 1.0f);
    book.SetThickness(3);
    book.SetSolidCoverImage(true);
    generatorHost.SetImageSize("Cover", QSizeF(25, 15));
    EXPECT_TRUE(book.FitToImages());
    EXPECT_EQ(book.GetWidth(), 11.0f);
    EXPECT_EQ(book.GetHeight(), 15.0f);
    EXPECT_EQ(book.GetThickness(), 3.0f);
}

TEST_F(StandingBook, FittingBeforeTheFirstBuildMeasuresTheModelFirst)
{
    // A new book has no height to keep its thickness in proportion to; it takes the model's.
    generatorHost.SetImageSize("Front", QSizeF(10, 15));
    EXPECT_TRUE(book.FitToImages());
    EXPECT_EQ(book.GetWidth(), 10.0f);
    EXPECT_EQ(book.GetHeight(), 15.0f);
    EXPECT_FLOAT_EQ(book.GetThickness(), 2.0f * 15 / 20);
    Build(book);
    EXPECT_TRUE(AllFinite(builder.parts));
    const TBBox<float> box = BoundsOf(builder.parts);
    // Model x 0 .. 12.5 stretched to -5 .. 5: the endsheet's 0.1 comes to -4.92.
    EXPECT_NEAR(box.max.x, 5.0f, 1e-4);
    EXPECT_NEAR(box.min.x, -4.92f, 1e-4);
    EXPECT_NEAR(box.max.z - box.min.z, 15.0f, 1e-4);
    // The model was read once, by the fit.
    EXPECT_EQ(host.Models().Created().size(), 1u);
}

TEST_F(StandingBook, AWrappedPictureNarrowerThanTheSpineGivesNoNegativeWidth)
{
    book.SetWidth(12);
    book.SetHeight(20);
    book.SetThickness(3);
    book.SetSolidCoverImage(true);
    generatorHost.SetImageSize("Cover", QSizeF(1, 20));
    EXPECT_TRUE(book.FitToImages());
    EXPECT_EQ(book.GetWidth(), 0.0001f);
    Build(book);
    EXPECT_TRUE(AllFinite(builder.parts));
    const TBBox<float> box = BoundsOf(builder.parts);
    EXPECT_GE(box.max.x, box.min.x);
}

TEST_F(StandingBook, DamagedRecordsStillGiveFiniteGeometry)
{
    struct Case
    {
        const char* label;
        QMap<QString, QString> values;
        float width, height, thickness;
    };
    const Case cases[] = {
        // No usable thickness: the model's, in proportion to the height.
        {"thickness 0", {{"width", "12"}, {"height", "20"}, {"thickness", "0"}}, 12, 20, 2},
        {"thickness not a number", {{"width", "12"}, {"height", "30"}, {"thickness", "thick"}}, 12, 30, 3},
        {"negative thickness", {{"width", "12"}, {"height", "20"}, {"thickness", "-1"}}, 12, 20, 0.0001f},
        {"negative height", {{"width", "12"}, {"height", "-4"}, {"thickness", "2"}}, 12, 0.0001f, 2},
        // A width without the other two: they come from the model in proportion.
        {"width only", {{"width", "25"}}, 25, 40, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GeneratorMagazine b;
        MemoryLoader loader;
        loader.values = c.values;
        b.Load(&loader);
        Build(b);
        EXPECT_FLOAT_EQ(b.GetWidth(), c.width);
        EXPECT_FLOAT_EQ(b.GetHeight(), c.height);
        EXPECT_FLOAT_EQ(b.GetThickness(), c.thickness);
        EXPECT_TRUE(AllFinite(builder.parts));
    }
}

TEST_F(StandingBook, DegenerateCoverPartsGiveNoNaN)
{
    ScriptedModel model;
    model.AddBox("Leaves", "Leaves", Box(0, -1, 0, 10, 1, 20));
    // A flat cover part (no height) and one whose mid-height vertices all coincide.
    model.parts.push_back(Triangles("Cover Full", "Cover", {{0, -1, 5}, {4, -1, 5}, {8, -1, 5}}, {0, -1, 0},
                                    {0.0f, 0.5f, 1.0f}));
    model.parts.push_back(Triangles("Spine Partial", "Spine",
                                    {{0, 0, 10}, {0, 0, 10}, {0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 20}},
                                    {-1, 0, 0}, {0.0f, 1.0f, 0.5f, 0.25f, 0.5f, 0.25f}));
    UseModel(model);
    for (bool wrapped : {true, false}) {
        SCOPED_TRACE(wrapped);
        book.SetSolidCoverImage(wrapped);
        Build(book);
        EXPECT_TRUE(AllFinite(builder.parts));
    }
    // The spine's table has no length: its u is left as the model has it.
    const std::vector<Vertex>& spine = Part("Spine Partial").vertices;
    EXPECT_EQ(spine[2].u, 0.5f);
    EXPECT_EQ(spine[3].u, 0.25f);
}

TEST_F(StandingBook, AModelWithoutASpineSideStillBuildsFiniteGeometry)
{
    // Every vertex at one x: no spine side to measure a thickness on.
    ScriptedModel model;
    model.parts.push_back(Triangles("Cover Full", "Cover", {{3, -1, 0}, {3, 1, 10}, {3, 0, 20}}, {-1, 0, 0},
                                    {0.0f, 0.5f, 1.0f}));
    UseModel(model);
    book.SetSolidCoverImage(true);
    Build(book);
    EXPECT_TRUE(AllFinite(builder.parts));
    book.SetWidth(8);
    book.SetThickness(2);
    book.SetSmartScaling(true);
    Build(book);
    EXPECT_TRUE(AllFinite(builder.parts));
}

TEST_F(StandingBook, AModelWithoutPartsGivesAnEmptyBuild)
{
    UseModel(ScriptedModel());
    Build(book);
    EXPECT_EQ(builder.calls, (QStringList{"Begin", "End"}));
}

TEST_F(StandingBook, ThicknessSetterClampsAndFlagSettersAlwaysPush)
{
    book.SetThickness(0);
    EXPECT_EQ(book.GetThickness(), 0.0001f);
    book.SetThickness(-3);
    EXPECT_EQ(book.GetThickness(), 0.0001f);
    EXPECT_EQ(generatorHost.pushCount, 1);
    book.SetThickness(2.5f);
    EXPECT_EQ(generatorHost.pushCount, 2);
    book.SetThickness(2.5f);
    EXPECT_EQ(generatorHost.pushCount, 2);

    QSignalSpy changed(&book, &IGenerator::changed);
    book.SetSolidCoverImage(false);
    book.SetSmartScaling(false);
    EXPECT_EQ(generatorHost.pushCount, 4);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(book.setProperty("smartScaling", true));
    EXPECT_EQ(changed.count(), 1);
    generatorHost.stack.undo();
    EXPECT_FALSE(book.GetSmartScaling());
}

TEST_F(StandingBook, SavingAndLoadingTheStandingKeys)
{
    book.SetWidth(12);
    book.SetHeight(20);
    book.SetThickness(1.5f);
    book.SetSmartScaling(true);
    MemorySaver saver;
    book.Save(&saver);
    EXPECT_EQ(saver.valueOrder,
              (QStringList{"width", "height", "thickness", "solid-cover-image", "smart-scale"}));
    EXPECT_EQ(saver.values["thickness"].userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values["smart-scale"].userType(), int(QMetaType::Bool));

    GeneratorMagazine loaded;
    MemoryLoader loader = saver.ToLoader();
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetThickness(), 1.5f);
    EXPECT_FALSE(loaded.GetSolidCoverImage());
    EXPECT_TRUE(loaded.GetSmartScaling());

    // A record without the two flags switches both on.
    GeneratorMagazine old;
    MemoryLoader withoutFlags;
    withoutFlags.SetValue("width", 12.0f);
    old.Load(&withoutFlags);
    EXPECT_TRUE(old.GetSolidCoverImage());
    EXPECT_TRUE(old.GetSmartScaling());
}

TEST_F(StandingBook, ThePropertiesListRows)
{
    const QList<QVariantMap> rows = book.GetProperties();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0].value("text").toString(), "Magazine");
    const char* sliders[] = {"width", "height", "thickness"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i + 1].value("type").toString(), "slider");
        EXPECT_EQ(rows[i + 1].value("property").toString(), sliders[i]);
        EXPECT_EQ(rows[i + 1].value("min").toFloat(), 0.1f);
        EXPECT_EQ(rows[i + 1].value("max").toFloat(), 2000.0f);
        EXPECT_EQ(rows[i + 1].value("style").toInt(), 2114);
    }
    EXPECT_EQ(rows[3].value("label").toString(), "Thickness");
    EXPECT_EQ(rows[4].value("label").toString(), "Wrap cover image around");
    EXPECT_EQ(rows[4].value("property").toString(), "solidCoverImage");
    EXPECT_EQ(rows[5].value("label").toString(), "Smart scaling");
    EXPECT_EQ(rows[6].value("label").toString(), "Fit to images");
}

TEST_F(StandingBook, MaterialListsAndAClone)
{
    const QStringList names = book.MaterialNames();
    EXPECT_EQ(names.size(), 16);
    EXPECT_EQ(names.first(), "Dust Jacket");
    EXPECT_EQ(names.last(), "Headband");
    const QStringList order = book.MaterialOrder();
    EXPECT_EQ(order.size(), 17);
    EXPECT_EQ(order.first(), "Dust Jacket Backside");
    EXPECT_EQ(order[4], "Step");

    Build(book);
    book.SetThickness(3);
    book.SetSolidCoverImage(true);
    book.SetSmartScaling(true);
    std::unique_ptr<IGenerator> clone(book.Clone());
    GeneratorMagazine* copy = qobject_cast<GeneratorMagazine*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 12.5f);
    EXPECT_EQ(copy->GetThickness(), 3.0f);
    EXPECT_TRUE(copy->GetSolidCoverImage());
    EXPECT_TRUE(copy->GetSmartScaling());
    EXPECT_TRUE(copy->Parts().empty());
    EXPECT_EQ(copy->Host(), nullptr);
}

} // namespace
