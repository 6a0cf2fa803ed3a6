// The comb, wire and coil binders as generators: kinds and defaults, materials, the setters'
// limits and their undo commands, fitting to the cover pictures, saving and loading, cloning, the
// properties list, the template parts they collect and their script objects.
#include "generator_binder.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>

#include <QScriptEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Describes one binder kind so that the tests common to all three can loop over them. make()
// returns a new object that the caller owns; the tests put it into a unique_ptr.
struct Kind
{
    std::function<GeneratorBinder*()> make;
    int kind;
    const char* name;
    const char* id;
};

// The table holds functions rather than binders, so no generator is constructed while static
// objects are being set up, and each test gets a new one.
const Kind kKinds[] = {
    {[] { return new GeneratorBinderComb; }, 0, "Comb", "generator.Binders.Comb"},
    {[] { return new GeneratorBinderWire; }, 1, "Wire", "generator.Binders.Wire"},
    {[] { return new GeneratorBinderCoil; }, 2, "Coil", "generator.Binders.Coil"},
};

TEST(GeneratorBinderTest, KindsDefaultsAndMaterials)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<GeneratorBinder> g(k.make());
        EXPECT_EQ(g->Kind(), k.kind);
        EXPECT_EQ(g->KindName(), k.name);
        EXPECT_STREQ(g->ClassName(), k.id);
        EXPECT_EQ(g->GetCoverAngle(), 0.0f);
        // These binders have a usable size from the start, where the Angle-D one waits for its
        // template.
        EXPECT_EQ(g->GetWidth(), 8.4f);
        EXPECT_EQ(g->GetHeight(), 12.0f);
        EXPECT_EQ(g->MaterialNames(),
                  QStringList({"Front", "Paper", "Inside", "Back", "Coil", "Comb", "Leaves"}));
        // The same seven names as above in another order; both orders are fixed by this test, so a
        // new material needs a place in each list.
        EXPECT_EQ(g->MaterialOrder(),
                  QStringList({"Inside", "Leaves", "Paper", "Front", "Back", "Coil", "Comb"}));
        EXPECT_EQ(g->Materials().size(), 7);
        // "Paper" holds the page material and "Coil" the metal one.
        EXPECT_EQ(g->Materials().value("Paper").toMap().value("diffuse-texture-name").toString(),
                  ":/binders/page.png");
        EXPECT_EQ(g->Materials().value("Coil").toMap().value("reflection-level").toString(), "0.7");
        EXPECT_EQ(g->Materials().value("Front").toMap().value("diffuse-texture-name").toString(),
                  ":/binders/binder_front.png");
        // Making a binder must not load its template; the group stays empty until parts are added.
        EXPECT_TRUE(g->TemplateGroup().IsEmpty());
        // The casts start from a plain QObject pointer, so they succeed only if the class declares
        // these interfaces to Qt's meta-object system. Inheriting from them alone would not be
        // enough.
        QObject* object = g.get();
        EXPECT_TRUE(qobject_cast<ISerializable*>(object));
        EXPECT_TRUE(qobject_cast<IScriptable*>(object));
        EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    }
}

TEST(GeneratorBinderTest, EachKindNamesItsBindingsTemplateParts)
{
    GeneratorBinderCoil coil;
    // Slots 0 to 3 take the parts with holes, from the cover to the leaves, and slots 4 to 6 the
    // top, middle and bottom of the binding itself.
    std::array<QString, 7> names;
    coil.MakeBindingPartNames(names);
    EXPECT_EQ(QStringList(names.begin(), names.end()),
              QStringList({"CoilHole", "CoilInsideHole", "CoilPaperHole", "CoilLeavesHole",
                           "CoilBinderTop_High", "CoilBinderMid_High", "CoilBinderBottom_High"}));
    GeneratorBinderComb comb;
    // The array is filled a second time, so the checks below also show that the coil's names are
    // overwritten.
    comb.MakeBindingPartNames(names);
    EXPECT_EQ(names[0], "CombHole");
    EXPECT_EQ(names[5], "CombBinderMid_High");
}

// One value given to a setter, what must be stored afterwards, and the number of undo commands,
// which is also the number of changed() signals.
struct SetterCase
{
    const char* property;
    float value, stored;
    int pushes;
};

TEST(GeneratorBinderTest, SettersLimitTheirValuesAndPushOneCommandForAChange)
{
    // A command depends on the stored value after limiting, not on the value given. An angle of
    // -0.2 or NaN becomes 0, which is the default already, so nothing is pushed; a height of NaN
    // becomes 0.1, which differs from 12 and counts as a change.
    const SetterCase cases[] = {
        {"coverAngle", 1.5f, 1, 1},  {"coverAngle", -0.2f, 0, 0}, {"coverAngle", 0.25f, 0.25f, 1},
        {"coverAngle", NAN, 0, 0},   {"width", 0.05f, 0.1f, 1},   {"width", 5000, 5000, 1},
        {"width", 8.4f, 8.4f, 0},    {"width", -1, 0.1f, 1},      {"height", 0.1f, 0.1f, 1},
        {"height", 30.5f, 30.5f, 1}, {"height", NAN, 0.1f, 1},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.value));
        // Host and binder are new for each row, so every case starts from the defaults and from a
        // count of zero.
        RecordingGeneratorHost host;
        GeneratorBinderWire g;
        g.SetHost(&host);
        QSignalSpy changed(&g, &IGenerator::changed);
        // setProperty() returns false for a name that isn't a declared property, so a misspelt
        // name in the table stops the test here.
        ASSERT_TRUE(g.setProperty(c.property, c.value));
        EXPECT_EQ(g.property(c.property).toFloat(), c.stored);
        EXPECT_EQ(host.pushCount, c.pushes);
        EXPECT_EQ(changed.count(), c.pushes);
    }
    // Undo and redo swap the value, one changed() each.
    RecordingGeneratorHost host;
    GeneratorBinderComb g;
    g.SetHost(&host);
    g.SetCoverAngle(0.5f);
    // The spy comes after the first change, so the count of two is one signal for the undo and one
    // for the redo.
    QSignalSpy changed(&g, &IGenerator::changed);
    host.stack.undo();
    EXPECT_EQ(g.GetCoverAngle(), 0.0f);
    host.stack.redo();
    EXPECT_EQ(g.GetCoverAngle(), 0.5f);
    EXPECT_EQ(changed.count(), 2);
}

TEST(GeneratorBinderTest, TheBinderTakesTheFrontPictureSizeElseTheBackOne)
{
    // Here fits means that the size really changes, which must show as one command and one signal.
    struct FitCase
    {
        const char* name;
        QMap<QString, QSizeF> sizes;
        bool fits;
        float width, height;
    };
    // The presence of a front picture decides, not whether it can be used: a front of 0 by 0
    // leaves the size alone although the back would do. In the last row the picture matches the
    // current size, so no command is due.
    const FitCase cases[] = {
        {"front", {{"Front", QSizeF(512, 711)}, {"Back", QSizeF(10, 10)}}, true, 512, 711},
        {"back alone", {{"Back", QSizeF(20, 30)}}, true, 20, 30},
        {"unusable front hides the back",
         {{"Front", QSizeF(0, 0)}, {"Back", QSizeF(20, 30)}},
         false,
         8.4f,
         12},
        {"other pictures", {{"Inside", QSizeF(20, 30)}, {"Paper", QSizeF(2, 3)}}, false, 8.4f, 12},
        {"already that size", {{"Front", QSizeF(8.4f, 12)}}, false, 8.4f, 12},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost host;
        host.sizes = c.sizes;
        GeneratorBinderCoil g;
        g.SetHost(&host);
        // An angle other than the default shows that the fit leaves it alone. Setting it pushes a
        // command of its own, which is why the count is taken only afterwards.
        g.SetCoverAngle(0.3f);
        QSignalSpy changed(&g, &IGenerator::changed);
        const int pushes = host.pushCount;
        g.fitShapeToImages();
        EXPECT_EQ(g.GetWidth(), c.width);
        EXPECT_EQ(g.GetHeight(), c.height);
        EXPECT_EQ(g.GetCoverAngle(), 0.3f);
        EXPECT_EQ(host.pushCount - pushes, c.fits ? 1 : 0);
        EXPECT_EQ(changed.count(), c.fits ? 1 : 0);
        // Width and height go back in a single undo step, which adds the second signal.
        if (c.fits) {
            host.stack.undo();
            EXPECT_EQ(g.GetWidth(), 8.4f);
            EXPECT_EQ(g.GetHeight(), 12.0f);
            EXPECT_EQ(changed.count(), 2);
        }
    }
    // The host's own fit: no command, no signal.
    RecordingGeneratorHost host;
    host.SetImageSize("Front", QSizeF(30, 40));
    GeneratorBinderComb g;
    g.SetHost(&host);
    QSignalSpy changed(&g, &IGenerator::changed);
    // This way of fitting changes the size and reports success but leaves the undo stack
    // untouched, unlike the fitShapeToImages() slot above.
    EXPECT_TRUE(g.FitToImages());
    EXPECT_EQ(g.GetWidth(), 30.0f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(host.pushCount, 0);
}

TEST(GeneratorBinderTest, SavingAndLoadingTakeThreeValuesAsTheyAre)
{
    GeneratorBinderWire g;
    g.SetCoverAngle(0.75f);
    g.SetWidth(20);
    MemorySaver saver;
    g.Save(&saver);
    // The order of the keys is part of the check, and it differs from the Angle-D binder, which
    // writes the angle last and has a thickness as well.
    EXPECT_EQ(saver.valueOrder, QStringList({"cover-angle", "width", "height"}));
    for (const QString& key : saver.valueOrder)
        EXPECT_EQ(saver.values.value(key).userType(), int(QMetaType::Float)) << key.toStdString();
    EXPECT_EQ(saver.values.value("cover-angle").toFloat(), 0.75f);

    // Unclamped, and a missing key keeps the field.
    GeneratorBinderWire loaded;
    // The height is set away from its default of 12, so that a kept field can be told from one
    // that was reset.
    loaded.SetHeight(33);
    QSignalSpy changed(&loaded, &IGenerator::changed);
    MemoryLoader loader;
    // The angle of 3 is beyond the setter's limit of 1, so it shows that Load() writes the field
    // without going through the setter.
    loader.SetValue("width", 5000.0f);
    loader.SetValue("cover-angle", 3.0f);
    loaded.Load(&loader);
    EXPECT_EQ(loader.asked, QStringList({"cover-angle", "width", "height"}));
    EXPECT_EQ(loaded.GetWidth(), 5000.0f);
    EXPECT_EQ(loaded.GetCoverAngle(), 3.0f);
    EXPECT_EQ(loaded.GetHeight(), 33.0f);
    // The setter above ran before any loading but also before the spy was made, so zero means that
    // Load() itself sends no signal.
    EXPECT_EQ(changed.count(), 0);
    MemoryLoader text;
    // A key that is there but isn't a number reads as 0 and replaces the 33, unlike a missing key,
    // which leaves the field as it is.
    text.values.insert("height", "tall");
    loaded.Load(&text);
    EXPECT_EQ(loaded.GetHeight(), 0.0f);
}

// Run for each kind, because a clone made through the common base must still come out as the right
// derived class.
TEST(GeneratorBinderTest, ACloneHasTheKindAndValuesButNoHostAndNoTemplate)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        RecordingGeneratorHost host;
        std::unique_ptr<GeneratorBinder> g(k.make());
        g->SetHost(&host);
        g->SetCoverAngle(0.4f);
        g->SetWidth(11);
        g->SetHeight(15);
        // One part is added by hand, so the original's template group isn't empty and the copy's
        // empty group is a real difference.
        g->AddMesh("CoverMain", {Vertex{}}, {}, "Front", {});
        std::unique_ptr<IGenerator> clone(g->Clone());
        // The cast gives null for a foreign type, and the assertion below ends the test before the
        // pointer is used.
        GeneratorBinder* copy = dynamic_cast<GeneratorBinder*>(clone.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Kind(), k.kind);
        EXPECT_STREQ(copy->ClassName(), k.id);
        EXPECT_EQ(copy->GetCoverAngle(), 0.4f);
        EXPECT_EQ(copy->GetWidth(), 11.0f);
        EXPECT_EQ(copy->GetHeight(), 15.0f);
        EXPECT_TRUE(copy->TemplateGroup().IsEmpty());
        EXPECT_EQ(copy->Materials(), g->Materials());
        // The copy must change its own width without reaching the original's undo stack, so the
        // count is compared across the call.
        const int pushes = host.pushCount;
        copy->SetWidth(2);
        EXPECT_EQ(copy->GetWidth(), 2.0f);
        EXPECT_EQ(host.pushCount, pushes);
    }
}

TEST(GeneratorBinderTest, ThePropertiesListHasItsFourRowsUnderTheKindsTitle)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<GeneratorBinder> g(k.make());
        const QList<QVariantMap> list = g->GetProperties();
        // The four rows of the test's name come after the title in row 0, which makes five
        // entries.
        ASSERT_EQ(list.size(), 5);
        EXPECT_EQ(list[0].value("text").toString(), QString("Binder: ") + k.name);
        EXPECT_EQ(list[1].value("type").toString(), "percent");
        EXPECT_EQ(list[1].value("property").toString(), "coverAngle");
        EXPECT_EQ(list[1].value("label").toString(), "Cover angle");
        // Width and height have the same slider. Its upper end of 2000 is the slider's own limit,
        // as the setters take 5000 too.
        for (int row : {2, 3}) {
            EXPECT_EQ(list[row].value("type").toString(), "slider");
            EXPECT_EQ(list[row].value("min").toFloat(), 0.1f);
            EXPECT_EQ(list[row].value("max").toFloat(), 2000.0f);
            EXPECT_EQ(list[row].value("style").toInt(), 2114);
            EXPECT_EQ(list[row].value("precision").toInt(), 1);
        }
        EXPECT_EQ(list[2].value("property").toString(), "width");
        EXPECT_EQ(list[3].value("property").toString(), "height");
        EXPECT_EQ(list[4].value("type").toString(), "button");
        EXPECT_EQ(list[4].value("slot").toString(), "fitShapeToImages");
    }
}

TEST(GeneratorBinderTest, CollectedTemplatePartsKeepTheirOrderNamesAndBoxes)
{
    GeneratorBinderComb g;
    // The braces set the vertex's other fields to zero, so only the position matters in the
    // checks.
    auto at = [](float x, float y, float z) {
        Vertex v{};
        v.pos = {x, y, z};
        return v;
    };
    // The binder itself is used as a mesh builder here: parts are sent to it between Begin() and
    // End(), and it stores them as its template.
    g.Begin();
    g.AddMesh("CombHole", {at(0, 0, 0), at(1, 2, 3)}, {0, 1, 0}, "Front", {{"a", 1}});
    // A second part with a name already used must be kept as a part of its own, while Find() goes
    // on returning the first one.
    g.AddMesh("CombHole", {at(-1, 0, 5)}, {}, "Inside", {});
    // A part without vertices keeps its place in the list. Its box stays invalid and must not
    // disturb the box of the group.
    g.AddMesh("Empty", {}, {}, "Leaves", {});
    g.End();
    const MeshPartGroup& group = g.TemplateGroup();
    ASSERT_EQ(group.Parts().size(), 3u);
    EXPECT_EQ(group.Parts()[0]->material, "Front");
    EXPECT_EQ(group.Parts()[0]->parameters, (QVariantMap{{"a", 1}}));
    EXPECT_EQ(group.Parts()[1]->name, "CombHole");
    EXPECT_EQ(group.Find("CombHole"), group.Parts()[0].get());
    EXPECT_FALSE(group.Parts()[2]->box.IsValid());
    // Both values come from the second part: x goes down to -1 where the first part starts at 0,
    // and z goes up to 5 where the first ends at 3.
    EXPECT_EQ(group.Box().min.x, -1.0f);
    EXPECT_EQ(group.Box().max.z, 5.0f);
}

// One script statement and the state expected after it, whether it succeeds or throws.
struct ScriptCase
{
    const char* script;
    const char* error; // part of the error text; null when the statement must succeed
    const char* property;
    float expected;
    int pushes;
};

TEST(GeneratorBinderTest, ScriptsReadAndWriteTheThreeValuesWithinTheirRanges)
{
    // Scripts are stricter than the setters: an angle of 1.5 or a width of 0.05 is refused, not
    // limited, and 5000 is refused although SetWidth() takes it. The ends of the range, 0.1 and
    // 2000, are allowed. The last row only reads; a value that differs from itself would be NaN.
    const ScriptCase cases[] = {
        {"binder.coverAngle = 1", nullptr, "coverAngle", 1, 1},
        {"binder.coverAngle = 1.5", "coverAngle", "coverAngle", 0, 0},
        {"binder.coverAngle = 'open'", "coverAngle", "coverAngle", 0, 0},
        {"binder.width = 2000", nullptr, "width", 2000, 1},
        {"binder.width = 5000", "width", "width", 8.4f, 0},
        {"binder.width = 0.05", "width", "width", 8.4f, 0},
        {"binder.height = 0.1", nullptr, "height", 0.1f, 1},
        {"binder.height = NaN", "height", "height", 12, 0},
        {"if (binder.width !== binder.width || Math.abs(binder.height - 12) > 1e-6) throw new Error('read')",
         nullptr, "height", 12, 0},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        RecordingGeneratorHost host;
        GeneratorBinderWire g;
        g.SetHost(&host);
        // The engine is declared after the binder and owns the script object, so both are
        // destroyed while the binder still exists.
        QScriptEngine engine;
        engine.globalObject().setProperty(
            "binder", engine.newQObject(g.CreateScriptObject(), QScriptEngine::ScriptOwnership));
        const QScriptValue result = engine.evaluate(c.script);
        // After an uncaught exception evaluate() returns the error itself, so its text can be
        // searched for the property's name.
        if (c.error) {
            ASSERT_TRUE(engine.hasUncaughtException());
            EXPECT_TRUE(result.toString().contains(c.error)) << result.toString().toStdString();
        } else {
            EXPECT_FALSE(engine.hasUncaughtException()) << result.toString().toStdString();
        }
        EXPECT_FLOAT_EQ(g.property(c.property).toFloat(), c.expected);
        EXPECT_EQ(host.pushCount, c.pushes);
    }
    // The fit slot, and a script that outlives its binder.
    RecordingGeneratorHost host;
    host.SetImageSize("Front", QSizeF(20, 25));
    QScriptEngine engine;
    // The binder is made with new so that it can be deleted in the middle of the test while the
    // engine and its script object live on.
    GeneratorBinderComb* g = new GeneratorBinderComb;
    g->SetHost(&host);
    engine.globalObject().setProperty(
        "binder", engine.newQObject(g->CreateScriptObject(), QScriptEngine::ScriptOwnership));
    engine.evaluate("binder.fitToImages()");
    EXPECT_FALSE(engine.hasUncaughtException());
    EXPECT_EQ(g->GetWidth(), 20.0f);
    // A fit started from a script can be undone, as it pushes a command like the slot does.
    EXPECT_EQ(host.pushCount, 1);
    // The engine owns the script object, so that object outlives the binder. Writing through it
    // afterwards must end in a script error and must not touch the deleted binder.
    delete g;
    engine.evaluate("binder.width = 5");
    EXPECT_TRUE(engine.hasUncaughtException());
}

} // namespace
