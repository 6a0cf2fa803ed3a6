// The lathe generator: defaults and its default profile, the clamped undoable setters, the
// profile step, cloning, the properties list and the interfaces it answers.
#include "lathe_test_support.h"

#include <vortatest/recording_generator_host.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LatheGenerator : public ::testing::Test
{
protected:
    void SetUp() override { lathe->SetHost(&host); }

    // Declared before the generator and therefore destroyed after it, so the host outlives the
    // object that was given its address.
    RecordingGeneratorHost host;
    std::unique_ptr<GeneratorLathe> lathe = std::make_unique<GeneratorLathe>();
};

TEST_F(LatheGenerator, Defaults)
{
    EXPECT_EQ(lathe->GetSegments(), 32);
    EXPECT_EQ(lathe->GetSmoothness(), 0.5f);
    for (const char* name :
         {"hardVerticalEdges", "hardHorizontalEdges", "topCap", "bottomCap", "automaticAlignment",
          "generateBackfaces", "flipNormals", "flipTextureMapping", "caps"}) {
        SCOPED_TRACE(name);
        const QVariant value = lathe->property(name);
        // property() returns an invalid QVariant for an unknown name, and that converts to false
        // as well. The type check is what catches a missing or misspelt property.
        EXPECT_EQ(value.userType(), int(QMetaType::Bool));
        EXPECT_FALSE(value.toBool());
    }
    EXPECT_EQ(lathe->GetStartAngle(), 0.0f);
    EXPECT_EQ(lathe->GetEndAngle(), 360.0f);
    EXPECT_TRUE(lathe->GetFlipNormalsEnabled());
    EXPECT_FALSE(lathe->FitToImages());
    EXPECT_TRUE(lathe->MaterialNames().isEmpty());
    EXPECT_TRUE(lathe->MaterialOrder().isEmpty());
}

TEST_F(LatheGenerator, DefaultProfileIsTheVaseSample)
{
    const std::vector<sCurve>& curves = lathe->Curves();
    // This rules out the one-segment fallback profile, and it stops the test before front() could
    // be called on an empty list.
    ASSERT_GT(curves.size(), 3u);
    for (const sCurve& c : curves)
        EXPECT_EQ(c.name, "Vase");
    // The sample is one closed outline, so its closing segment along the axis comes first and
    // ends where the bottom starts.
    EXPECT_EQ(curves.front().p0.x, 0.0f);
    EXPECT_EQ(curves.front().p1.x, 0.0f);
    EXPECT_EQ(curves.front().p1.y, 0.0f);
    // The closing segment runs down the axis from about 0.6 to 0. Its height is compared with a
    // tolerance, while the zeros and the joints are compared exactly.
    EXPECT_NEAR(curves.front().p0.y, 0.6f, 1e-4);
    for (size_t i = 1; i < curves.size(); ++i) {
        // Each segment has to start on the very coordinates where the one before it ended, so a
        // gap as small as a rounding error fails here.
        EXPECT_EQ(curves[i].p0.x, curves[i - 1].p1.x);
        EXPECT_EQ(curves[i].p0.y, curves[i - 1].p1.y);
    }
}

TEST_F(LatheGenerator, PropertiesInTheirOrder)
{
    const char* names[] = {"smoothness",
                           "segments",
                           "hardVerticalEdges",
                           "hardHorizontalEdges",
                           "topCap",
                           "bottomCap",
                           "automaticAlignment",
                           "generateBackfaces",
                           "flipNormals",
                           "flipNormalsEnabled",
                           "flipTextureMapping",
                           "startAngle",
                           "endAngle",
                           "caps"};
    const QMetaObject* meta = lathe->metaObject();
    // Indices below the offset belong to inherited properties. Adding it makes index 0 the first
    // property that the generator class itself declares.
    const int offset = meta->propertyOffset();
    ASSERT_EQ(meta->propertyCount() - offset, 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(names[i]);
        const QMetaProperty property = meta->property(offset + i);
        EXPECT_STREQ(property.name(), names[i]);
        // Index 9 is flipNormalsEnabled, the one property without a setter.
        EXPECT_EQ(property.isWritable(), i != 9);
    }
    EXPECT_EQ(meta->property(offset + 1).userType(), int(QMetaType::Int));
    EXPECT_EQ(meta->property(offset + 0).userType(), int(QMetaType::Float));
}

TEST_F(LatheGenerator, SettersClampAndMakeOneUndoStepEach)
{
    // value is what the test passes in and stored is what must be read back. They differ where the
    // setter clamps: 2 segments become 3, and 5000 become 1000.
    struct Case
    {
        const char* property;
        QVariant value;
        QVariant stored;
    };
    const Case cases[] = {
        {"segments", 2, 3},
        {"segments", 5000, 1000},
        {"segments", 64, 64},
        {"smoothness", -0.2f, 0.0f},
        {"smoothness", 1.5f, 1.0f},
        {"smoothness", 0.25f, 0.25f},
        {"startAngle", -400.0f, -360.0f},
        {"startAngle", 90.0f, 90.0f},
        {"endAngle", -720.0f, -360.0f},
        {"endAngle", -45.5f, -45.5f},
        {"hardVerticalEdges", true, true},
        {"hardHorizontalEdges", true, true},
        {"topCap", true, true},
        {"bottomCap", true, true},
        {"automaticAlignment", true, true},
        {"generateBackfaces", true, true},
        {"flipNormals", true, true},
        {"flipTextureMapping", true, true},
        {"caps", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.property << " " << c.value.toString().toStdString());
        // Each case gets its own generator and host, so the undo count and the signal count start
        // at zero and no case depends on an earlier one.
        GeneratorLathe fresh;
        RecordingGeneratorHost undo;
        fresh.SetHost(&undo);
        // The stored value of each case differs from this default; an equal one would push no step
        // and the count of 1 below would fail.
        const QVariant before = fresh.property(c.property);
        QSignalSpy changed(&fresh, &IGenerator::changed);
        ASSERT_TRUE(fresh.setProperty(c.property, c.value));
        EXPECT_EQ(fresh.property(c.property), c.stored);
        EXPECT_EQ(undo.stack.count(), 1);
        EXPECT_EQ(changed.count(), 1);
        undo.stack.undo();
        EXPECT_EQ(fresh.property(c.property), before);
        // Undo and redo report a change just as the setter does, so the count goes from 1 to 2
        // here and to 3 after the redo. Setting the value once more leaves it at 3.
        EXPECT_EQ(changed.count(), 2);
        undo.stack.redo();
        EXPECT_EQ(fresh.property(c.property), c.stored);
        // The clamped value again: nothing to do.
        fresh.setProperty(c.property, c.value);
        EXPECT_EQ(undo.stack.count(), 1);
        EXPECT_EQ(changed.count(), 3);
    }
}

TEST_F(LatheGenerator, ValuesEqualAfterClampingPushNothing)
{
    // This moves the value to the lower limit, so that 2 and -10, which both clamp to 3, equal
    // what is already stored.
    lathe->SetSegments(3);
    ASSERT_EQ(host.stack.count(), 1);
    lathe->SetSegments(2);
    lathe->SetSegments(-10);
    // From here on the values equal the defaults, either directly or after clamping, as 400 does
    // when it becomes 360. The count therefore stays at the single step made above.
    lathe->SetSmoothness(0.5f);
    lathe->SetEndAngle(360.0f);
    lathe->SetEndAngle(400.0f);
    lathe->SetCaps(false);
    EXPECT_EQ(host.stack.count(), 1);
}

TEST_F(LatheGenerator, AnglesAreIndependent)
{
    // The start ends up greater than the end. Both lie within -360 to 360, and neither setter
    // moves the other angle or swaps the two.
    lathe->SetStartAngle(200.0f);
    lathe->SetEndAngle(-100.0f);
    EXPECT_EQ(lathe->GetStartAngle(), 200.0f);
    EXPECT_EQ(lathe->GetEndAngle(), -100.0f);
}

TEST_F(LatheGenerator, BackFacesDisableFlippingNormals)
{
    lathe->SetGenerateBackfaces(true);
    // The flag follows generateBackfaces and has no stored step of its own, so undoing that one
    // change is enough to turn it back on.
    EXPECT_FALSE(lathe->property("flipNormalsEnabled").toBool());
    host.stack.undo();
    EXPECT_TRUE(lathe->property("flipNormalsEnabled").toBool());
    // setProperty returns false because the property is read-only.
    EXPECT_FALSE(lathe->setProperty("flipNormalsEnabled", false));
}

TEST_F(LatheGenerator, EveryProfileHandOverIsOneUndoStep)
{
    // A copy, so that the hand-overs below cannot alter the list that the second undo is compared
    // with.
    const std::vector<sCurve> original = lathe->Curves();
    const std::vector<sCurve> edited{DefaultSegment(),
                                     MakeCurve("Cap", {0, 10}, {2, 11}, {1, 0}, {1, 1}, true)};
    QSignalSpy changed(lathe.get(), &IGenerator::changed);
    ASSERT_TRUE(CallSetCurve(lathe.get(), edited));
    EXPECT_EQ(lathe->Curves(), edited);
    EXPECT_EQ(host.stack.count(), 1);
    // The same list again is still a step of its own.
    ASSERT_TRUE(CallSetCurve(lathe.get(), edited));
    // Unlike the scalar setters, a profile hand-over does not compare the new value with the old
    // one before it pushes a step.
    EXPECT_EQ(host.stack.count(), 2);
    EXPECT_EQ(changed.count(), 2);
    // The first undo goes from the edited list back to the equal list before it, so the profile
    // looks the same although the change is still signalled. Only the second undo reaches the
    // original.
    host.stack.undo();
    EXPECT_EQ(lathe->Curves(), edited);
    EXPECT_EQ(changed.count(), 3);
    host.stack.undo();
    EXPECT_EQ(lathe->Curves(), original);
    EXPECT_EQ(changed.count(), 4);
    host.stack.redo();
    EXPECT_EQ(lathe->Curves(), edited);
}

TEST_F(LatheGenerator, CloneCopiesParametersAndProfileButNotTheHost)
{
    // The values set here differ from the defaults, 48 against 32 segments for example, so a clone
    // that merely started fresh would not pass.
    lathe->SetSegments(48);
    lathe->SetSmoothness(0.75f);
    lathe->SetTopCap(true);
    lathe->SetFlipTextureMapping(true);
    lathe->SetStartAngle(-30.0f);
    lathe->SetEndAngle(200.0f);
    lathe->SetCaps(true);
    ASSERT_TRUE(CallSetCurve(lathe.get(), {DefaultSegment()}));
    // The material cache is filled by a lookup; a clone starts without it.
    lathe->MaterialFor("Vase");

    // The caller owns the object that Clone returns, so it goes straight into a smart pointer.
    std::unique_ptr<GeneratorLathe> clone(static_cast<GeneratorLathe*>(lathe->Clone()));
    ASSERT_TRUE(clone);
    // The list also names properties that were left at their defaults, which shows that the clone
    // does not switch them on.
    for (const char* name : {"segments", "smoothness", "hardVerticalEdges", "hardHorizontalEdges", "topCap",
                             "bottomCap", "automaticAlignment", "generateBackfaces", "flipNormals",
                             "flipTextureMapping", "startAngle", "endAngle", "caps"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(clone->property(name), lathe->property(name));
    }
    EXPECT_EQ(clone->Curves(), lathe->Curves());

    // Without a host its changes apply directly and leave the source alone.
    const int steps = host.stack.count();
    // If the clone had taken over the host, this call would add a step to the source's undo stack
    // and the count below would differ.
    clone->SetSegments(5);
    EXPECT_EQ(clone->GetSegments(), 5);
    EXPECT_EQ(lathe->GetSegments(), 48);
    EXPECT_EQ(host.stack.count(), steps);
}

TEST_F(LatheGenerator, PropertiesList)
{
    struct Entry
    {
        const char* type;
        const char* label;
        // Null for the title and the panels, which are bound to nothing; the loop skips the
        // binding check for them.
        const char* binding;
    };
    const Entry entries[] = {
        {"title", "Lathe", nullptr},
        {"slider", "Rotation steps", "segments"},
        {"button", "Edit curve", "editCurve"},
        {"percent", "Curve smoothness", "smoothness"},
        {"panel", "Settings", nullptr},
        {"checkbox", "Top cap", "topCap"},
        {"checkbox", "Bottom cap", "bottomCap"},
        {"checkbox", "Align curve to center", "automaticAlignment"},
        {"checkbox", "Generate back faces", "generateBackfaces"},
        {"checkbox", "Flip normals", "flipNormals"},
        {"checkbox", "Flip texture mapping", "flipTextureMapping"},
        {"checkbox", "Hard vertical edges", "hardVerticalEdges"},
        {"checkbox", "Hard horizontal edges", "hardHorizontalEdges"},
        {"panel", "Rotation", nullptr},
        {"slider", "Start angle", "startAngle"},
        {"slider", "End angle", "endAngle"},
        {"checkbox", "Add side caps", "caps"},
    };
    const QList<QVariantMap> list = lathe->GetProperties();
    ASSERT_EQ(list.size(), 17);
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& entry = list[i];
        EXPECT_EQ(entry.value("type").toString(), entries[i].type);
        // An entry carries its visible text under "label" or under "text", so the test takes
        // whichever is present.
        const QString text =
            entry.contains("label") ? entry.value("label").toString() : entry.value("text").toString();
        EXPECT_EQ(text, entries[i].label);
        if (entries[i].binding) {
            // A button names the slot to call, while the other bound entries name the property
            // they edit.
            const QString key = QString(entries[i].type) == "button" ? "slot" : "property";
            EXPECT_EQ(entry.value(key).toString(), entries[i].binding);
        }
        if (QString(entries[i].type) == "checkbox") {
            EXPECT_EQ(entry.value("order").toInt(), 0);
        }
    }
    // Entry 1 is the rotation steps slider. Its limits are the ones the segments setter clamps to,
    // so the two have to change together.
    EXPECT_EQ(list[1].value("min").toFloat(), 3.0f);
    EXPECT_EQ(list[1].value("max").toFloat(), 1000.0f);
    EXPECT_EQ(list[1].value("style").toInt(), 40);
    EXPECT_EQ(list[1].value("precision").toInt(), 3);
    EXPECT_TRUE(list[3].value("flag").toBool());
    // Entries 14 and 15 are the start and end angle, with the same -360 to 360 that their setters
    // clamp to.
    for (int i : {14, 15}) {
        EXPECT_EQ(list[i].value("min").toFloat(), -360.0f);
        EXPECT_EQ(list[i].value("max").toFloat(), 360.0f);
        EXPECT_EQ(list[i].value("style").toInt(), 4);
        EXPECT_EQ(list[i].value("precision").toInt(), 0);
    }
    // The pane's button names a slot the generator has.
    EXPECT_GE(lathe->metaObject()->indexOfSlot("editCurve()"), 0);
}

TEST_F(LatheGenerator, AnswersItsInterfaces)
{
    // Held as a plain QObject pointer, so the casts below are answered at run time from what the
    // class declares to Qt.
    QObject* object = lathe.get();
    EXPECT_TRUE(qobject_cast<IGenerator*>(object));
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    // Here the interfaces are looked up by their identifier strings. Changing an identifier breaks
    // whoever asks for the interface by that text, even if the C++ casts still work.
    EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.ISerializable"));
    EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.IScriptable"));
    EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.IUserInterfaceProperties"));
    EXPECT_TRUE(object->qt_metacast("GeneratorLathe"));
    EXPECT_STREQ(lathe->ClassName(), "generator.lathe");
    EXPECT_STREQ(GeneratorLathe::staticClassName(), "generator.lathe");
    std::unique_ptr<QObject> script(lathe->CreateScriptObject());
    EXPECT_STREQ(script->metaObject()->className(), "JSGeneratorLathe");
    // The first object is still alive at this point, so different addresses prove that each of the
    // two calls made a new one.
    std::unique_ptr<QObject> second(lathe->CreateScriptObject());
    EXPECT_NE(script.get(), second.get());
}

} // namespace
