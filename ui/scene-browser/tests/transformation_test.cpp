// The nine transformation properties, written to the node with undo, and the pane over them.
#include "scene_browser_fixture.h"

#include "transformation.h"
#include "transformation_panel.h"

#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <limits>

namespace {

// Picks the vector by the group number of the case table: 0 is translation, 1 is rotation and any
// other number is scale.
TVec3<float> Get(ITransformations* t, int group)
{
    return group == 0 ? t->GetTranslation() : (group == 1 ? t->GetRotation() : t->GetScale());
}

// Uses the same group numbers as Get and puts the whole vector on the node directly, going round
// the Transformation object under test. The second argument is false, as it is in
// Transformation::Write.
void Set(ITransformations* t, int group, const TVec3<float>& v)
{
    if (group == 0)
        t->SetTranslation(v, false);
    else if (group == 1)
        t->SetRotation(v, false);
    else
        t->SetScale(v, false);
}

} // namespace

TEST_F(SceneBrowserTest, WritingOnePropertyChangesOneComponentInOneUndoStep)
{
    INode* node = AddShape("Carton");
    auto* t = qobject_cast<ITransformations*>(node);
    ASSERT_TRUE(t);
    struct Case
    {
        const char* property;
        int group;
        TVec3<float> start;
        float value;
        TVec3<float> expected;
    };
    // The three start components differ within a row, so a write that lands on the wrong axis
    // shows up. Each value also differs from the component it replaces, because an equal one would
    // be skipped and add no undo step. TranslationZ goes from 3 to 0 to show that zero is written
    // like any other number.
    const Case cases[] = {
        {"TranslationX", 0, {1, 2, 3}, 7.5f, {7.5f, 2, 3}},
        {"TranslationY", 0, {1, 2, 3}, -4, {1, -4, 3}},
        {"TranslationZ", 0, {1, 2, 3}, 0, {1, 2, 0}},
        {"RotationX", 1, {10, 20, 30}, 45, {45, 20, 30}},
        {"RotationY", 1, {10, 20, 30}, -90, {10, -90, 30}},
        {"RotationZ", 1, {10, 20, 30}, 170, {10, 20, 170}},
        {"ScaleX", 2, {1, 2, 3}, 4, {4, 2, 3}},
        {"ScaleY", 2, {1, 2, 3}, 0.5f, {1, 0.5f, 3}},
        {"ScaleZ", 2, {1, 2, 3}, 9, {1, 2, 9}},
    };
    // One object serves all nine rows: it keeps no copy of the values, so the start vectors set
    // behind its back are seen at once.
    Transformation transformation(node, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Set(t, c.group, c.start);
        // Taken after Set, so that a step the preparation may add is not counted as the property's
        // own.
        const int steps = Undo()->index();
        ASSERT_TRUE(transformation.setProperty(c.property, c.value));
        const TVec3<float> now = Get(t, c.group);
        EXPECT_FLOAT_EQ(now.x, c.expected.x);
        EXPECT_FLOAT_EQ(now.y, c.expected.y);
        EXPECT_FLOAT_EQ(now.z, c.expected.z);
        EXPECT_FLOAT_EQ(transformation.property(c.property).toFloat(), c.value);
        EXPECT_EQ(Undo()->index(), steps + 1);
        // One undo has to bring back the whole start vector, including the two components the
        // write carried along unchanged.
        Undo()->undo();
        const TVec3<float> back = Get(t, c.group);
        EXPECT_FLOAT_EQ(back.x, c.start.x);
        EXPECT_FLOAT_EQ(back.y, c.start.y);
        EXPECT_FLOAT_EQ(back.z, c.start.z);
    }
}

TEST_F(SceneBrowserTest, WritingThePresentValueTouchesNothing)
{
    INode* node = AddShape("Carton");
    auto* t = qobject_cast<ITransformations*>(node);
    t->SetRotation({10, 20, 30}, false);
    const int steps = Undo()->index();
    Transformation transformation(node, nullptr);
    // The rotation is (10, 20, 30), so Y already holds 20 and Write returns before it calls the
    // setter. setProperty still gives true, since the property exists and its WRITE function was
    // called.
    ASSERT_TRUE(transformation.setProperty("RotationY", 20.0f));
    EXPECT_EQ(Undo()->index(), steps);
}

TEST_F(SceneBrowserTest, ThePropertiesListHasThreeGroupsOfThreeSliders)
{
    // The descriptions do not depend on a node, so a null one is enough to compare them.
    Transformation transformation(nullptr, nullptr);
    const QList<QVariantMap> entries = transformation.GetProperties();
    PropertiesListBuilder expected("Transformation");
    expected.AddPanel("Transformation");
    // Spelled out as a literal to pin the limit itself; the comparison with numeric_limits below
    // ties the two together.
    const float largest = 3.4028235e38f;
    expected.AddLabel("Translation", 0, 0, 0, "");
    expected.AddSlider("X ", "TranslationX", -largest, largest, 66, 2);
    expected.AddSlider("Y ", "TranslationY", -largest, largest, 66, 2);
    expected.AddSlider("Z ", "TranslationZ", -largest, largest, 66, 2);
    expected.AddLabel("Rotation", 0, 0, 0, "");
    expected.AddSlider("X ", "RotationX", -180, 180, 1220, 2);
    expected.AddSlider("Y ", "RotationY", -180, 180, 1220, 2);
    expected.AddSlider("Z ", "RotationZ", -180, 180, 1220, 2);
    expected.AddLabel("Scale", 0, 0, 0, "");
    expected.AddSlider("X ", "ScaleX", 0, 10000, 2120, 2);
    expected.AddSlider("Y ", "ScaleY", 0, 10000, 2120, 2);
    expected.AddSlider("Z ", "ScaleZ", 0, 10000, 2120, 2);
    // List equality also checks the order of the entries, not just their content.
    EXPECT_EQ(entries, expected.GetProperties());
    EXPECT_EQ(largest, std::numeric_limits<float>::max());
    // Without a node every value reads 0 and nothing is written.
    EXPECT_FLOAT_EQ(transformation.property("ScaleX").toFloat(), 0.0f);
    // True only says that Qt found the property and called its setter; Write then returns at the
    // null check.
    EXPECT_TRUE(transformation.setProperty("ScaleX", 2.0f));
}

TEST_F(SceneBrowserTest, TheTransformationPaneShowsMovesMadeElsewhere)
{
    INode* node = AddGroup("Group");
    Select({node});
    auto* pane = qobject_cast<TransformationPanel*>(Pane("transformation"));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->windowTitle(), "Transformation");
    EXPECT_EQ(pane->List(), nullptr);
    pane->show();
    ASSERT_TRUE(pane->List());
    // The sliders are expected in the order of GetProperties: index 0 is TranslationX, 3 is
    // RotationX and 8 is ScaleZ.
    const QList<InputLineSlider*> sliders = pane->List()->findChildren<InputLineSlider*>();
    ASSERT_EQ(sliders.size(), 9);
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 0.0f);
    // The move goes to the node, not through the pane, so the slider can follow only if the
    // scene's nodeChanged signal makes the pane refresh its list.
    qobject_cast<ITransformations*>(node)->SetTranslation({12.5f, 0, 0}, false);
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 12.5f);
    EXPECT_FLOAT_EQ(sliders[0]->Minimum(), -std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(sliders[3]->Minimum(), -180.0f);
    EXPECT_FLOAT_EQ(sliders[8]->Maximum(), 10000.0f);
}
