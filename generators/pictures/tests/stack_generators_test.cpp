// The picture stack, the stack plus one and the fan: defaults, the setters' limits and their undo
// commands, the count that must lie in 1 .. 100, fitting, saving and loading, cloning, the
// properties lists and the meshes they hand to the host.
#include "image_generator.h"
#include "picture_checks.h"
#include "stack_generator_kinds.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>

#include <vorta/Exceptions.h>

#include <QSignalSpy>
#include <memory>

namespace {

// Describes one of the three generators to the tests below, which loop over kKinds and so check
// the shared behaviour once for each kind. The property that differs is reached by name through
// own, which lets one test body handle twist, imageDistance and spread alike.
struct Kind
{
    const char* name;
    // Returns a new generator that the caller owns; the tests put it straight into a unique_ptr.
    std::function<BaseStackGenerator*()> make;
    const char* id;
    const char* own; // the kind's own property
    // Both the value of a new generator and the one that loading falls back to when ownKey is
    // missing.
    float ownDefault;
    const char* ownKey; // its saved key
    const char* title;  // of its properties list
    const char* ownRow; // its properties row
};

// The order is fixed: SetterCase and MeshCase refer to a kind by its index here, 0 for the stack,
// 1 for the stack plus one and 2 for the fan.
const Kind kKinds[] = {
    {"stack", [] { return new ImageStackGenerator; }, "generator.Images.Stack", "twist", 0.0f, "stack-twist",
     "Image Stack", "slider|Twist|twist|-100|100|680|3"},
    {"stack plus one", [] { return new ImageStackPlusOneGenerator; }, "generator.Images.StackPlus1",
     "imageDistance", 0.5f, "image-distance", "Image Stack + 1", "percent|Image Distance|imageDistance|true"},
    {"fan", [] { return new ImageFanGenerator; }, "generator.Images.Fan", "spread", 0.5f, "fan-spread",
     "Image Fan", "percent|Spread|spread|true"},
};

TEST(StackGeneratorsTest, NewKindsHaveTheCommonDefaultsTheirOwnValueAndFourMaterials)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<BaseStackGenerator> g(k.make());
        EXPECT_EQ(g->GetWidth(), 25.0f);
        EXPECT_EQ(g->GetHeight(), 18.0f);
        EXPECT_EQ(g->GetCorner(), 0.02f);
        EXPECT_EQ(g->GetThickness(), 0.03f);
        EXPECT_EQ(g->GetSpace(), 0.01f);
        EXPECT_EQ(g->GetDisorder(), 0.0f);
        EXPECT_EQ(g->GetNumberImages(), 20);
        EXPECT_EQ(g->property(k.own).toFloat(), k.ownDefault);
        // This list has an order of its own, while the keys of Materials() further down come out
        // sorted because that is a map.
        EXPECT_EQ(g->MaterialNames(), QStringList({"Image", "Back", "Border", "Side"}));
        EXPECT_TRUE(g->MaterialOrder().isEmpty());
        EXPECT_STREQ(g->ClassName(), k.id);
        EXPECT_EQ(g->Materials().keys(), QStringList({"Back", "Border", "Image", "Side"}));
        // The stacks use the same material parameters as the single card, so a change to one must
        // be made to both.
        EXPECT_EQ(g->Materials(), ImageGenerator().Materials());
        // Going through QObject makes the casts below depend on the interfaces declared to Qt's
        // meta-object system, not merely on C++ inheritance.
        QObject* object = g.get();
        EXPECT_TRUE(qobject_cast<ISerializable*>(object));
        EXPECT_TRUE(qobject_cast<IScriptable*>(object));
        EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.IUserInterfaceProperties"));
    }
    EXPECT_STREQ(ImageStackGenerator::staticClassName(), ImageStackGenerator().ClassName());
    EXPECT_STREQ(ImageStackPlusOneGenerator::staticClassName(), ImageStackPlusOneGenerator().ClassName());
    EXPECT_STREQ(ImageFanGenerator::staticClassName(), ImageFanGenerator().ClassName());
}

// One write through the property system. Every case starts from a new generator, so pushes is
// judged against the default value.
struct SetterCase
{
    int kind; // index into kKinds; -1 for every kind
    const char* property;
    QVariant value;
    QVariant stored;
    // Also the expected number of changed signals.
    int pushes;
};

// Values out of range are limited, not refused, and the comparison with the current value comes
// after limiting. Disorder -1 becomes 0, which is already the default, so nothing is pushed;
// spread NaN becomes 0 and differs from the default 0.5, so one command is pushed. NaN ends at the
// lower limit, which for width and height is 0.0001. Width 3000 is kept, although the slider stops
// at 2000.
TEST(StackGeneratorsTest, SettersLimitTheirValuesAndPushOneCommandForAChange)
{
    const SetterCase cases[] = {
        {-1, "width", 0.0f, 0.0001f, 1},      {-1, "width", -3.0f, 0.0001f, 1},
        {-1, "width", 3000.0f, 3000.0f, 1},   {-1, "height", NAN, 0.0001f, 1},
        {-1, "height", 18.0f, 18.0f, 0},      {-1, "corner", 1.5f, 1.0f, 1},
        {-1, "corner", -0.5f, 0.0f, 1},       {-1, "thickness", 2.0f, 1.0f, 1},
        {-1, "thickness", 0.03f, 0.03f, 0},   {-1, "space", 250.0f, 100.0f, 1},
        {-1, "space", -1.0f, 0.0f, 1},        {-1, "space", 50.0f, 50.0f, 1},
        {-1, "disorder", 3.0f, 1.0f, 1},      {-1, "disorder", -1.0f, 0.0f, 0},
        {-1, "disorder", NAN, 0.0f, 0},       {-1, "numberImages", 1, 1, 1},
        {-1, "numberImages", 100, 100, 1},    {-1, "numberImages", 20, 20, 0},
        {0, "twist", 250.0f, 100.0f, 1},      {0, "twist", -250.0f, -100.0f, 1},
        {0, "twist", -42.0f, -42.0f, 1},      {0, "twist", 0.0f, 0.0f, 0},
        {1, "imageDistance", -1.0f, 0.0f, 1}, {1, "imageDistance", 1.5f, 1.0f, 1},
        {1, "imageDistance", 0.5f, 0.5f, 0},  {2, "spread", 2.0f, 1.0f, 1},
        {2, "spread", 0.25f, 0.25f, 1},       {2, "spread", NAN, 0.0f, 1},
    };
    for (const SetterCase& c : cases) {
        for (int k = 0; k < 3; ++k) {
            // Kind -1 runs the case for each of the three; any other number picks the kind at that
            // index.
            if (c.kind != -1 && c.kind != k)
                continue;
            SCOPED_TRACE(std::string(kKinds[k].name) + " " + c.property + " " +
                         c.value.toString().toStdString());
            RecordingGeneratorHost host;
            std::unique_ptr<BaseStackGenerator> g(kKinds[k].make());
            g->SetHost(&host);
            QSignalSpy changed(g.get(), &IGenerator::changed);
            // True means that the property exists and took the value's type. It says nothing about
            // limiting, which the next line checks.
            ASSERT_TRUE(g->setProperty(c.property, c.value));
            EXPECT_EQ(g->property(c.property), c.stored);
            EXPECT_EQ(host.pushCount, c.pushes);
            EXPECT_EQ(changed.count(), c.pushes);
        }
    }
}

// The count is the one common setter that throws instead of limiting, and it must do so before it
// stores or pushes anything.
TEST(StackGeneratorsTest, ACountOutsideOneToAHundredIsRefusedWithoutAChange)
{
    for (int count : {0, -1, 101, 1000}) {
        SCOPED_TRACE(count);
        RecordingGeneratorHost host;
        // Any kind would do, as the setter belongs to the base class; the exception names
        // BaseStackGenerator too.
        ImageFanGenerator g;
        g.SetHost(&host);
        try {
            g.SetNumberImages(count);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const InvalidParameterException& e) {
            EXPECT_EQ(e.GetFunction(), "BaseStackGenerator::SetNumberImages");
            EXPECT_EQ(e.GetParameter(), "i");
            EXPECT_EQ(e.GetMessage(), "Number of images must be in range [1:100]");
        }
        // Still the default of 20 after the refusal.
        EXPECT_EQ(g.GetNumberImages(), 20);
        EXPECT_EQ(host.pushCount, 0);
    }
}

TEST(StackGeneratorsTest, UndoAndRedoSwapTheValuesAndEmitOnceEach)
{
    RecordingGeneratorHost host;
    ImageStackGenerator g;
    g.SetHost(&host);
    g.SetNumberImages(7);
    g.SetTwist(30);
    g.SetSpace(0.5f);
    // Created after the three setters, so it counts only the signals from undo and redo.
    QSignalSpy changed(&g, &IGenerator::changed);
    // Two steps back revert the space and then the twist, the last two changes. The count of 7 was
    // set first and stays.
    host.stack.undo();
    host.stack.undo();
    EXPECT_EQ(g.GetSpace(), 0.01f);
    EXPECT_EQ(g.GetTwist(), 0.0f);
    EXPECT_EQ(g.GetNumberImages(), 7);
    EXPECT_EQ(changed.count(), 2);
    host.stack.undo();
    EXPECT_EQ(g.GetNumberImages(), 20);
    host.stack.redo();
    host.stack.redo();
    host.stack.redo();
    EXPECT_EQ(g.GetNumberImages(), 7);
    EXPECT_EQ(g.GetTwist(), 30.0f);
    EXPECT_EQ(g.GetSpace(), 0.5f);
    // Two undos, one more undo and three redos make six signals.
    EXPECT_EQ(changed.count(), 6);
    // Undo and redo apply the old and new values without pushing commands of their own, so the
    // stack still holds the original three.
    EXPECT_EQ(host.stack.count(), 3);
}

// The front picture decides whenever the host has a size for it, even an unusable one: with a
// front of 0 x 600 the back's 800 x 600 is not tried and the shape keeps 25 x 18. The back counts
// only when there is no front, and the pictures of other materials are ignored.
TEST(StackGeneratorsTest, TheCardsTakeTheFrontPictureSizeElseTheBackOne)
{
    struct FitCase
    {
        const char* name;
        QMap<QString, QSizeF> sizes;
        // Whether the fit changes the shape. It is false as well when the picture has the shape's
        // current size, since no command is pushed for that.
        bool fits;
        float width, height;
    };
    const FitCase cases[] = {
        {"front", {{"Image", QSizeF(800, 600)}, {"Back", QSizeF(30, 20)}}, true, 800, 600},
        {"back alone", {{"Back", QSizeF(300, 200)}}, true, 300, 200},
        {"unusable front hides the back",
         {{"Image", QSizeF(0, 600)}, {"Back", QSizeF(800, 600)}},
         false,
         25,
         18},
        {"no pictures", {{"Side", QSizeF(8, 6)}}, false, 25, 18},
        {"already that size", {{"Image", QSizeF(25, 18)}}, false, 25, 18},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost host;
        host.sizes = c.sizes;
        ImageStackPlusOneGenerator g;
        g.SetHost(&host);
        QSignalSpy changed(&g, &IGenerator::changed);
        // The slot behind the "Fit to images" button: one command for both sizes and one signal.
        g.fitShapeToImages();
        EXPECT_EQ(g.GetWidth(), c.width);
        EXPECT_EQ(g.GetHeight(), c.height);
        EXPECT_EQ(host.pushCount, c.fits ? 1 : 0);
        EXPECT_EQ(changed.count(), c.fits ? 1 : 0);
        if (c.fits) {
            // One undo restores width and height together.
            host.stack.undo();
            EXPECT_EQ(g.GetWidth(), 25.0f);
            EXPECT_EQ(g.GetHeight(), 18.0f);
        }
    }
    // The host's own fit: no command, no signal.
    RecordingGeneratorHost host;
    host.SetImageSize("Back", QSizeF(40, 30));
    ImageFanGenerator g;
    g.SetHost(&host);
    QSignalSpy changed(&g, &IGenerator::changed);
    // Unlike the slot, this changes the sizes silently and reports success by its return value,
    // which leaves undo and notification to the caller.
    EXPECT_TRUE(g.FitToImages());
    EXPECT_EQ(g.GetWidth(), 40.0f);
    EXPECT_EQ(g.GetHeight(), 30.0f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(host.pushCount, 0);
}

TEST(StackGeneratorsTest, SavingWritesTheCommonValuesThenTheKindsOwn)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<BaseStackGenerator> g(k.make());
        // No host is set here: the setters must store their values without one.
        g->SetNumberImages(42);
        MemorySaver saver;
        g->Save(&saver);
        // The base class's seven values come first and the kind's own follows. Loading asks for
        // the keys in this same order.
        EXPECT_EQ(saver.valueOrder, QStringList({"width", "height", "corner", "thickness", "space",
                                                 "number-of-images", "disorder", k.ownKey}));
        for (const QString& key : saver.valueOrder) {
            // The count is saved as an int and everything else as a float.
            const int type = key == "number-of-images" ? int(QMetaType::Int) : int(QMetaType::Float);
            EXPECT_EQ(saver.values.value(key).userType(), type) << key.toStdString();
        }
        EXPECT_EQ(saver.values.value("number-of-images").toInt(), 42);
        EXPECT_EQ(saver.values.value(k.ownKey).toFloat(), k.ownDefault);
    }
}

// Loading bypasses the setters: nothing is limited, nothing is pushed and no signal is sent.
TEST(StackGeneratorsTest, LoadingTakesStoredValuesAsTheyAreAndFixedDefaultsForMissingKeys)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        RecordingGeneratorHost host;
        std::unique_ptr<BaseStackGenerator> g(k.make());
        g->SetHost(&host);
        // These values are moved off their defaults first. Otherwise a missing key that kept the
        // current value would look the same as one that restored the default.
        g->SetWidth(3);
        g->SetNumberImages(5);
        g->SetDisorder(0.5f);
        g->setProperty(k.own, 0.75f);
        QSignalSpy changed(g.get(), &IGenerator::changed);
        // The setters above have already pushed commands, so loading is measured from this number.
        const int pushes = host.pushCount;

        MemoryLoader loader;
        // Beyond the setter's limit of 100, as corner 5 is beyond its limit of 1; both must be
        // kept as stored. The count of 100 is the highest that loading accepts.
        loader.SetValue("space", 300.0f);
        loader.SetValue("corner", 5.0f);
        loader.SetValue("number-of-images", 100);
        g->Load(&loader);
        EXPECT_EQ(loader.asked, QStringList({"width", "height", "corner", "thickness", "space",
                                             "number-of-images", "disorder", k.ownKey}));
        // The record has no width, so the 3 set above gives way to the fixed default.
        EXPECT_EQ(g->GetWidth(), 25.0f);
        EXPECT_EQ(g->GetHeight(), 18.0f);
        EXPECT_EQ(g->GetCorner(), 5.0f);
        EXPECT_EQ(g->GetThickness(), 0.03f);
        EXPECT_EQ(g->GetSpace(), 300.0f);
        EXPECT_EQ(g->GetNumberImages(), 100);
        EXPECT_EQ(g->GetDisorder(), 0.0f);
        EXPECT_EQ(g->property(k.own).toFloat(), k.ownDefault);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(host.pushCount, pushes);
    }
    // The own value is not limited either.
    ImageStackGenerator stack;
    MemoryLoader loader;
    loader.SetValue("stack-twist", 300.0f);
    stack.Load(&loader);
    EXPECT_EQ(stack.GetTwist(), 300.0f);
}

// Loading either takes the whole record or nothing. Width and space are read before the count, so
// their values have to be held back until the count has passed its check.
TEST(StackGeneratorsTest, ARecordWithABadCountIsRefusedAndChangesNothing)
{
    for (int count : {0, 101, -5}) {
        SCOPED_TRACE(count);
        ImageStackGenerator g;
        g.SetWidth(3);
        g.SetTwist(20);
        MemoryLoader loader;
        loader.SetValue("width", 40.0f);
        loader.SetValue("space", 0.5f);
        loader.SetValue("number-of-images", count);
        loader.SetValue("stack-twist", 80.0f);
        try {
            g.Load(&loader);
            ADD_FAILURE() << "no exception";
        } catch (const InvalidParameterException& e) {
            // The function and parameter names tell a refusal by Load from one by SetNumberImages,
            // which has the same message.
            EXPECT_EQ(e.GetFunction(), "BaseStackGenerator::Load");
            EXPECT_EQ(e.GetParameter(), "nNumberImages");
            EXPECT_EQ(e.GetMessage(), "Number of images must be in range [1:100]");
        }
        // Nothing taken from the refused record; neither the disorder nor the own key is read.
        EXPECT_EQ(g.GetWidth(), 3.0f);
        EXPECT_EQ(g.GetSpace(), 0.01f);
        EXPECT_EQ(g.GetNumberImages(), 20);
        EXPECT_EQ(g.GetTwist(), 20.0f);
        // The read stops at the bad count, so the keys that follow it in the order are never asked
        // for.
        EXPECT_FALSE(loader.asked.contains("disorder"));
        EXPECT_FALSE(loader.asked.contains("stack-twist"));
    }
}

// Every value set here differs from its default, so a property forgotten in cloning shows up as a
// mismatch.
TEST(StackGeneratorsTest, ACloneCarriesTheEightValuesButNoHost)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        RecordingGeneratorHost host;
        std::unique_ptr<BaseStackGenerator> g(k.make());
        g->SetHost(&host);
        g->SetWidth(40);
        g->SetHeight(7);
        g->SetCorner(0.3f);
        g->SetThickness(0.2f);
        g->SetSpace(0.4f);
        g->SetDisorder(0.6f);
        g->SetNumberImages(9);
        g->setProperty(k.own, 0.8f);
        std::unique_ptr<IGenerator> clone(g->Clone());
        ASSERT_TRUE(clone);
        EXPECT_STREQ(clone->metaObject()->className(), g->metaObject()->className());
        for (const char* name :
             {"width", "height", "corner", "thickness", "space", "disorder", "numberImages", k.own})
            EXPECT_EQ(clone->property(name), g->property(name)) << name;
        // The cast relies on the clone being of the same class, which the comparison of class
        // names above checks.
        EXPECT_EQ(static_cast<BaseStackGenerator*>(clone.get())->Materials(), g->Materials());
        const int pushes = host.pushCount;
        // If the clone had taken over the host, this change would push a command there. It must
        // also leave the original's width at 40.
        clone->setProperty("width", 99.0f);
        EXPECT_EQ(clone->property("width").toFloat(), 99.0f);
        EXPECT_EQ(host.pushCount, pushes);
        EXPECT_EQ(g->GetWidth(), 40.0f);
    }
}

// The rows come in a fixed order, with the kind's own row between Space and Disorder. Slider
// ranges are narrower than what the setters accept: Space slides from 0 to 1, but the setter takes
// values up to 100.
TEST(StackGeneratorsTest, EachPropertiesListHasItsTenRowsUnderItsTitle)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<BaseStackGenerator> g(k.make());
        EXPECT_EQ(DescribeProperties(g->GetProperties()),
                  QStringList({
                      QString("title|") + k.title,
                      "slider|Width|width|0.1|2000|2114|1",
                      "slider|Height|height|0.1|2000|2114|1",
                      "slider|Thickness|thickness|0|1|2114|2",
                      "button|Fit to images|fitShapeToImages",
                      "percent|Corner|corner|true",
                      "label||0|0|0|",
                      "slider|Number of images|numberImages|1|100|40|3",
                      "slider|Space|space|0|1|2114|2",
                      k.ownRow,
                      "percent|Disorder|disorder|true",
                  }));
    }
}

// Each card gives three parts, or two when its thickness is 0, since it then has no Side. Twenty
// cards make 60 parts and the leaning card of the stack plus one brings them to 63; four flat
// cards and the leaning one make 5 x 2 = 10.
TEST(StackGeneratorsTest, TheMeshHoldsEveryCardsPartsWithTheirMaterials)
{
    struct MeshCase
    {
        int kind;
        int count;
        float thickness;
        int parts;
    };
    const MeshCase cases[] = {
        {0, 20, 0.03f, 60}, {1, 20, 0.03f, 63}, {2, 20, 0.03f, 60}, {0, 1, 0.03f, 3},
        {1, 1, 0.03f, 6},   {2, 3, 0.0f, 6},    {1, 4, 0.0f, 10},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(std::string(kKinds[c.kind].name) + " " + std::to_string(c.count));
        std::unique_ptr<BaseStackGenerator> g(kKinds[c.kind].make());
        g->SetNumberImages(c.count);
        g->SetThickness(c.thickness);
        RecordingMeshBuilder builder;
        g->BuildMesh(&builder);
        // The two extra calls are Begin and End around the parts.
        ASSERT_EQ(builder.calls.size(), c.parts + 2);
        EXPECT_EQ(builder.calls.front(), "Begin");
        EXPECT_EQ(builder.calls.back(), "End");
        ASSERT_EQ(int(builder.parts.size()), c.parts);
        // The parts of one card follow each other in this order, so the remainder of the index
        // tells which part of a card is expected.
        const QStringList card =
            c.thickness > 0 ? QStringList({"Side", "Image", "Back"}) : QStringList({"Image", "Back"});
        for (int i = 0; i < c.parts; ++i) {
            const RecordingMeshBuilder::Part& part = builder.parts[i];
            EXPECT_EQ(part.name, card[i % card.size()]);
            EXPECT_EQ(part.material, part.name);
            // Each part also carries the parameters of the material it is named after.
            EXPECT_EQ(part.parameters, g->Materials().value(part.name).toMap());
            EXPECT_TRUE(AllFinite(part.vertices));
        }
    }
}

// Each kind turns its own property into a number for its layout. Checking the resulting vertices
// catches a wrong scale or sign that the getters would not show.
TEST(StackGeneratorsTest, TheKindsValuesReachTheirLayouts)
{
    // The stack's twist arrives as a fraction: 100 turns the second of two cards across the first.
    ImageStackGenerator stack;
    stack.SetNumberImages(2);
    stack.SetTwist(100);
    RecordingMeshBuilder built;
    stack.BuildMesh(&built);
    TBBox<float> second = TBBox<float>::Empty();
    // Parts 0 to 2 are the first card and 3 to 5 the second.
    for (size_t i = 3; i < 6; ++i)
        for (const Vertex& v : built.parts[i].vertices)
            second.Grow(v.pos);
    // A quarter turn swaps the sides of the 25 x 18 card.
    EXPECT_NEAR(second.max.x - second.min.x, 18, 1e-3f);
    EXPECT_NEAR(second.max.y - second.min.y, 25, 1e-3f);

    // The leaning card stands q x height in front of the pile: q = 0.99 x 0.2 + 0.01.
    ImageStackPlusOneGenerator plusOne;
    plusOne.SetImageDistance(0.2f);
    RecordingMeshBuilder leaning;
    plusOne.BuildMesh(&leaning);
    float lowest = 1e9f;
    // The pile's 20 cards take parts 0 to 59, so the leaning card is the last three.
    for (size_t i = 60; i < 63; ++i)
        for (const Vertex& v : leaning.parts[i].vertices)
            lowest = std::min(lowest, v.pos.y);
    // With a distance of 0.2, q is 0.208, and 0.208 x 18 puts the near edge at y = -3.744.
    EXPECT_NEAR(lowest, -(0.2f * 0.99f + 0.01f) * 18, 1e-4f);

    // The fan's first card points at -S, S = 0.9 spread x 2.3061945 + 0.05.
    ImageFanGenerator fan;
    // The full spread gives S = 0.9 x 2.3061945 + 0.05 = 2.125575.
    fan.SetSpread(1);
    fan.SetNumberImages(4);
    RecordingMeshBuilder fanned;
    fan.BuildMesh(&fanned);
    TBBox<float> first = TBBox<float>::Empty();
    for (size_t i = 0; i < 3; ++i)
        for (const Vertex& v : fanned.parts[i].vertices)
            first.Grow(v.pos);
    const TVec3<float> c = (first.min + first.max) / 2.0f;
    // The angle is measured from the y axis and grows counter-clockwise, hence the negated x. The
    // first card's angle is negative, so the fan starts on the positive x side.
    EXPECT_NEAR(std::atan2(-c.x, c.y), -2.125575f, 2e-3f);
}

// Loading does not limit what it reads, so zero, negative, infinite and NaN values get as far as
// BuildMesh, which has to turn them into finite vertices by itself.
TEST(StackGeneratorsTest, ADamagedRecordStillBuildsFiniteCards)
{
    const struct
    {
        const char* key;
        const char* value;
    } cases[] = {{"width", "0"},        {"height", "-4"},       {"width", "nan"},
                 {"corner", "inf"},     {"space", "inf"},       {"disorder", "nan"},
                 {"thickness", "-inf"}, {"stack-twist", "nan"}, {"image-distance", "inf"},
                 {"fan-spread", "nan"}, {"space", "1e30"}};
    for (const auto& c : cases) {
        // Every record is tried on every kind. A key belonging to another kind is not asked for,
        // and the shape then builds from its defaults.
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(k.name) + " " + c.key + " " + c.value);
            std::unique_ptr<BaseStackGenerator> g(k.make());
            MemoryLoader loader;
            loader.values.insert(c.key, c.value);
            // A valid count is needed, because Load would otherwise throw before any mesh is
            // built.
            loader.values.insert("number-of-images", "3");
            g->Load(&loader);
            RecordingMeshBuilder builder;
            g->BuildMesh(&builder);
            // Three cards with at least Image and Back each. Side may be missing when the
            // thickness is unusable, and the stack plus one adds another card.
            ASSERT_GE(builder.parts.size(), 6u);
            for (const RecordingMeshBuilder::Part& part : builder.parts)
                EXPECT_TRUE(AllFinite(part.vertices)) << part.name.toStdString();
        }
    }
}

} // namespace
