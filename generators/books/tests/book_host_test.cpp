// The books in the stand-in host: created by id and built through the host's mesh nodes from the
// shipped templates, read by the host's model importer; every template, the cover pictures laid
// over the real covers, fitting to the shipped pictures and undo through the document.
#include "built_leafbound.h"

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/mesh_node.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/deliverable_in_host.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>
#include <vorta/Generators.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Loads the built plugin into a host and checks the geometry its books yield from the real
// templates. A test usually adds a node by generator id, sets the generator's Qt properties and
// then takes the parts with PartsOf. Those parts are a copy, so they have to be taken again after
// each change. Standing books rise along z with their width about x = 0 and the spine at low x,
// while spreads lie flat with their height along y; the bounds checked depend on that. The last
// test leaves the fixture and asks the cartana program itself for its list.
class BooksInTheHost : public DeliverableInTheHost
{
protected:
    BooksInTheHost() : DeliverableInTheHost("leafbound") {}

    BuiltPlugin& leafbound = deliverable;
};

// What a freshly added book must show. A thickness of 0 marks a spread, which has no thickness
// property checked and is measured lying down.
struct NewBook
{
    const char* id;
    QStringList parts;
    // The template's size: width, height and (standing books) thickness.
    float width, height, thickness;
};

TEST_F(BooksInTheHost, EachBookBuildsFromItsShippedTemplate)
{
    const NewBook books[] = {
        {"generator.Book.HardCover",
         {"Front Partial", "Back Partial", "Spine Curve Partial", "Leaves", "Endsheet",
          "Cover Spine Curve Back", "Headband Curve"},
         16.19f,
         24,
         3.64f},
        {"generator.Book.Paperback",
         {"Leaves", "Endsheet", "Spine Partial", "Front Partial", "Back Partial"},
         13,
         20,
         2.4f},
        {"generator.Book.Magazine",
         {"Leaves", "Staple", "Endsheet", "Spread", "Back Partial", "Front Partial"},
         21.02f,
         28,
         0.5f},
        {"generator.Book.HardCoverSpread",
         {"Cover", "Endsheet", "Headband", "Leaves", "Spread"},
         32.34f,
         24,
         0},
        {"generator.Book.PaperbackSpread", {"Cover", "Endsheet", "Leaves", "Spread"}, 26.04f, 20.04f, 0},
        {"generator.Book.MagazineSpread", {"Cover", "Leaves", "Spread"}, 42.02f, 28.02f, 0},
        {"generator.Book.Stepback",
         {"Leaves", "Endsheet", "Spine Partial", "Front Partial", "Back Partial", "Stepback", "StepbackBack",
          "StepbackBack"},
         13,
         20,
         2.43f},
        {"generator.Book.PaperbackRoundCorners",
         {"Leaves", "Endsheet", "Spine Partial", "Front Partial", "Back Partial"},
         13,
         20,
         2.4f},
    };
    for (const NewBook& b : books) {
        SCOPED_TRACE(b.id);
        IMeshNode* node = Add(b.id);
        ASSERT_TRUE(node);
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        QStringList names = NamesOf(parts), expected = b.parts;
        // Sorted because the order of the parts does not matter here, but their number does: the
        // stepback book has to give "StepbackBack" twice.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        for (const RecordingMeshBuilder::Part& part : parts)
            ExpectSoundPart(part);

        IGenerator* generator = node->GetGenerator();
        const float width = generator->property("width").toFloat();
        const float height = generator->property("height").toFloat();
        EXPECT_NEAR(width, b.width, 1e-3);
        EXPECT_NEAR(height, b.height, 1e-3);
        const TBBox<float> box = BoundsOf(parts);
        // An upper bound only, since a new book may be narrower than its width, as the hard cover
        // is with its jacket hidden.
        EXPECT_LE(box.max.x - box.min.x, width + 1e-3);
        if (b.thickness > 0) {
            EXPECT_NEAR(generator->property("thickness").toFloat(), b.thickness, 1e-3);
            // Standing: within the book's width about x = 0 (a hidden jacket takes some of it), up
            // from the floor, as tall as the book.
            EXPECT_GE(box.min.x, -width / 2 - 1e-3f);
            EXPECT_LE(box.max.x, width / 2 + 1e-3f);
            EXPECT_NEAR(box.min.z, 0.0f, 1e-4);
            EXPECT_NEAR(box.max.z, height, 1e-3);
        } else {
            // A spread lies open on the floor, so its height runs along y instead of z.
            EXPECT_LE(box.max.y - box.min.y, height + 1e-3);
        }
    }
}

// Every template, in every pose and with every piece shown once.
TEST_F(BooksInTheHost, EveryTemplateBuildsSoundParts)
{
    // One way of setting up a book. The settings are applied in the order given, and mustHave
    // names the parts that tell the chosen template or pieces apart; further parts may be present.
    struct Variant
    {
        const char* id;
        QList<std::pair<const char*, QVariant>> settings;
        QStringList mustHave;
    };
    // The settings show in the part names: solidCoverImage turns "Partial" pieces into "Full"
    // ones, flatSpine turns "Curve" into "Flat", and type 1 and 2 are the two opened poses.
    const Variant variants[] = {
        {"generator.Book.HardCover",
         {{"solidCoverImage", true}, {"showDustJacket", true}},
         {"Cover Full", "Cover Spine Curve Full", "Dust Jacket Full", "Flaps Full", "Flaps Back"}},
        {"generator.Book.HardCover",
         {{"flatSpine", true}, {"showDustJacket", true}},
         {"Spine Flat Partial", "Headband Flat", "Jacket Front Partial", "Jacket Spine Partial",
          "Jacket Front Flap Partial", "Jacket Back Flap Partial"}},
        {"generator.Book.HardCover",
         {{"flatSpine", true}, {"solidCoverImage", true}},
         {"Cover Spine Flat Full", "Cover Spine Flat Back"}},
        {"generator.Book.Paperback", {{"type", 1}}, {"Spread"}},
        {"generator.Book.Paperback",
         {{"type", 2}, {"solidCoverImage", true}},
         {"Spread", "Leaves2", "Cover Full"}},
        {"generator.Book.Stepback", {{"type", 1}}, {"Stepback", "StepbackBack"}},
        {"generator.Book.Stepback", {{"type", 2}, {"solidCoverImage", true}}, {"Stepback", "Cover Full"}},
        {"generator.Book.Magazine", {{"solidCoverImage", true}}, {"Cover Full"}},
        {"generator.Book.PaperbackRoundCorners", {{"solidCoverImage", true}}, {"Cover Full"}},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.id);
        // A new node for each variant, so that no setting carries over from the one before.
        IMeshNode* node = Add(v.id);
        ASSERT_TRUE(node);
        // setProperty returns false for a property the generator does not declare, so a misspelt
        // name stops the test instead of testing the default book.
        for (const auto& s : v.settings)
            ASSERT_TRUE(node->GetGenerator()->setProperty(s.first, s.second)) << s.first;
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        for (const QString& name : v.mustHave)
            EXPECT_TRUE(NamesOf(parts).contains(name)) << name.toStdString();
        for (const RecordingMeshBuilder::Part& part : parts)
            ExpectSoundPart(part);
    }
    // The nine spreads: three kinds at three positions, with both kinds of pages.
    for (const char* id : {"generator.Book.HardCoverSpread", "generator.Book.PaperbackSpread",
                           "generator.Book.MagazineSpread"}) {
        IMeshNode* node = Add(id);
        IGenerator* spread = node->GetGenerator();
        // The result is not checked, unlike the two writes below: on an object that does not
        // declare the property, Qt merely stores a dynamic one and returns false.
        spread->setProperty("showDustJacket", true);
        for (int position = 0; position < 3; ++position) {
            SCOPED_TRACE(std::string(id) + " at " + std::to_string(position));
            ASSERT_TRUE(spread->setProperty("openedAt", position));
            // Solid at positions 0 and 2, split at 1, so both kinds of pages are built for each
            // book. "Left" must then appear at the middle position only, and "Spread" at the other
            // two.
            ASSERT_TRUE(spread->setProperty("solidSpreadImage", position != 1));
            const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
            EXPECT_EQ(NamesOf(parts).contains("Left"), position == 1);
            EXPECT_EQ(NamesOf(parts).contains("Spread"), position != 1);
            for (const RecordingMeshBuilder::Part& part : parts)
                ExpectSoundPart(part);
        }
    }
}

// Along the cover at mid height, a wrapped picture's u follows the length of the real, stretched
// cover, whatever the book's size.
TEST_F(BooksInTheHost, TheWrappedPictureFollowsTheCoversLengthAtMidHeight)
{
    struct Case
    {
        const char* id;
        float width, height, thickness;
        const char* material;
    };
    // Template sizes stand next to strongly changed ones, because a stretch alters the lengths of
    // the flat and the curved stretches of a cover differently, and a u fixed to the template
    // would then no longer fit.
    const Case cases[] = {
        {"generator.Book.HardCover", 16.19f, 24, 3.64f, "Cover"},
        {"generator.Book.HardCover", 30, 24, 8, "Cover"},
        {"generator.Book.HardCover", 16.19f, 24, 3.64f, "Dust Jacket"},
        {"generator.Book.HardCover", 12, 30, 6, "Dust Jacket"},
        {"generator.Book.Paperback", 9, 30, 1, "Cover"},
        {"generator.Book.Magazine", 21.02f, 28, 0.5f, "Cover"},
        {"generator.Book.PaperbackRoundCorners", 20, 20, 4, "Cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.material + " " + std::to_string(c.width));
        IMeshNode* node = Add(c.id);
        IGenerator* book = node->GetGenerator();
        // Without the solid image the cover comes in separate front, back and spine pieces with
        // materials of their own, and no single picture runs around it.
        book->setProperty("solidCoverImage", true);
        book->setProperty("showDustJacket", true);
        book->setProperty("width", c.width);
        book->setProperty("height", c.height);
        book->setProperty("thickness", c.thickness);
        // The outside of the cover at mid height, by u.
        std::vector<std::pair<float, TVec3<float>>> middle;
        // Both start outside the range of u, so the first vertex replaces them; with no matching
        // part they would stay and fail the checks below.
        float lowU = 9, highU = -9;
        for (const RecordingMeshBuilder::Part& part : PartsOf(node)) {
            if (part.material != c.material)
                continue;
            for (const Vertex& v : part.vertices) {
                lowU = std::min(lowU, v.u);
                highU = std::max(highU, v.u);
                // Picks the vertices in the horizontal plane halfway up, z = 12 for a height of
                // 24. The tolerance absorbs the rounding of the fit.
                if (std::fabs(v.pos.z - c.height / 2) < 1e-3f)
                    middle.push_back({v.u, v.pos});
            }
        }
        // The picture has to be used from edge to edge, not merely in the right proportions.
        EXPECT_NEAR(lowU, 0.0f, 1e-4);
        EXPECT_NEAR(highU, 1.0f, 1e-4);
        std::sort(middle.begin(), middle.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Guards the walk: with too few vertices the comparison would prove nothing, and with none
        // walked.back() would be 0 and the division below meaningless.
        ASSERT_GT(middle.size(), 10u);
        // Walk the positions in u order: the share of the length walked is u.
        std::vector<float> walked{0};
        // Steps of length 1 and 3 give 0, 1, 4 and so the shares 0, 0.25 and 1. Vertices doubled
        // at a seam, with the same position and u, add a step of length 0 and do no harm.
        for (size_t i = 1; i < middle.size(); ++i)
            walked.push_back(walked.back() + Length(middle[i].second - middle[i - 1].second));
        for (size_t i = 0; i < middle.size(); ++i)
            EXPECT_NEAR(middle[i].first, walked[i] / walked.back(), 2e-3) << i;
    }
}

// Checks that no picture is mirrored or upside down, using the closed paperback's own size of 13
// by 20 by 2.4, which the numbers below contain.
TEST_F(BooksInTheHost, FrontBackAndSpinePicturesReadFromOutside)
{
    IMeshNode* node = Add("generator.Book.Paperback");
    const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
    for (const RecordingMeshBuilder::Part& part : parts) {
        if (part.name != "Front Partial" && part.name != "Back Partial" && part.name != "Spine Partial")
            continue;
        SCOPED_TRACE(part.name.toStdString());
        // The vertices of the part's big face, facing out of the book.
        for (const Vertex& v : part.vertices) {
            if (part.name == "Spine Partial") {
                // Keeps normals within about 8 degrees of -x, the way the spine faces; rounded
                // edges and inner faces are left out.
                if (v.normal.x > -0.99f)
                    continue;
                // Read from the back (+y) to the front (-y).
                EXPECT_NEAR(v.u, (1.2f - v.pos.y) / 2.4f, 0.06f);
                continue;
            }
            const bool front = part.name == "Front Partial";
            // The front faces -y and the back +y, so each is compared with its own direction.
            if (front ? v.normal.y > -0.99f : v.normal.y < 0.99f)
                continue;
            // From the spine (x -6.5) on the front, from the fore-edge (x 6.5) on the back.
            const float across = (v.pos.x + 6.5f) / 13.0f;
            // Seen from outside, the back has the spine on its right, so its u runs the other way:
            // at x = -6.5 it is 1 on the back and 0 on the front.
            EXPECT_NEAR(v.u, front ? across : 1 - across, 0.02f);
            // v is 0 at the top edge, z = 20, and 1 at the floor.
            EXPECT_NEAR(v.v, (20 - v.pos.z) / 20, 1e-4);
        }
    }
}

TEST_F(BooksInTheHost, AnOpenedPoseKeepsTheClosedBooksThickness)
{
    for (const char* id : {"generator.Book.Paperback", "generator.Book.Stepback"}) {
        // The reference comes from a book added in its default, closed pose.
        const float closed = Add(id)->GetGenerator()->property("thickness").toFloat();
        for (int pose = 1; pose <= 2; ++pose) {
            SCOPED_TRACE(std::string(id) + " " + std::to_string(pose));
            // A new book measured in its opened pose: the opened cover lies beyond the spine's
            // side, so the book is as thick as when closed.
            std::unique_ptr<IGenerator> book(
                qobject_cast<IGenerator*>(CreateObjectById(QString(id).toLower())));
            ASSERT_TRUE(book);
            // Set before the first build, so the opened template is the first one this book takes
            // its size from.
            ASSERT_TRUE(book->setProperty("type", pose));
            RecordingMeshBuilder builder;
            book->BuildMesh(&builder);
            EXPECT_NEAR(book->property("thickness").toFloat(), closed, 1e-4);
            EXPECT_NEAR(book->property("width").toFloat(), 13.0f, 1e-4);
            // The opened cover reaches out in front of the book; the spine stays where it was.
            const TBBox<float> box = BoundsOf(builder.parts);
            // Closed, the paperback reaches only to about y = -1.2, half its thickness; beyond -2
            // it must be the opened cover.
            EXPECT_LT(box.min.y, -2.0f);
            EXPECT_NEAR(box.min.x, -6.5f, 1e-3);
            for (const RecordingMeshBuilder::Part& part : builder.parts)
                ExpectSoundPart(part);
        }
    }
}

// Compares boxes in x and y, for the curved and the flat spine in turn on the same node; the
// height is not compared.
TEST_F(BooksInTheHost, TheJacketEnclosesTheBoards)
{
    IMeshNode* node = Add("generator.Book.HardCover");
    node->GetGenerator()->setProperty("showDustJacket", true);
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat);
        node->GetGenerator()->setProperty("flatSpine", flat);
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        // Both start empty, that is inverted. Should the jacket pieces be missing, the jacket's
        // box stays so and the comparisons fail instead of passing unnoticed.
        TBBox<float> jacket = TBBox<float>::Empty(), cover = TBBox<float>::Empty();
        for (const RecordingMeshBuilder::Part& part : parts) {
            // The flaps are left out of the jacket's box because they fold back inside the cover.
            if (part.name == "Jacket Front Partial" || part.name == "Jacket Back Partial" ||
                part.name == "Jacket Spine Partial")
                jacket.Grow(BoundsOf({part}));
            // Chosen by material, since the names of the spine's parts change with flatSpine.
            if (part.material == "Front" || part.material == "Back" || part.material == "Spine")
                cover.Grow(BoundsOf({part}));
        }
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_LT(jacket.min[axis], cover.min[axis]) << axis;
            EXPECT_GT(jacket.max[axis], cover.max[axis]) << axis;
        }
        // The flaps lie inside the boards.
        const TBBox<float> flaps = BoundsOf(parts, "Dust Jacket Front Flap");
        // The front faces -y, so a flap behind the front board has to start at a greater y than
        // the cover does.
        EXPECT_GT(flaps.min.y, cover.min.y);
        EXPECT_NEAR(flaps.max.x - flaps.min.x, 7.0f, 1e-3);
    }
}

TEST_F(BooksInTheHost, FittingToTheShippedPicturesGivesTheirSizes)
{
    struct Case
    {
        const char* id;
        float width, height, thickness;
    };
    // The pictures are drawn at 40 pixels a centimetre.
    const Case cases[] = {
        {"generator.Book.HardCover", 16, 24, 3.6f},    {"generator.Book.Paperback", 13, 20, 2.4f},
        {"generator.Book.Stepback", 13, 20, 2.4f},     {"generator.Book.PaperbackRoundCorners", 13, 20, 2.4f},
        {"generator.Book.Magazine", 21, 28, 0.5f},     {"generator.Book.PaperbackSpread", 26, 20, 0},
        {"generator.Book.HardCoverSpread", 26, 20, 0}, {"generator.Book.MagazineSpread", 26, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        MeshNode* node = dynamic_cast<MeshNode*>(Add(c.id));
        ASSERT_TRUE(node);
        // The paperbacks' templates have their pictures' sizes already: nothing to change there.
        node->FitToImages();
        IGenerator* book = node->GetGenerator();
        EXPECT_NEAR(book->property("width").toFloat(), c.width, 1e-3);
        EXPECT_NEAR(book->property("height").toFloat(), c.height, 1e-3);
        if (c.thickness > 0) {
            EXPECT_NEAR(book->property("thickness").toFloat(), c.thickness, 2e-3);
        }
        if (QString(c.id) == "generator.Book.Stepback") {
            EXPECT_NEAR(book->property("stepbackWidth").toFloat(), 8.0f, 1e-3);
        }
        // The properties alone would not show that the mesh followed, so the rebuilt parts are
        // measured too: no wider than the book, and more than 98 % of its width.
        const TBBox<float> box = BoundsOf(PartsOf(node));
        EXPECT_LE(box.max.x - box.min.x, c.width + 1e-3);
        EXPECT_GT(box.max.x - box.min.x, c.width * 0.98f);
    }
}

// The pose chooses the template, so undo has to bring back the closed model and not just the
// number. "Leaves2", which the opened template has and the closed one lacks, tells which of the
// two was built.
TEST_F(BooksInTheHost, APoseChangeIsUndoneThroughTheDocument)
{
    IMeshNode* node = Add("generator.Book.Paperback");
    const TBBox<float> closed = BoundsOf(PartsOf(node));
    ASSERT_TRUE(node->GetGenerator()->setProperty("type", 2));
    EXPECT_TRUE(NamesOf(PartsOf(node)).contains("Leaves2"));
    QUndoStack* stack = document->Undo()->Stack();
    stack->undo();
    EXPECT_EQ(node->GetGenerator()->property("type").toInt(), 0);
    EXPECT_FALSE(NamesOf(PartsOf(node)).contains("Leaves2"));
    const TBBox<float> again = BoundsOf(PartsOf(node));
    // The front is back where it was: the lowest y is where an opened cover would show.
    EXPECT_NEAR(again.min.y, closed.min.y, 1e-5);
    stack->redo();
    EXPECT_TRUE(NamesOf(PartsOf(node)).contains("Leaves2"));
}

TEST_F(BooksInTheHost, EachPaletteEntryDroppedIntoAWindowBuildsItsMesh)
{
    // A document with a window, unlike the one the other tests add their nodes to; the check below
    // makes sure that it has its user interface.
    Document* windowed = host.NewDocument(true);
    ASSERT_TRUE(windowed->UserInterface());
    int dropped = 0;
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators()) {
        // The host may offer generators other than the books; these are passed over.
        if (!info.id.startsWith("generator.Book."))
            continue;
        SCOPED_TRACE(info.id.toStdString());
        // The dropped text is the generator's id and its name, joined by a comma.
        addMeshToRoot(windowed->Scene(), info.id + "," + info.name);
        const NodeList selection = windowed->Scene()->GetSelection();
        // The new node has to be the whole selection, which is also how the test gets hold of it.
        ASSERT_EQ(selection.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(selection[0]);
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->GetMeshes().empty());
        ++dropped;
    }
    // Keeps the loop from passing without having dropped anything; eight is the number of books in
    // the first test's table.
    EXPECT_EQ(dropped, 8);
}

// Runs the real program in a process of its own, so finding and loading the plugin from a
// directory is covered as well.
TEST(CartanaProgram, ListsTheBookGenerators)
{
    const QString program = qEnvironmentVariable("CARTANA_BINARY_DIR") + "/bin/cartana";
    // The program is optional in a build: without it the test is skipped, not failed. An unset
    // variable leads here too, as the path is then just "/bin/cartana".
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "cartana is not built";
    // The settings file lies in a temporary directory, which keeps the run apart from the user's
    // own settings.
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    QProcess cartana;
    cartana.start(program, {"--list", "--plugins", qEnvironmentVariable("CARTANA_PLUGIN_DIR"), "--settings",
                            settings.filePath("cartana.ini")});
    // Waits up to 60 seconds; false also covers a program that could not be started, and
    // errorString() tells which it was.
    ASSERT_TRUE(cartana.waitForFinished(60000)) << cartana.errorString().toStdString();
    const QString out = QString::fromUtf8(cartana.readAllStandardOutput());
    EXPECT_EQ(cartana.exitCode(), 0) << cartana.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("leafbound")) << out.toStdString();
    for (const char* id :
         {"generator.Book.HardCover", "generator.Book.Paperback", "generator.Book.Magazine",
          "generator.Book.HardCoverSpread", "generator.Book.PaperbackSpread", "generator.Book.MagazineSpread",
          "generator.Book.Stepback", "generator.Book.PaperbackRoundCorners"})
        EXPECT_TRUE(out.contains(id)) << id;
}

} // namespace
