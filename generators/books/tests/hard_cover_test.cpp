// The hard cover: its spine variants, the dust jacket and its flaps, fitting to the jacket's
// pictures, saving and loading, and the properties list.
#include "book_fixture.h"

#include "generator_hard_cover.h"

#include <vortatest/memory_serialization.h>

#include <functional>
#include <set>

namespace {

// The parts of the hard cover's template with their materials, and when each is shown
// (wrap, flat spine, jacket).
struct HardCoverPart
{
    // HardCoverModel reads the name too: a part with "Flap" in it gets the narrow box at the
    // fore-edge, any other a box over the whole width.
    const char* name;
    const char* material;
    // Whether a build with these settings emits the part. Wrap is the single picture around the
    // whole cover, flat chooses between the two spine shapes, and an unnamed parameter means the
    // part does not depend on that setting.
    std::function<bool(bool wrap, bool flat, bool jacket)> shown;
};

// Serves both sides of the tests: HardCoverModel makes one box per row, and the combination test
// works out the expected names from the same rows. A part added here therefore enters the model
// and the expectation together. The table is built on the first call and lives until the program
// ends, so the returned reference stays valid.
const std::vector<HardCoverPart>& HardCoverParts()
{
    static const std::vector<HardCoverPart> parts = {
        {"Cover Full", "Cover", [](bool w, bool, bool) { return w; }},
        {"Cover Spine Curve Full", "Cover", [](bool w, bool f, bool) { return w && !f; }},
        {"Cover Spine Flat Full", "Cover", [](bool w, bool f, bool) { return w && f; }},
        {"Front Partial", "Front", [](bool w, bool, bool) { return !w; }},
        {"Back Partial", "Back", [](bool w, bool, bool) { return !w; }},
        {"Spine Curve Partial", "Spine", [](bool w, bool f, bool) { return !w && !f; }},
        {"Spine Flat Partial", "Spine", [](bool w, bool f, bool) { return !w && f; }},
        {"Leaves", "Leaves", [](bool, bool, bool) { return true; }},
        {"Endsheet", "Endsheet", [](bool, bool, bool) { return true; }},
        {"Cover Spine Curve Back", "Endsheet", [](bool, bool f, bool) { return !f; }},
        {"Cover Spine Flat Back", "Endsheet", [](bool, bool f, bool) { return f; }},
        {"Headband Curve", "Headband", [](bool, bool f, bool) { return !f; }},
        {"Headband Flat", "Headband", [](bool, bool f, bool) { return f; }},
        {"Dust Jacket Full", "Dust Jacket", [](bool w, bool, bool j) { return w && j; }},
        {"Dust Jacket Backside", "Dust Jacket Backside", [](bool, bool, bool j) { return j; }},
        {"Jacket Front Partial", "Dust Jacket Front", [](bool w, bool, bool j) { return !w && j; }},
        {"Jacket Back Partial", "Dust Jacket Back", [](bool w, bool, bool j) { return !w && j; }},
        {"Jacket Spine Partial", "Dust Jacket Spine", [](bool w, bool, bool j) { return !w && j; }},
        {"Jacket Front Flap Partial", "Dust Jacket Front Flap", [](bool w, bool, bool j) { return !w && j; }},
        {"Jacket Back Flap Partial", "Dust Jacket Back Flap", [](bool w, bool, bool j) { return !w && j; }},
        {"Flaps Full", "Dust Jacket", [](bool w, bool, bool j) { return w && j; }},
        {"Flaps Back", "Dust Jacket Backside", [](bool, bool, bool j) { return j; }},
    };
    return parts;
}

// A book 16 wide (x 0 .. 16), 3 thick and 24 high; the flaps are 6 wide at the fore-edge.
ScriptedModel HardCoverModel()
{
    ScriptedModel model;
    float z = 1;
    // Each row moves z up by 0.5, flaps included, although their own boxes do not use z. The 22
    // rows take z from 1 to 12, which stays inside the book's height of 24.
    for (const HardCoverPart& p : HardCoverParts()) {
        const QString name = p.name;
        if (name.contains("Flap"))
            model.AddBox(p.name, p.material, Box(10, -1.4f, 1, 16, -1.3f, 23));
        else
            model.AddBox(p.name, p.material, Box(0, -1.5f, z, 16, 1.5f, z + 0.5f));
        z += 0.5f;
    }
    // "Bottom" and "Top" carry the model's height, reaching z 0 and 24 where the boxes of the
    // table do not. They have no row in the table, so a test that compares part names must add
    // them itself.
    model.AddBox("Bottom", "Leaves", Box(0, -1.5f, 0, 16, 1.5f, 0.5f));
    model.AddBox("Top", "Leaves", Box(0, -1.5f, 23.5f, 16, 1.5f, 24));
    return model;
}

class HardCover : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        SetTemplate(":/book/hard_cover-big_block-dust_jacket.fbx", HardCoverModel());
        // With the host attached, the setters of `book` push undo commands that the tests count
        // and undo. Generators that a test creates itself have no host until it sets one.
        book.SetHost(&generatorHost);
    }

    GeneratorHardCover book;
};

TEST_F(HardCover, ANewHardCoverStartsWithSmartScalingAndNoJacket)
{
    EXPECT_FALSE(book.GetShowDustJacket());
    EXPECT_FALSE(book.GetFlatSpine());
    EXPECT_EQ(book.GetFlapsWidth(), 7.0f);
    EXPECT_TRUE(book.GetSmartScaling());
    // The flaps' width can be edited only while the jacket is shown, so this property must follow
    // SetShowDustJacket.
    EXPECT_FALSE(book.property("flapsWidthEnabled").toBool());
    book.SetShowDustJacket(true);
    EXPECT_TRUE(book.property("flapsWidthEnabled").toBool());
    EXPECT_STREQ(book.ClassName(), "generator.Book.HardCover");
}

TEST_F(HardCover, EveryCombinationShowsThePartsOfTheTable)
{
    for (int combination = 0; combination < 8; ++combination) {
        // Bit 0 is the wrap, bit 1 the flat spine, bit 2 the jacket. Combination 5 is a wrapped
        // cover with a curved spine and a jacket: ten rows of the table apply, and with "Bottom"
        // and "Top" twelve names are expected.
        const bool wrap = combination & 1, flat = combination & 2, jacket = combination & 4;
        SCOPED_TRACE(std::string("wrap ") + (wrap ? "on" : "off") + ", flat " + (flat ? "on" : "off") +
                     ", jacket " + (jacket ? "on" : "off"));
        GeneratorHardCover b;
        b.SetSolidCoverImage(wrap);
        b.SetFlatSpine(flat);
        b.SetShowDustJacket(jacket);
        Build(b);
        // The names are compared as sets, so the order in which the parts are emitted does not
        // matter here.
        std::set<QString> expected{"Bottom", "Top"}, emitted;
        for (const HardCoverPart& p : HardCoverParts())
            if (p.shown(wrap, flat, jacket))
                expected.insert(p.name);
        for (const QString& name : builder.PartNames())
            emitted.insert(name);
        EXPECT_EQ(emitted, expected);
    }
}

TEST_F(HardCover, TheSpineRuleHidesJacketPartsToo)
{
    ScriptedModel model = HardCoverModel();
    // Neither name is in the table. Both parts have the jacket's material, which shows that the
    // words "Curve" and "Flat" in a name decide about jacket parts as they do about the cover and
    // the headband.
    model.AddBox("Jacket Curve Fold", "Dust Jacket", Box(0, -2, 2, 1, 2, 3));
    model.AddBox("Jacket Flat Fold", "Dust Jacket", Box(0, -2, 2, 1, 2, 3));
    SetTemplate(":/book/hard_cover-big_block-dust_jacket.fbx", model);
    book.SetShowDustJacket(true);
    book.SetFlatSpine(true);
    Build(book);
    for (const QString& name : builder.PartNames())
        EXPECT_FALSE(name.contains("Curve")) << name.toStdString();
    EXPECT_TRUE(builder.PartNames().contains("Jacket Flat Fold"));
    // The same book is built again with the other spine, so the parts hidden by the first build
    // must come back.
    book.SetFlatSpine(false);
    Build(book);
    for (const QString& name : builder.PartNames())
        EXPECT_FALSE(name.contains("Flat")) << name.toStdString();
    EXPECT_TRUE(builder.PartNames().contains("Jacket Curve Fold"));
}

TEST_F(HardCover, AFlapReachesItsWidthIntoTheBookFromItsFold)
{
    // A flap 6 wide (x 4 .. 10) on a book 10 wide, its faces at y 0 and 1.
    struct Case
    {
        // The requested width of the flap.
        float flaps;
        // The x where the flap's inner edge must end up.
        float from;
        // The factor on a vertex's distance to the nearer of the two faces in y.
        float fy;
    };
    // Width 3 is half of the flap's 6, so the inner edge moves to x 7 and the y distances are
    // halved. Width 6 changes nothing. Width 20 is more than the book has: the flap stops at x
    // 0.5, short of the spine side, and fy stays 1 instead of growing. Width 0 puts all vertices
    // on the fold at x 10.
    for (const Case& c : {Case{3, 7, 0.5f}, Case{6, 4, 1}, Case{20, 0.5f, 1}, Case{0, 10, 0}}) {
        SCOPED_TRACE(c.flaps);
        std::vector<Vertex> flap(4);
        // The first two vertices span the flap's whole extent, x 4 to 10 and y 0 to 1. The other
        // two lie between the faces, one nearer to y 0 and one nearer to y 1, so that both
        // directions of the pull are covered.
        flap[0].pos = {4, 0, 0};
        flap[1].pos = {10, 1, 0};
        flap[2].pos = {7, 0.2f, 5};
        flap[3].pos = {4, 0.9f, 5};
        GeneratorHardCover::DeformFlap(flap, c.flaps, 10);
        EXPECT_NEAR(flap[0].pos.x, c.from, 1e-5);
        EXPECT_NEAR(flap[1].pos.x, 10, 1e-5); // the fold stays
        // This vertex starts 3 from the fold, and that distance scales with the flap: for width 3
        // it becomes 3 * 3 / 6 = 1.5, so x is 8.5.
        EXPECT_NEAR(flap[2].pos.x, 10 - 3 * (10 - c.from) / 6, 1e-5);
        // y pulled towards the nearer face by fy; z untouched.
        EXPECT_NEAR(flap[2].pos.y, 0.2f * c.fy, 1e-5);
        // The vertex is 0.1 below the face at y 1. With fy 0.5 the gap becomes 0.05 and y 0.95.
        EXPECT_NEAR(flap[3].pos.y, 1 - 0.1f * c.fy, 1e-5);
        EXPECT_EQ(flap[3].pos.z, 5.0f);
    }
}

TEST_F(HardCover, TheBuildNarrowsTheFlapsBeforeTheirPicturesAreLaid)
{
    book.SetShowDustJacket(true);
    book.SetFlapsWidth(3);
    Build(book);
    // Model 16 wide at its own size: the flaps 6 wide become 3, at the fore-edge.
    for (const char* name : {"Jacket Front Flap Partial", "Jacket Back Flap Partial", "Flaps Back"}) {
        SCOPED_TRACE(name);
        const TBBox<float> box = BoundsOf(Part(name));
        // The built book is centred on x, so the model's 0 to 16 becomes -8 to 8. The fold lies at
        // 8 and the inner edge at 5.
        EXPECT_NEAR(box.max.x, 8.0f, 1e-4);
        EXPECT_NEAR(box.max.x - box.min.x, 3.0f, 1e-4);
    }
    // The front flap's picture is mirrored (0 at the fold), the back flap's is not.
    for (const Vertex& v : Part("Jacket Front Flap Partial").vertices)
        EXPECT_NEAR(v.u, (8.0f - v.pos.x) / 3.0f, 1e-4);
    // Both pictures must span exactly the narrowed flap: here u runs from 0 at x 5 to 1 at the
    // fold, on the front flap the other way round.
    for (const Vertex& v : Part("Jacket Back Flap Partial").vertices)
        EXPECT_NEAR(v.u, (v.pos.x - 5.0f) / 3.0f, 1e-4);
}

TEST_F(HardCover, FlapsWidthSetterClamps)
{
    // Zero is raised to the smallest width, which still differs from the initial 7 and so pushes
    // one command. Setting that smallest width again changes nothing and pushes none.
    book.SetFlapsWidth(0);
    EXPECT_EQ(book.GetFlapsWidth(), 0.0001f);
    EXPECT_EQ(generatorHost.pushCount, 1);
    book.SetFlapsWidth(0.0001f);
    EXPECT_EQ(generatorHost.pushCount, 1);
    generatorHost.stack.undo();
    EXPECT_EQ(book.GetFlapsWidth(), 7.0f);
}

TEST_F(HardCover, FittingReadsTheJacketsPicturesFirst)
{
    struct Case
    {
        const char* label;
        bool jacket, wrap;
        // The flaps' width, which counts only when one picture wraps the whole jacket.
        float flaps;
        QMap<QString, QSizeF> sizes;
        // The sizes the book must have after the fit.
        float width, height, thickness;
    };
    // The book is 12 x 20 and 4 thick.
    const Case cases[] = {
        {"wrapped jacket", true, true, 7, {{"Dust Jacket", {50, 30}}}, 15, 30, 6},
        {"wrapped jacket, wide flaps", true, true, 15, {{"Dust Jacket", {50, 30}}}, 11, 30, 6},
        {"jacket front and spine",
         true,
         false,
         7,
         {{"Dust Jacket Front", {12, 18}}, {"Dust Jacket Spine", {3, 18}}},
         12,
         18,
         3},
        {"jacket front alone", true, false, 7, {{"Dust Jacket Front", {10, 30}}}, 10, 30, 6},
        {"no jacket front: the cover's front", true, false, 7, {{"Front", {10, 15}}}, 10, 15, 3},
        {"jacket hidden", false, false, 7, {{"Dust Jacket Front", {10, 30}}, {"Front", {8, 10}}}, 8, 10, 2},
        {"jacket hidden, wrapped cover",
         false,
         true,
         7,
         {{"Dust Jacket", {50, 30}}, {"Cover", {24, 10}}},
         10,
         10,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GeneratorHardCover b;
        RecordingGeneratorHost h;
        b.SetHost(&h);
        // The fit scales from these sizes, so they must be set before FitToImages is called.
        b.SetWidth(12);
        b.SetHeight(20);
        b.SetThickness(4);
        b.SetShowDustJacket(c.jacket);
        b.SetSolidCoverImage(c.wrap);
        b.SetFlapsWidth(c.flaps);
        h.sizes = c.sizes;
        EXPECT_TRUE(b.FitToImages());
        EXPECT_FLOAT_EQ(b.GetWidth(), c.width);
        EXPECT_FLOAT_EQ(b.GetHeight(), c.height);
        EXPECT_FLOAT_EQ(b.GetThickness(), c.thickness);
    }
}

TEST_F(HardCover, AJacketFitBeforeTheFirstBuildKeepsTheModelsProportions)
{
    book.SetShowDustJacket(true);
    book.SetSolidCoverImage(true);
    generatorHost.SetImageSize("Dust Jacket", QSizeF(50, 30));
    // No size has been set and nothing has been built, so the proportion of thickness to height
    // can come only from the template.
    EXPECT_TRUE(book.FitToImages());
    // The model is 16 x 24 and 3 thick: thickness 3 * 30 / 24, then r = 50 - 3.75.
    EXPECT_FLOAT_EQ(book.GetThickness(), 3.75f);
    // Half of 46.25 is 23.125, and the initial flap width of 7 leaves 16.125.
    EXPECT_FLOAT_EQ(book.GetWidth(), 46.25f / 2 - 7);
    EXPECT_FLOAT_EQ(book.GetHeight(), 30.0f);
    Build(book);
    EXPECT_TRUE(AllFinite(builder.parts));
}

TEST_F(HardCover, SavingAndLoadingItsThreeKeys)
{
    book.SetShowDustJacket(true);
    book.SetFlatSpine(true);
    book.SetFlapsWidth(5.5f);
    MemorySaver saver;
    book.Save(&saver);
    // The first five keys are those all standing books share; the hard cover's own must follow
    // them in this order.
    EXPECT_EQ(saver.valueOrder.mid(5), (QStringList{"show-dust-jacket", "flat-spine", "flaps-width"}));
    // The comparison below would also pass for a double, so the stored type is checked separately.
    EXPECT_EQ(saver.values["flaps-width"].userType(), int(QMetaType::Float));

    GeneratorHardCover loaded;
    MemoryLoader loader = saver.ToLoader();
    loaded.Load(&loader);
    EXPECT_TRUE(loaded.GetShowDustJacket());
    EXPECT_TRUE(loaded.GetFlatSpine());
    EXPECT_EQ(loaded.GetFlapsWidth(), 5.5f);

    // Without the keys: the values a new hard cover has.
    GeneratorHardCover fresh;
    MemoryLoader empty;
    // Only the width is present, so the three keys of the hard cover are absent and Load must fall
    // back to its defaults.
    empty.SetValue("width", 12.0f);
    fresh.Load(&empty);
    EXPECT_FALSE(fresh.GetShowDustJacket());
    EXPECT_FALSE(fresh.GetFlatSpine());
    EXPECT_EQ(fresh.GetFlapsWidth(), 7.0f);
}

TEST_F(HardCover, ThePropertiesListAndAClone)
{
    const QList<QVariantMap> rows = book.GetProperties();
    // Rows 6 to 8 are the hard cover's own and stand before the fit button. The paperback puts its
    // rows after that button.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0].value("text").toString(), "Hard Cover Book");
    EXPECT_EQ(rows[6].value("label").toString(), "Flat spine");
    EXPECT_EQ(rows[6].value("property").toString(), "flatSpine");
    EXPECT_EQ(rows[7].value("label").toString(), "Show dust jacket");
    EXPECT_EQ(rows[8].value("label").toString(), "Flaps width");
    EXPECT_EQ(rows[8].value("property").toString(), "flapsWidth");
    // The list allows 0 although the setter raises it to 0.0001.
    EXPECT_EQ(rows[8].value("min").toFloat(), 0.0f);
    EXPECT_EQ(rows[8].value("max").toFloat(), 2000.0f);
    EXPECT_EQ(rows[9].value("slot").toString(), "fitShapeToImages");

    book.SetShowDustJacket(true);
    book.SetFlatSpine(true);
    book.SetFlapsWidth(4);
    book.SetThickness(2.5f);
    // The caller owns the clone. It is known only as an IGenerator, so its values are read through
    // Qt properties.
    std::unique_ptr<IGenerator> clone(book.Clone());
    EXPECT_TRUE(clone->property("showDustJacket").toBool());
    EXPECT_TRUE(clone->property("flatSpine").toBool());
    EXPECT_EQ(clone->property("flapsWidth").toFloat(), 4.0f);
    EXPECT_EQ(clone->property("thickness").toFloat(), 2.5f);
    EXPECT_TRUE(clone->property("smartScaling").toBool());
}

TEST_F(HardCover, ItsElevenMaterials)
{
    const struct
    {
        const char* material;
        // An empty name means that the material must have an entry, but one without a picture.
        const char* picture;
    } cases[] = {
        {"Cover", ":/book/hard-cover.png"},
        {"Front", ":/book/hard-cover-front.png"},
        {"Back", ":/book/hard-cover-back.png"},
        {"Spine", ":/book/hard-cover-spine.png"},
        {"Dust Jacket", ":/book/dust-jacket.png"},
        {"Dust Jacket Backside", ""},
        {"Dust Jacket Front", ":/book/dust-jacket-front.png"},
        {"Dust Jacket Back", ":/book/dust-jacket-back.png"},
        {"Dust Jacket Spine", ":/book/dust-jacket-spine.png"},
        {"Dust Jacket Front Flap", ":/book/dust-jacket-front-flap.png"},
        {"Dust Jacket Back Flap", ":/book/dust-jacket-back-flap.png"},
    };
    // Four further materials come on top of the eleven listed here.
    EXPECT_EQ(book.Materials().size(), 4 + 11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        const QVariantMap m = book.Materials().value(c.material).toMap();
        // A missing material would give an empty map, and the checks after it would then say
        // little.
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.value("diffuse-texture-name").toString(), c.picture);
        EXPECT_EQ(m.value("specular-level").toString(), "0.5");
    }
}

} // namespace
