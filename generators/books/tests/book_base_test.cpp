// What every book shares: width and height with undo, saving and loading them, collecting the
// template's parts, centring the model, the arc-length remap of u, and loading the template.
#include "book_fixture.h"

#include "generator_magazine.h"
#include "generator_paperback_spread.h"

#include <vortatest/memory_serialization.h>

#include <vorta/Exceptions.h>

#include <limits>

namespace {

// Exercises what the books have in common through two concrete generators: a paperback spread,
// built from a scripted two-box model, and a magazine, which is handed its meshes directly through
// AddMesh. The fixture installs the plugin context, puts the same model behind three spread
// templates and gives the book a recording host. The tests then compare stored sizes with the
// host's push count and the changed signals, which tells an undoable write from a silent one. Part
// tests work on source vertices, working copies and boxes without a build, while the last tests
// follow template loading through its failures.
ScriptedModel SpreadModel()
{
    ScriptedModel model;
    model.AddBox("Cover", "Cover", Box(-10, -7, 0, 10, 7, 0.2f));
    model.AddBox("Leaves", "Leaves", Box(-9, -6, 0.2f, 9, 6, 1));
    return model;
}

class BookBase : public BookTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it installs the host's plugin context, and a book built without
        // one throws a LogicException.
        BookTest::SetUp();
        // The factory finds a model by the template's bytes, so each of the three files needs its
        // own entry even though the model is the same.
        for (const char* suffix : {"l", "m", "r"})
            SetTemplate(QString(":/book/book-otf-m-%1.fbx").arg(suffix), SpreadModel());
        book.SetHost(&generatorHost);
    }

    // Declared in the derived class, so it is destroyed before the generatorHost it points to,
    // which is a member of the base.
    GeneratorPaperbackSpread book;
};

// Writes go through the Qt properties, as a user interface would do it. The stored value is
// floored at 0.0001, and a write that changes nothing must not leave an empty step on the undo
// stack.
TEST_F(BookBase, SizeSettersClampTheValueAndPushOneCommand)
{
    struct Case
    {
        const char* property;
        float value;
        float stored;
    };
    // Zero is floored like a negative value, so a setter cannot bring back the never-sized state;
    // undo can, as the end of the loop shows.
    const Case cases[] = {
        {"width", -3.0f, 0.0001f},  {"width", 0.0f, 0.0001f}, {"width", 12.5f, 12.5f},
        {"height", -1.0f, 0.0001f}, {"height", 40.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.value));
        // A new book and host for each row, so that the push count starts at 0 and the old value
        // is the never-set 0.
        GeneratorPaperbackSpread b;
        RecordingGeneratorHost h;
        b.SetHost(&h);
        QSignalSpy changed(&b, &IGenerator::changed);
        ASSERT_TRUE(b.setProperty(c.property, c.value));
        EXPECT_EQ(b.property(c.property).toFloat(), c.stored);
        EXPECT_EQ(h.pushCount, 1);
        EXPECT_EQ(changed.count(), 1);
        // The stored value again: nothing.
        ASSERT_TRUE(b.setProperty(c.property, c.stored));
        EXPECT_EQ(h.pushCount, 1);
        // Undo gives the never-set 0 back, redo the new value.
        h.stack.undo();
        // Undo restores the old value without the floor: 0 comes back, not 0.0001.
        EXPECT_EQ(b.property(c.property).toFloat(), 0.0f);
        h.stack.redo();
        EXPECT_EQ(b.property(c.property).toFloat(), c.stored);
        // One signal each for the write, the undo and the redo; the repeated write added none.
        EXPECT_EQ(changed.count(), 3);
    }
}

// Pins both the order and the stored type. The type is checked separately because toFloat() would
// also convert a double or a string.
TEST_F(BookBase, SavingWritesTheSizeAsFloatsBeforeTheSpreadKeys)
{
    book.SetWidth(21.5f);
    book.SetHeight(14.25f);
    MemorySaver saver;
    book.Save(&saver);
    EXPECT_EQ(saver.valueOrder, (QStringList{"width", "height", "opened-at", "solid-spread-image"}));
    EXPECT_EQ(saver.values["width"].userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values["height"].userType(), int(QMetaType::Float));
    EXPECT_EQ(saver.values["width"].toFloat(), 21.5f);
    EXPECT_EQ(saver.values["height"].toFloat(), 14.25f);
}

TEST_F(BookBase, LoadingReadsTextAndKeepsWhatTheRecordLacks)
{
    book.SetWidth(30.0f);
    book.SetHeight(20.0f);
    MemoryLoader onlyWidth;
    onlyWidth.SetValue("width", 12.5f);
    // Counted after the two setters, which have pushed commands of their own; loading must add no
    // command and no changed signal.
    const int pushes = generatorHost.pushCount;
    QSignalSpy changed(&book, &IGenerator::changed);
    book.Load(&onlyWidth);
    EXPECT_EQ(book.GetWidth(), 12.5f);
    EXPECT_EQ(book.GetHeight(), 20.0f);
    EXPECT_EQ(generatorHost.pushCount, pushes);
    EXPECT_EQ(changed.count(), 0);

    MemoryLoader empty;
    book.Load(&empty);
    EXPECT_EQ(book.GetWidth(), 12.5f);
    EXPECT_EQ(book.GetHeight(), 20.0f);
}

TEST_F(BookBase, LoadedSizesAreWhatTheSettersWouldKeep)
{
    // A damaged record must not leave a size that divides by zero or turns the book inside out.
    struct Case
    {
        const char* width;
        const char* height;
        float expectedWidth;
        float expectedHeight;
    };
    // Zero differs by key: a height of 0 is floored to 0.0001, while a width of 0 is kept. Text
    // that is no number ends like a height of 0, but an infinite one leaves the earlier 20.
    const Case cases[] = {
        {"-5", "12", 0.0001f, 12.0f}, {"8", "0", 8.0f, 0.0001f}, {"8", "not a number", 8.0f, 0.0001f},
        {"8", "inf", 8.0f, 20.0f}, // no finite number: the current value stays
        {"0", "12", 0.0f, 12.0f},  // a width of 0 still means "never sized"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " " + c.height);
        GeneratorPaperbackSpread b;
        // Neither 30 nor 20 occurs in the records, so a kept size cannot be mistaken for a loaded
        // one.
        b.SetWidth(30.0f);
        b.SetHeight(20.0f);
        MemoryLoader loader;
        // Inserted as text straight into the loader's map, so that the conversion from text is
        // part of the test.
        loader.values.insert("width", c.width);
        loader.values.insert("height", c.height);
        b.Load(&loader);
        EXPECT_EQ(b.GetWidth(), c.expectedWidth);
        EXPECT_EQ(b.GetHeight(), c.expectedHeight);
    }
}

// The model box is the union of the part boxes: A spans (0, 0, 0) to (1, 2, 3) and B (5, -4, 1) to
// (7, -1, 2), which gives (0, -4, 0) to (7, 2, 3).
TEST_F(BookBase, CollectedPartsGrowTheModelBoxAndClearingEmptiesIt)
{
    GeneratorMagazine magazine;
    const ScriptedPart a = Triangles("A", "Cover", {{0, 0, 0}, {1, 2, 3}, {0.5f, 1, 0}});
    const ScriptedPart b = Triangles("B", "Leaves", {{5, -4, 1}, {6, -3, 2}, {7, -1, 1.5f}});
    magazine.AddMesh(a.name, a.vertices, a.indices, a.material, {});
    magazine.AddMesh(b.name, b.vertices, b.indices, b.material, {});
    ASSERT_EQ(magazine.Parts().size(), 2u);
    const TBBox<float> box = magazine.ModelBox();
    EXPECT_EQ(box.min, (TVec3<float>{0, -4, 0}));
    EXPECT_EQ(box.max, (TVec3<float>{7, 2, 3}));
    EXPECT_EQ(magazine.Parts()[1].box.min, (TVec3<float>{5, -4, 1}));
    EXPECT_EQ(magazine.Parts()[1].box.max, (TVec3<float>{7, -1, 2}));
    EXPECT_TRUE(magazine.Parts()[0].enabled);
    EXPECT_EQ(magazine.Parts()[0].table, nullptr);
    EXPECT_EQ(magazine.Parts()[0].working[1].pos, (TVec3<float>{1, 2, 3}));

    magazine.ClearParts();
    EXPECT_TRUE(magazine.Parts().empty());
    EXPECT_FALSE(magazine.ModelBox().IsValid());
    // An empty box is inverted, with its minimum at the largest float and its maximum at the
    // lowest, so the first point grown into it sets both corners.
    EXPECT_EQ(magazine.ModelBox().min.x, std::numeric_limits<float>::max());
    EXPECT_EQ(magazine.ModelBox().max.x, -std::numeric_limits<float>::max());
}

// The numbers tell the two possible centres apart: the spine side gives y = (2 + 6) / 2 = 4, the
// whole model would give (-20 + 30) / 2 = 5. The x offset is half of 100, the z offset the lowest
// z, 1.
TEST_F(BookBase, RecentreTakesTheYCentreFromTheSpineSide)
{
    GeneratorMagazine magazine;
    // x from 0 to 100: the spine side is x below 5, where y spans 2 .. 6; elsewhere y reaches
    // -20 and 30.
    const ScriptedPart spine = Triangles("Spine", "Cover", {{0, 2, 3}, {4, 6, 3}, {1, 4, 5}});
    const ScriptedPart rest = Triangles("Rest", "Leaves", {{50, -20, 1}, {100, 30, 10}, {60, 0, 4}});
    magazine.AddMesh(spine.name, spine.vertices, spine.indices, spine.material, {});
    magazine.AddMesh(rest.name, rest.vertices, rest.indices, rest.material, {});
    magazine.Recentre();

    const BookPart& s = magazine.Parts()[0];
    const BookPart& r = magazine.Parts()[1];
    // Offsets (-50, -4, -1).
    EXPECT_EQ(s.source[0].pos, (TVec3<float>{-50, -2, 2}));
    EXPECT_EQ(s.source[1].pos, (TVec3<float>{-46, 2, 2}));
    EXPECT_EQ(r.source[0].pos, (TVec3<float>{0, -24, 0}));
    EXPECT_EQ(r.source[1].pos, (TVec3<float>{50, 26, 9}));
    EXPECT_EQ(r.box.min, (TVec3<float>{0, -24, 0}));
    EXPECT_EQ(r.box.max, (TVec3<float>{50, 26, 9}));
    // The model box: x centred, y that of the spine side, z from 0.
    EXPECT_EQ(magazine.ModelBox().min, (TVec3<float>{-50, -2, 0}));
    // In y the model box covers just the spine side, -2 to 2, although the second part reaches
    // from -24 to 26. It is therefore no bound of the whole model, but the measure of the spine's
    // thickness.
    EXPECT_EQ(magazine.ModelBox().max, (TVec3<float>{50, 2, 9}));
    // The working copies and normals are not moved.
    EXPECT_EQ(r.working[1].pos, (TVec3<float>{100, 30, 10}));
    EXPECT_EQ(r.source[1].normal, (TVec3<float>{0, 0, 1}));
}

TEST_F(BookBase, RecentreWithoutASpineSideLeavesYAlone)
{
    GeneratorMagazine magazine;
    // No extent in x: no vertex lies strictly below the first 5 %.
    const ScriptedPart flat = Triangles("Flat", "Cover", {{3, 1, 2}, {3, 5, 4}, {3, 2, 6}});
    magazine.AddMesh(flat.name, flat.vertices, flat.indices, flat.material, {});
    magazine.Recentre();
    EXPECT_EQ(magazine.Parts()[0].source[1].pos, (TVec3<float>{0, 5, 2}));
    // No vertex counted for the spine side, so the y range stays inverted; code reading a
    // thickness from this box must expect that.
    EXPECT_GT(magazine.ModelBox().min.y, magazine.ModelBox().max.y);
    EXPECT_EQ(magazine.ModelBox().min.z, 0.0f);
    EXPECT_EQ(magazine.ModelBox().max.z, 4.0f);
}

TEST_F(BookBase, RemapUFollowsTheTableAndKeepsUPastItsEnd)
{
    // Keys are pairs of u and remapped u, with linear steps between them: 0.25 is halfway to 0.5
    // and gives 0.4, 0.75 is halfway from 0.8 to 1 and gives 0.9. A negative u is read by its size
    // and keeps its sign, so -0.5 gives -0.8.
    const ArcLengthTable table{{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}};
    const struct
    {
        float u;
        float remapped;
    } cases[] = {{0.25f, 0.4f}, {0.75f, 0.9f}, {1.5f, 1.5f}, {-0.5f, -0.8f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    std::vector<Vertex> vertices;
    for (const auto& c : cases) {
        Vertex v{};
        v.u = c.u;
        v.v = 0.3f;
        vertices.push_back(v);
    }
    book.RemapU(vertices, table);
    for (size_t i = 0; i < vertices.size(); ++i) {
        SCOPED_TRACE(cases[i].u);
        EXPECT_NEAR(vertices[i].u, cases[i].remapped, 1e-6);
        EXPECT_EQ(vertices[i].v, 0.3f);
    }
    // A table of one key changes nothing.
    std::vector<Vertex> one = vertices;
    book.RemapU(one, {{0.0f, 0.5f}});
    EXPECT_EQ(one[0].u, vertices[0].u);
}

// The two entry points differ in undo: FitToImages() writes the size silently, the slot
// fitShapeToImages() pushes a command, and just when the size really changes.
TEST_F(BookBase, FittingWithoutUndoNeverPushesAndTheSlotDoes)
{
    generatorHost.SetImageSize("Spread", QSizeF(26, 20));
    EXPECT_TRUE(book.FitToImages());
    EXPECT_EQ(generatorHost.pushCount, 0);
    EXPECT_EQ(book.GetWidth(), 26.0f);
    generatorHost.SetImageSize("Spread", QSizeF(30, 20));
    book.fitShapeToImages();
    EXPECT_EQ(generatorHost.pushCount, 1);
    EXPECT_EQ(book.GetWidth(), 30.0f);
    // Fitting to the size it has already pushes nothing.
    book.fitShapeToImages();
    EXPECT_EQ(generatorHost.pushCount, 1);
}

TEST_F(BookBase, AModelWithoutPartsGivesAnEmptyBuild)
{
    SetTemplate(":/book/book-otf-m-l.fbx", ScriptedModel());
    Build(book);
    EXPECT_EQ(builder.calls, (QStringList{"Begin", "End"}));
    // Loaded means that the template was read, not that it held parts.
    EXPECT_TRUE(book.IsModelLoaded());
}

// A failed load must leave the book unloaded, or the next build would go on without a model. The
// same book is built again once the right factory is back.
TEST_F(BookBase, ATemplateThatIsNoModelFailsAndIsTriedAgain)
{
    GeneratorPaperbackSpread fresh;
    host.Models().SetModel(ReadAllFile(":/book/book-otf-m-l.fbx"), SpreadModel());
    TestHost other; // its factory knows no model
    SetPluginContext(other.Context());
    EXPECT_THROW(Build(fresh), LoadingException);
    EXPECT_FALSE(fresh.IsModelLoaded());
    // The context must leave the second host before that host goes out of scope at the end of the
    // test.
    SetPluginContext(host.Context());
    Build(fresh);
    EXPECT_TRUE(fresh.IsModelLoaded());
    EXPECT_EQ(builder.PartNames(), (QStringList{"Cover", "Leaves"}));
}

TEST_F(BookBase, ATemplateBeforeThePluginIsInitialisedIsRefused)
{
    SetPluginContext(nullptr);
    GeneratorPaperbackSpread fresh;
    EXPECT_THROW(Build(fresh), LogicException);
    EXPECT_FALSE(fresh.IsModelLoaded());
}

TEST_F(BookBase, EveryBookCarriesTheFourCommonMaterials)
{
    struct Case
    {
        const char* name;
        const char* texture;
        const char* tint;
        const char* reflection;
    };
    const Case cases[] = {
        {"Spread", ":/book/spread.png", "#ffffff", "0.05"},
        {"Leaves", ":/book/leaves.png", "#f0f0f0", "0"},
        {"Endsheet", "", "#c0c0c0", "0.05"},
        {"Headband", "", "#808080", "0"},
    };
    // Read without any build: the materials are there from construction on.
    GeneratorMagazine magazine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap m = magazine.Materials().value(c.name).toMap();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.value("diffuse-texture-name").toString(), c.texture);
        EXPECT_EQ(m.value("diffuse-tint").toString(), c.tint);
        EXPECT_EQ(m.value("reflection-level").toString(), c.reflection);
        EXPECT_EQ(m.value("specular-level").toString(), "0");
        EXPECT_EQ(m.value("glossiness").toString(), "0");
        EXPECT_EQ(m.value("opacity").toString(), "1");
        EXPECT_EQ(m.value("bump-level").toString(), "1");
    }
    // The map the model node gets holds them with the book's own materials.
    Build(book);
    // The last node created belongs to the build just made.
    const QVariantMap given = host.Models().Created().back()->materials;
    for (const char* name : {"Spread", "Leaves", "Endsheet", "Headband", "Left", "Right", "Cover"})
        EXPECT_TRUE(given.contains(name)) << name;
}

} // namespace
