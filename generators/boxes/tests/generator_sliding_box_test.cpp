/*
 * Checks GeneratorSlidingBox, which gets its mesh from one of two template models, chosen by the
 * round-corner flag, and scales it to the box's dimensions. Scripted models replace the real
 * templates, so the tests can follow which template was created, posed, scaled and deleted. A new
 * box has size 0 and takes the template's size at its first build; from then on the size stays and
 * the model is scaled to it. The fixture's box has an undo host, while the inner-box value drives
 * the template's animation.
 */
#include "generator_sliding_box.h"

#include "template_box_fixture.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec3 = TVec3<float>;

// The scripted models are registered under these paths, so they have to match what TemplatePath()
// returns for the two values of the round-corner flag.
const QString kRound = ":/boxes/sliding-round.fbx";
const QString kSquare = ":/boxes/sliding-square.fbx";

class SlidingBoxTest : public TemplateBoxTest
{
protected:
    void SetUp() override
    {
        TemplateBoxTest::SetUp();
        // Round: 10 x 2 x 12 (x, y, z) with an insert that the animation lifts by 4.
        ScriptedModel round = ScriptedModel::Box("Paper Box", "Front", {{-5, -1, 0}, {5, 1, 12}});
        round.AddBox("Plastic Box", "Plastic", {{-3, -1, 4}, {3, -0.9f, 8}});
        round.AddBox("Insert", "Insert", {{-4.5f, -0.8f, 0.5f}, {4.5f, 0.8f, 11.5f}});
        // The lift is proportional to the animation position: at 0.5 the insert rises by 2, at 1
        // by 4. The other parts stay, so only the insert can push the model's top beyond 12.
        round.pose = [](float fraction, std::vector<ScriptedPart>& parts) {
            for (ScriptedPart& part : parts)
                if (part.name == "Insert")
                    for (Vertex& v : part.vertices)
                        v.pos.z += 4 * fraction;
        };
        SetTemplate(kRound, round);
        // Square: 8 x 3 x 9.
        SetTemplate(kSquare, ScriptedModel::Box("Paper Box", "Front", {{0, 0, 0}, {8, 3, 9}}));
        box.SetHost(&undo);
    }

    // The host is declared before the box that holds a pointer to it. Members are destroyed in
    // reverse order, so the box is gone before its host.
    RecordingGeneratorHost undo;
    GeneratorSlidingBox box;
};

TEST_F(SlidingBoxTest, DefaultsNamesAndInterfaces)
{
    // Size 0 marks a box that has not taken a size yet; the first build replaces it with the
    // template's.
    EXPECT_EQ(box.GetWidth(), 0.0f);
    EXPECT_EQ(box.GetHeight(), 0.0f);
    EXPECT_EQ(box.GetLength(), 0.0f);
    EXPECT_TRUE(box.GetRoundCorner());
    EXPECT_EQ(box.GetInnerBox(), 0.0f);
    EXPECT_STREQ(box.ClassName(), "generator.Boxes.SlidingBox");
    EXPECT_EQ(box.MaterialNames(), QStringList({"Front", "Left", "Top", "Right", "Back", "Bottom", "Inside",
                                                "Plastic", "Insert"}));
    EXPECT_EQ(box.MaterialOrder(), QStringList({"Inside", "Insert", "Plastic", "Front", "Left", "Top",
                                                "Right", "Back", "Bottom"}));
    QObject* object = &box;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
}

TEST_F(SlidingBoxTest, NewBoxBuildsAtTheTemplateSizeAndKeepsIt)
{
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    EXPECT_EQ(box.GetWidth(), 10.0f);
    EXPECT_EQ(box.GetHeight(), 12.0f);
    EXPECT_EQ(box.GetLength(), 2.0f);
    EXPECT_EQ(builder.calls,
              QStringList({"Begin", "AddMesh:Paper Box", "AddMesh:Plastic Box", "AddMesh:Insert", "End"}));
    EXPECT_EQ(builder.parts[2].material, "Insert");
    // The box has just taken over the template's size, so each axis is scaled by 1.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{1, 1, 1}));
    // The template gets every default material by name.
    const QVariantMap materials = LastRecord()->materials;
    EXPECT_EQ(materials.keys(), QStringList({"Back", "Bottom", "Front", "Insert", "Inside", "Left", "Plastic",
                                             "Right", "Top"}));
    EXPECT_EQ(materials.value("Insert").toMap().value("diffuse-texture-name").toString(), ":/boxes/back.png");
    EXPECT_EQ(materials.value("Plastic").toMap().value("opacity").toString(), "0.9");
    EXPECT_FALSE(materials.value("Plastic").toMap().contains("glossiness"));

    // Drawn out, the model grows to 10 x 2 x 12 + the insert's 4 above the rim; it is scaled back
    // to the box's size, which stays.
    box.SetInnerBox(1.0f);
    box.BuildMesh(&builder);
    // The second build poses the model already loaded: the same record lists both positions, and
    // the last check of this test counts one created model.
    EXPECT_EQ(LastRecord()->animationPositions, std::vector<float>({0.0f, 1.0f}));
    const Vec3 scale = LastRecord()->scales.back();
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    // Drawn out fully, the insert's top is at 11.5 + 4 = 15.5 while the paper box still starts at
    // 0, so the posed model is 15.5 high. The factor 12 / 15.5 brings it back to the box's height.
    // In x the insert stays inside the paper box, so that factor remains 1.
    EXPECT_FLOAT_EQ(scale.z, 12.0f / 15.5f);
    EXPECT_EQ(box.GetHeight(), 12.0f);
    EXPECT_EQ(host.Models().Created().size(), 1u);
}

TEST_F(SlidingBoxTest, SizedBoxScalesTheTemplate)
{
    // The dimensions are set before the first build, so the template's size does not replace them.
    box.SetWidth(20);
    box.SetHeight(6);
    box.SetLength(3);
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    EXPECT_EQ(box.GetWidth(), 20.0f);
    // Each factor is the wanted size over the template's: x 20 / 10 = 2, y is the length 3 / 2 =
    // 1.5, z is the height 6 / 12 = 0.5.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{2.0f, 1.5f, 0.5f}));
}

TEST_F(SlidingBoxTest, RoundCornerChoosesTheTemplateAndUndoReloadsTheFirst)
{
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    QSignalSpy changed(&box, &IGenerator::changed);

    box.SetRoundCorner(false);
    EXPECT_EQ(changed.count(), 1);
    // Changing the flag deletes the loaded model at once, while the new template is created only
    // by the next build. The same happens when undo changes the flag back.
    EXPECT_TRUE(host.Models().Created()[0]->deleted);
    EXPECT_EQ(box.TemplatePath(), kSquare);
    box.BuildMesh(&builder);
    // The size the first template gave stays; the square template is scaled to it.
    EXPECT_EQ(box.GetWidth(), 10.0f);
    // The square template measures 8 x 3 x 9, the kept size is 10 x 2 x 12 in the same axes, hence
    // 1.25, 2/3 and 4/3.
    EXPECT_EQ(LastRecord()->scales.back(), (Vec3{10.0f / 8, 2.0f / 3, 12.0f / 9}));

    undo.stack.undo();
    EXPECT_TRUE(box.GetRoundCorner());
    EXPECT_TRUE(host.Models().Created()[1]->deleted);
    box.BuildMesh(&builder);
    // Going back to round corners loads the round template a second time, as the first copy was
    // deleted and is not kept for reuse.
    EXPECT_EQ(CreatedTemplates(), QStringList({kRound, kSquare, kRound}));

    // Setting the same value drops nothing.
    box.SetRoundCorner(true);
    box.BuildMesh(&builder);
    EXPECT_EQ(host.Models().Created().size(), 3u);
}

TEST_F(SlidingBoxTest, EachParameterEditsWithUndoAndRedo)
{
    // The value as written and as stored after clamping: a height of 0.01 becomes 0.1, and
    // innerBox is held between 0 and 1. Each stored value differs from the starting value set
    // below, since an edit that changes nothing would push no step.
    const struct
    {
        const char* property;
        QVariant value;
        QVariant stored;
    } cases[] = {
        {"width", 35.5, 35.5f},        {"height", 0.01, 0.1f},  {"length", 12.0, 12.0f},
        {"roundCorner", false, false}, {"innerBox", 1.5, 1.0f}, {"innerBox", -0.2, 0.0f},
        {"innerBox", 0.25, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        RecordingGeneratorHost stack;
        GeneratorSlidingBox fresh;
        fresh.SetHost(&stack);
        fresh.setProperty("width", 10.0);
        fresh.setProperty("height", 12.0);
        fresh.setProperty("length", 2.0);
        fresh.setProperty("innerBox", 0.5);
        const QVariant before = fresh.property(c.property);
        QSignalSpy changed(&fresh, &IGenerator::changed);
        // The four starting values were pushed as steps too, so the checks count from here.
        const int pushes = stack.pushCount;

        ASSERT_TRUE(fresh.setProperty(c.property, c.value));
        EXPECT_EQ(fresh.property(c.property), c.stored);
        EXPECT_EQ(stack.pushCount, pushes + 1);
        EXPECT_EQ(changed.count(), 1);
        stack.stack.undo();
        EXPECT_EQ(fresh.property(c.property), before);
        EXPECT_EQ(changed.count(), 2);
        stack.stack.redo();
        EXPECT_EQ(fresh.property(c.property), c.stored);
        EXPECT_EQ(changed.count(), 3);
        // Writing the stored value again, after clamping, is no change and pushes nothing.
        fresh.setProperty(c.property, c.stored);
        EXPECT_EQ(stack.pushCount, pushes + 1);
    }
}

TEST_F(SlidingBoxTest, FittingToPictures)
{
    // The front gives width and height, and without a usable front nothing changes, even if there
    // is a side picture. The length follows from the side's ratio, the left side coming first:
    // with a height of 500 and a left picture of 100 x 1000 it is 500 * 100 / 1000 = 50, where the
    // right one would have given 200. A side without height leaves the length at 2.
    const struct
    {
        const char* name;
        QMap<QString, QSizeF> pictures;
        bool changes;
        float width, height, length;
    } cases[] = {
        {"only a side picture", {{"Left", {205, 1186}}}, false, 10, 12, 2},
        {"front and right", {{"Front", {1024, 1186}}, {"Right", {205, 1186}}}, true, 1024, 1186, 205},
        {"left before right",
         {{"Front", {1000, 500}}, {"Left", {100, 1000}}, {"Right", {400, 1000}}},
         true,
         1000,
         500,
         50},
        {"only the front", {{"Front", {300, 400}}}, true, 300, 400, 2},
        {"a front without width", {{"Front", {0, 400}}, {"Left", {100, 400}}}, false, 10, 12, 2},
        {"a side picture without height", {{"Front", {300, 400}}, {"Left", {100, 0}}}, true, 300, 400, 2},
        {"the current size", {{"Front", {10, 12}}, {"Left", {2, 12}}}, false, 10, 12, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost stack;
        stack.sizes = c.pictures;
        GeneratorSlidingBox fresh;
        fresh.SetHost(&stack);
        fresh.SetWidth(10);
        fresh.SetHeight(12);
        fresh.SetLength(2);
        QSignalSpy changed(&fresh, &IGenerator::changed);

        EXPECT_EQ(fresh.FitToImages(), c.changes);
        EXPECT_FLOAT_EQ(fresh.GetWidth(), c.width);
        EXPECT_FLOAT_EQ(fresh.GetHeight(), c.height);
        EXPECT_FLOAT_EQ(fresh.GetLength(), c.length);
        // FitToImages is silent; the slot tested next is the form that records an undo step.
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST_F(SlidingBoxTest, FitSlotIsOneUndoStep)
{
    undo.SetImageSize("Front", {1024, 1186});
    undo.SetImageSize("Left", {205, 1186});
    const int pushes = undo.pushCount;
    ASSERT_TRUE(QMetaObject::invokeMethod(&box, "fitShapeToImages"));
    EXPECT_EQ(undo.pushCount, pushes + 1);
    EXPECT_FLOAT_EQ(box.GetLength(), 205);
    undo.stack.undo();
    // Undo returns to size 0, not to a template size, because this box was never built.
    EXPECT_EQ(box.GetWidth(), 0.0f);
    EXPECT_EQ(box.GetLength(), 0.0f);
}

TEST_F(SlidingBoxTest, SavesAndLoadsItsKeys)
{
    box.SetWidth(7);
    box.SetHeight(8);
    box.SetLength(9);
    box.SetRoundCorner(false);
    box.SetInnerBox(0.75f);
    MemorySaver saver;
    box.Save(&saver);
    // The record's keys are hyphenated, "round-corner" and "inner-box", while the properties are
    // named roundCorner and innerBox. The two sets of names are separate, so renaming a property
    // must leave the keys alone or old records lose their values.
    EXPECT_EQ(saver.valueOrder, QStringList({"width", "height", "length", "round-corner", "inner-box"}));
    EXPECT_EQ(saver.values["round-corner"].userType(), int(QMetaType::Bool));
    for (const char* key : {"width", "height", "length", "inner-box"})
        EXPECT_EQ(saver.values[key].userType(), int(QMetaType::Float)) << key;

    MemoryLoader loader = saver.ToLoader();
    GeneratorSlidingBox loaded;
    QSignalSpy changed(&loaded, &IGenerator::changed);
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetWidth(), 7.0f);
    EXPECT_EQ(loaded.GetHeight(), 8.0f);
    EXPECT_EQ(loaded.GetLength(), 9.0f);
    EXPECT_FALSE(loaded.GetRoundCorner());
    EXPECT_EQ(loaded.GetInnerBox(), 0.75f);
    EXPECT_EQ(changed.count(), 0);
    // Loaded after construction, the first build loads the template the record chose.
    RecordingMeshBuilder builder;
    loaded.BuildMesh(&builder);
    // Neither box has been built before this, so the list holds the loaded box's template alone:
    // the constructor creates no model, and the round default is never loaded.
    EXPECT_EQ(CreatedTemplates(), QStringList({kSquare}));

    // A record without keys keeps the current values.
    MemoryLoader empty;
    loaded.Load(&empty);
    EXPECT_EQ(loaded.GetWidth(), 7.0f);
    EXPECT_FALSE(loaded.GetRoundCorner());
}

TEST_F(SlidingBoxTest, CloneHasTheParametersAndBuildsItsOwnTemplate)
{
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    box.SetRoundCorner(false);
    box.SetInnerBox(0.5f);
    std::unique_ptr<IGenerator> clone(box.Clone());
    auto* copy = dynamic_cast<GeneratorSlidingBox*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 10.0f);
    EXPECT_FALSE(copy->GetRoundCorner());
    EXPECT_EQ(copy->GetInnerBox(), 0.5f);
    // The flag change above deleted the original's model and nothing has been built since. One
    // more model after the clone's build therefore belongs to the clone.
    const size_t before = host.Models().Created().size();
    copy->BuildMesh(&builder);
    EXPECT_EQ(host.Models().Created().size(), before + 1);
    // Without a host a parameter is still taken.
    copy->setProperty("innerBox", 2.0);
    EXPECT_EQ(copy->GetInnerBox(), 1.0f);
}

TEST_F(SlidingBoxTest, PropertiesList)
{
    const QList<QVariantMap> list = box.GetProperties();
    ASSERT_EQ(list.size(), 7);
    EXPECT_EQ(list[0].value("text").toString(), "Sliding Box");
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(list[row].value("type").toString(), "slider");
        EXPECT_FLOAT_EQ(list[row].value("min").toFloat(), 0.1f);
        EXPECT_FLOAT_EQ(list[row].value("max").toFloat(), 2000.0f);
        EXPECT_EQ(list[row].value("style").toInt(), 2114);
    }
    EXPECT_EQ(list[1].value("property").toString(), "width");
    EXPECT_EQ(list[2].value("property").toString(), "height");
    EXPECT_EQ(list[3].value("property").toString(), "length");
    EXPECT_EQ(list[4].value("type").toString(), "checkbox");
    EXPECT_EQ(list[4].value("label").toString(), "Round Corner");
    EXPECT_EQ(list[4].value("property").toString(), "roundCorner");
    EXPECT_EQ(list[4].value("order").toInt(), 0);
    EXPECT_EQ(list[5].value("type").toString(), "percent");
    EXPECT_EQ(list[5].value("label").toString(), "Inner Box");
    EXPECT_EQ(list[5].value("property").toString(), "innerBox");
    EXPECT_TRUE(list[5].value("flag").toBool());
    EXPECT_EQ(list[6].value("slot").toString(), "fitShapeToImages");
}

TEST_F(SlidingBoxTest, DestructionDeletesTheModel)
{
    {
        // The inner scope ends the generator's life before the checks. The record of the model
        // belongs to the fixture's host, so it can still be read afterwards.
        GeneratorSlidingBox temporary;
        RecordingMeshBuilder builder;
        temporary.BuildMesh(&builder);
    }
    ASSERT_EQ(host.Models().Created().size(), 1u);
    EXPECT_TRUE(host.Models().Created()[0]->deleted);
}

} // namespace
