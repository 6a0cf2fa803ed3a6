// The paperback's poses, each a template of its own, and the round-corner paperback's wider
// rigid bands.
#include "book_fixture.h"

#include "generator_paperback.h"
#include "generator_paperback_round_corners.h"

#include <vortatest/memory_serialization.h>

#include <vorta/Exceptions.h>

namespace {

// A paperback 12.5 wide, 2 thick and 20 high; `extra` tells the poses apart.
ScriptedModel PaperbackModel(const char* extra)
{
    ScriptedModel model;
    model.AddBox("Leaves", "Leaves", Box(0.2f, -0.9f, 0, 12.5f, 0.9f, 20));
    model.AddBox("Cover Full", "Cover", Box(0, -1, 0, 12.5f, 1, 20));
    model.AddBox("Endsheet", "Endsheet", Box(0.1f, -0.95f, 0, 12.5f, 0.95f, 20));
    model.AddBox("Spine Partial", "Spine", Box(0, -1, 0, 0.1f, 1, 20));
    model.AddBox("Front Partial", "Front", Box(0.1f, -1, 0, 12.5f, -0.98f, 20));
    model.AddBox("Back Partial", "Back", Box(0.1f, 0.98f, 0, 12.5f, 1, 20));
    // Null leaves the model as it is. The extra box reaches out to y -2, so the models of the two
    // opened poses are 3 thick instead of 2. The name is compared through a QString because
    // comparing two plain character pointers would compare addresses, not text.
    if (extra)
        model.AddBox(extra, extra == QString("Leaves2") ? "Leaves" : "Spread", Box(6, -2, 0, 7, -1, 20));
    return model;
}

// The three templates stand in the order of the pose numbers: 0 closed, 1 slightly opened, 2
// opened.
const char* const kClosed = ":/book/paperback-flat_spine-closed.fbx";
const char* const kSlightly = ":/book/paperback-flat_spine-slightly_opened.fbx";
const char* const kOpened = ":/book/paperback-flat_spine-opened.fbx";

class Paperback : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        SetTemplate(kClosed, PaperbackModel(nullptr));
        SetTemplate(kSlightly, PaperbackModel("Spread"));
        SetTemplate(kOpened, PaperbackModel("Leaves2"));
        book.SetHost(&generatorHost);
    }

    GeneratorPaperback book;
};

TEST_F(Paperback, APoseChangeLoadsItsModelAtTheSameSize)
{
    // The first build takes its sizes from the closed model. The width and thickness set after it
    // must survive the change of model.
    Build(book);
    EXPECT_EQ(CreatedTemplates(), QStringList{kClosed});
    book.SetWidth(14);
    book.SetThickness(3);
    const int pushes = generatorHost.pushCount;
    // The property goes through the setter, so a change of pose is a single undo command.
    ASSERT_TRUE(book.setProperty("type", 1));
    EXPECT_EQ(generatorHost.pushCount, pushes + 1);
    EXPECT_EQ(book.GetType(), 1);
    Build(book);
    EXPECT_EQ(CreatedTemplates().last(), kSlightly);
    EXPECT_TRUE(builder.PartNames().contains("Spread"));
    EXPECT_EQ(book.GetWidth(), 14.0f);
    EXPECT_EQ(book.GetThickness(), 3.0f);
    // The new model is stretched to the width of 14 and centred, which puts the fore-edge at 7.
    EXPECT_NEAR(BoundsOf(Part("Endsheet")).max.x, 7.0f, 1e-4);

    // Building again without a change loads nothing.
    Build(book);
    // Two models so far: the closed one and the slightly opened one.
    EXPECT_EQ(host.Models().Created().size(), 2u);

    // Undo only changes the pose back; the build after it must load the closed model again.
    generatorHost.stack.undo();
    EXPECT_EQ(book.GetType(), 0);
    Build(book);
    EXPECT_EQ(CreatedTemplates().last(), kClosed);
    // Redo returns to pose 1, but nothing is built before the pose becomes 2, so the next build
    // must load the opened model.
    generatorHost.stack.redo();
    ASSERT_TRUE(book.setProperty("type", 2));
    Build(book);
    EXPECT_EQ(CreatedTemplates().last(), kOpened);
    EXPECT_TRUE(builder.PartNames().contains("Leaves2"));
}

TEST_F(Paperback, ThePropertyIgnoresPosesOutsideTheThree)
{
    // 3 and -1 lie outside the poses and 0 is the current one, so none of them may push a command.
    // setProperty still returns true, because Qt reports whether the property could be written,
    // not whether the setter took the value.
    for (int value : {3, -1, 0}) {
        SCOPED_TRACE(value);
        const int pushes = generatorHost.pushCount;
        ASSERT_TRUE(book.setProperty("type", value));
        EXPECT_EQ(generatorHost.pushCount, pushes);
        EXPECT_EQ(book.GetType(), 0);
    }
    // The setter itself pushes a command for another value, which applies only a pose.
    Build(book);
    book.SetType(static_cast<GeneratorPaperback::eType>(5));
    EXPECT_EQ(book.GetType(), 0);
    EXPECT_TRUE(book.IsModelLoaded());
}

TEST_F(Paperback, LoadingThePose)
{
    struct Case
    {
        const char* stored; // null: no key
        int type;
        bool throws;
    };
    for (const Case& c :
         {Case{"2", 2, false}, Case{nullptr, 0, false}, Case{"5", 0, true}, Case{"-1", 0, true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        GeneratorPaperback b;
        b.SetType(GeneratorPaperback::TYPE_OPENED_A_BIT); // an absent key gives 0, not the current pose
        MemoryLoader loader;
        loader.SetValue("width", 9.0f);
        // The key is stored as text here, whereas Save writes an integer.
        if (c.stored)
            loader.values.insert("type", c.stored);
        if (c.throws) {
            try {
                b.Load(&loader);
                // Reached only if Load returns normally. It records a failure without throwing, so
                // the handler below is not entered.
                ADD_FAILURE() << "no exception";
            } catch (const InvalidParameterException& e) {
                EXPECT_EQ(e.GetFunction(), "GeneratorPaperback::Load");
                EXPECT_EQ(e.GetParameter(), "type");
                EXPECT_EQ(e.GetMessage(), "type out of range, must be in range [TYPE_CLOSED, TYPE_OPENED]");
            }
            continue;
        }
        b.Load(&loader);
        EXPECT_EQ(b.GetType(), c.type);
    }
}

TEST_F(Paperback, SavingThePoseAfterTheStandingKeys)
{
    book.SetType(GeneratorPaperback::TYPE_OPENED);
    MemorySaver saver;
    book.Save(&saver);
    // The pose comes after the keys of the base, and the number is stored as an integer, not as
    // the name scripts use.
    EXPECT_EQ(saver.valueOrder.last(), "type");
    EXPECT_EQ(saver.values["type"].userType(), int(QMetaType::Int));
    EXPECT_EQ(saver.values["type"].toInt(), 2);
    std::unique_ptr<IGenerator> clone(book.Clone());
    EXPECT_EQ(clone->property("type").toInt(), 2);
}

TEST_F(Paperback, ThePropertiesListEndsWithThePose)
{
    const QList<QVariantMap> rows = book.GetProperties();
    // The seven rows a standing book has without additions, then an empty label as a spacer and
    // the combo box.
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0].value("text").toString(), "Paperback Book");
    EXPECT_EQ(rows[6].value("type").toString(), "button");
    EXPECT_EQ(rows[7].value("type").toString(), "label");
    EXPECT_EQ(rows[7].value("text").toString(), "");
    EXPECT_EQ(rows[8].value("type").toString(), "combobox");
    EXPECT_EQ(rows[8].value("label").toString(), "Type");
    EXPECT_EQ(rows[8].value("property").toString(), "type");
    // The texts stand in the order of the pose numbers, since the selected index is the value of
    // "type".
    EXPECT_EQ(book.property("typeValues").toStringList(), (QStringList{"Closed", "Opened a bit", "Opened"}));
}

TEST_F(Paperback, RoundCornersKeepTheOuterFifteenPerCentRigid)
{
    ScriptedModel model = PaperbackModel(nullptr);
    // x 1.0 and 1.8 lie in the first 15 % of 12.5 (1.875) but not in the first 5 %; z 2 and 2.8 in
    // the first 15 % of 20 (3).
    model.parts.push_back(Triangles("Corner", "Endsheet", {{1.0f, 0, 2}, {1.8f, 0, 2.8f}, {11.5f, 0, 19}}));
    SetTemplate(":/book/paperback-rounded_corners.fbx", model);
    GeneratorPaperbackRoundCorners round;
    EXPECT_EQ(round.SmartScaleFraction(), 0.15f);
    round.SetSmartScaling(true);
    // The first build takes over the model's 12.5 x 20, from which the bands are measured, before
    // the loop sets other sizes.
    Build(round);
    // One width stretches the model and one shrinks it. Plain scaling to 25 would double the
    // distance of 0.8 between the first two vertices to 1.6; inside the rigid band it must stay
    // 0.8. At width 8 the two bands of 1.875 still fit.
    for (float width : {25.0f, 8.0f}) {
        SCOPED_TRACE(width);
        round.SetWidth(width);
        round.SetHeight(width * 2);
        Build(round);
        const std::vector<Vertex>& v = Part("Corner").vertices;
        EXPECT_NEAR(v[1].pos.x - v[0].pos.x, 0.8f, 1e-4);
        EXPECT_NEAR(v[1].pos.z - v[0].pos.z, 0.8f, 1e-4);
        // The far corner keeps its distance to the fore-edge and the head.
        EXPECT_NEAR(width / 2 - v[2].pos.x, 1.0f, 1e-4);
        EXPECT_NEAR(width * 2 - v[2].pos.z, 1.0f, 1e-4);
    }
    EXPECT_STREQ(round.ClassName(), "generator.Book.PaperbackRoundCorners");
    EXPECT_EQ(round.GetProperties()[0].value("text").toString(), "Book with rounded corners");
    EXPECT_EQ(round.GetProperties().size(), 7);
}

TEST_F(Paperback, BothUseThePaperbackPictures)
{
    GeneratorPaperbackRoundCorners round;
    // The list's type is spelled out because the two addresses have different pointer types, from
    // which no common one would be deduced.
    for (BaseBook* b : std::initializer_list<BaseBook*>{&book, &round}) {
        SCOPED_TRACE(b->ClassName());
        const QVariantMap& m = b->Materials();
        EXPECT_EQ(m.size(), 8);
        EXPECT_EQ(m.value("Cover").toMap().value("diffuse-texture-name").toString(), ":/book/paperback.png");
        EXPECT_EQ(m.value("Front").toMap().value("diffuse-texture-name").toString(),
                  ":/book/paperback-front.png");
        EXPECT_EQ(m.value("Back").toMap().value("diffuse-texture-name").toString(),
                  ":/book/paperback-back.png");
        EXPECT_EQ(m.value("Spine").toMap().value("diffuse-texture-name").toString(),
                  ":/book/paperback-spine.png");
    }
    MemorySaver saver;
    round.Save(&saver);
    // The round-corner book adds no key of its own, so this is the complete list for a standing
    // book.
    EXPECT_EQ(saver.valueOrder,
              (QStringList{"width", "height", "thickness", "solid-cover-image", "smart-scale"}));
}

} // namespace
