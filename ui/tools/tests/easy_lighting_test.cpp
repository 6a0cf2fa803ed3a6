// Easy Lighting on real scenes: the light it makes or finds, the other lights it hides, what it
// reads from an existing light, the dialog's undo step and the script function.
#include "easy_lighting.h"
#include "tools_fixture.h"

#include <cmath>

namespace {

using stagehand::EasyLightingImplementation;

// Runs the lighting tool on real scenes and compares the light's position, radius and intensity
// and the scene's ambient level with values worked out by hand. The tool writes its state to the
// scene as soon as it is constructed, so a test prepares lights and levels first and then makes
// the object. The same state is reached through the object itself, through the dialog and through
// a script call. The fixture finds lights by name among the root's direct children, so a light
// inside a group is not found that way.
class EasyLightingTest : public ToolsInTheHost
{
protected:
    INode* Light(const QString& name, const TVec3<float>& position)
    {
        INode* light = scene->GetRoot()->AddLight(name);
        TransformOf(light)->SetTranslation(position, false);
        return light;
    }
    std::vector<INode*> LightsNamed(const QString& name)
    {
        std::vector<INode*> found;
        for (INode* node : scene->GetRoot()->GetChildren()) {
            if (node->GetType() == NODE_TYPE_LIGHT && node->GetName() == name)
                found.push_back(node);
        }
        return found;
    }
};

TEST_F(EasyLightingTest, ASceneWithoutLightsGetsTheDefaultLight)
{
    // Switched on beforehand, so that the last check sees the tool turn it off instead of reading
    // a default.
    scene->SetDiffuseFloorLighting(true);
    {
        // The inner scope destroys the object before the checks, which therefore see what an
        // accepted run leaves behind.
        EasyLightingImplementation lighting(scene, false);
        lighting.SetAccepted(true);
    }
    const std::vector<INode*> lights = LightsNamed("EasyLight");
    ASSERT_EQ(lights.size(), 1u);
    // angleH 90, angleV 50 on the sphere of radius 100: (100 cos 50 cos 90, -100 cos 50 sin 90, 100 sin 50).
    EXPECT_VEC3_NEAR(TranslationOf(lights[0]), 0, -64.2788, 76.6044, 1e-3);
    ILightNode* light = qobject_cast<ILightNode*>(lights[0]);
    EXPECT_NEAR(light->GetIntensity(), 0.3, 1e-6);
    // The default blur of 0.5 gives a radius of 0.1 + 29.9 * 0.5 = 15.05.
    EXPECT_NEAR(light->GetRadius(), 15.05, 1e-4);
    EXPECT_FALSE(light->GetAttenuationEnabled());
    EXPECT_TRUE(light->GetCastShadows());
    EXPECT_TRUE(lights[0]->IsVisible());
    // Ambient level and light intensity add up to 1, so the default contrast of 0.3 leaves 0.7.
    EXPECT_NEAR(scene->GetAmbientLevel(), 0.7, 1e-6);
    EXPECT_FALSE(scene->GetDiffuseFloorLighting());
}

TEST_F(EasyLightingTest, ReadsAnExistingLight)
{
    struct Case
    {
        const char* name;
        TVec3<float> position;
        // Written to the scene and the light before the tool starts.
        float ambient, intensity, radius;
        // Expected from the getters: angles in degrees, contrast and blur from 0 to 1.
        float angleH, angleV, contrast, blur;
    };
    // Contrast is the light's share of all light, intensity / (ambient + intensity): 0.6 / (0.2 +
    // 0.6) = 0.75. In the fourth row the sum is just 0.09, so the default 0.3 is taken. Blur turns
    // the radius formula round, and a radius of 40 is cut to 1. The vertical angle stays between 1
    // and 89 degrees.
    const Case cases[] = {
        {"below the floor reads as above it", {3, 4, -5}, 0.5f, 0.5f, 0.1f, -53.1301f, 45, 0.5f, 0},
        {"straight above: vertical angle clamped", {0, 0, 10}, 0.2f, 0.6f, 30, -90, 89, 0.75f, 1},
        {"negative y turns the other way", {0, -2, 0}, 0.7f, 0.3f, 15.05f, 90, 1, 0.3f, 0.5f},
        {"too little light: default contrast", {1, 0, 1}, 0.05f, 0.04f, 40, 0, 45, 0.3f, 1},
        {"no intensity: contrast 0", {1, 0, 1}, 0.5f, 0, 0.1f, 0, 45, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        INode* node = Light("EasyLight", c.position);
        qobject_cast<ILightNode*>(node)->SetIntensity(c.intensity);
        qobject_cast<ILightNode*>(node)->SetRadius(c.radius);
        scene->SetAmbientLevel(c.ambient);
        EasyLightingImplementation lighting(scene, false);
        EXPECT_EQ(lighting.Light(), node);
        EXPECT_NEAR(lighting.GetAngleH(), c.angleH, 1e-3);
        EXPECT_NEAR(lighting.GetAngleV(), c.angleV, 1e-3);
        EXPECT_NEAR(lighting.GetContrast(), c.contrast, 1e-5);
        EXPECT_NEAR(lighting.GetBlur(), c.blur, 1e-5);
        // Moved onto the sphere at the angles read.
        const double h = c.angleH * M_PI / 180, v = c.angleV * M_PI / 180;
        // The direction is kept but the distance is not: (3, 4, -5) ends at about (42.4, 56.6,
        // 70.7), with its height mirrored to above the floor. y is negated because a positive
        // horizontal angle turns towards -y.
        EXPECT_VEC3_NEAR(TranslationOf(node), 100 * std::cos(v) * std::cos(h),
                         -100 * std::cos(v) * std::sin(h), 100 * std::sin(v), 1e-2);
        lighting.SetAccepted(true);
    }
}

TEST_F(EasyLightingTest, OtherLightsAreHiddenAndTheFirstEasyLightIsUsed)
{
    INode* lamp = Light("Lamp", {1, 1, 1});
    INode* group = scene->GetRoot()->AddGroup("group");
    // Put inside a group, so hiding the other lights has to reach below the root's children.
    INode* nested = group->AddLight("Spot");
    INode* first = Light("EasyLight", {0, 0, 5});
    INode* second = Light("EasyLight", {0, 5, 0});
    // Hidden before the tool runs: a second light of the right name must neither be chosen nor be
    // shown again.
    second->SetVisible(false);
    EasyLightingImplementation lighting(scene, false);
    EXPECT_EQ(lighting.Light(), first);
    EXPECT_FALSE(lamp->IsVisible());
    EXPECT_FALSE(nested->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    // Still at its own place, because the tool moves just the light it has chosen.
    EXPECT_VEC3_NEAR(TranslationOf(second), 0, 5, 0, 1e-6);
}

TEST_F(EasyLightingTest, SettersClampAndApply)
{
    EasyLightingImplementation lighting(scene, false);
    INode* node = lighting.Light();
    // Each value lies outside its range and must end at the nearest limit: 200 becomes 180, 0
    // becomes 1, blur 2 becomes 1 (radius 30) and contrast -1 becomes 0 (intensity 0, ambient 1).
    lighting.SetAngleH(200);
    lighting.SetAngleV(0);
    lighting.SetBlur(2);
    lighting.SetContrast(-1);
    EXPECT_EQ(lighting.GetAngleH(), 180);
    EXPECT_EQ(lighting.GetAngleV(), 1);
    EXPECT_NEAR(qobject_cast<ILightNode*>(node)->GetRadius(), 30, 1e-5);
    EXPECT_NEAR(qobject_cast<ILightNode*>(node)->GetIntensity(), 0, 1e-6);
    EXPECT_NEAR(scene->GetAmbientLevel(), 1, 1e-6);
    const double v = M_PI / 180;
    // At 180 degrees the cosine is -1 and the sine 0, which puts the light at about (-99.98, 0,
    // 1.75).
    EXPECT_VEC3_NEAR(TranslationOf(node), -100 * std::cos(v), 0, 100 * std::sin(v), 1e-3);
    lighting.SetAccepted(true);
}

TEST_F(EasyLightingTest, CancelInTheDialogRestoresTheLightsAndOkKeepsOneUndoStep)
{
    INode* lamp = Light("Lamp", {1, 1, 1});
    INode* spot = Light("Spot", {2, 2, 2});
    scene->SetAmbientLevel(0.25f);
    scene->SetDiffuseFloorLighting(true);
    ITool* tool = ToolNamed("Easy Lighting...");
    // Counted after the setup, so that the later comparisons measure the dialog alone.
    const int steps = UndoStack()->count();

    // The callback plays the user while Execute runs the dialog, and the value from Press is the
    // dialog's result.
    window->execCallback = [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Easy Lighting");
        EXPECT_EQ(dialog->size(), QSize(600, 420));
        return Press(dialog, "cancel");
    };
    tool->Execute(document);
    EXPECT_TRUE(lamp->IsVisible());
    EXPECT_TRUE(spot->IsVisible());
    EXPECT_TRUE(LightsNamed("EasyLight").empty());
    EXPECT_NEAR(scene->GetAmbientLevel(), 0.25, 1e-6);
    EXPECT_TRUE(scene->GetDiffuseFloorLighting());
    EXPECT_EQ(UndoStack()->count(), steps);

    window->execCallback = [](QDialog* dialog) {
        dialog->findChild<EasyLightingImplementation*>();
        // The cast is unchecked and relies on this tool opening an EasyLightingWindow. The local
        // name hides the fixture's window, which a lambda without captures could not use anyway.
        auto* window = static_cast<stagehand::EasyLightingWindow*>(dialog);
        // Set by name through Qt's property system. A misspelt name would just create a dynamic
        // property and leave the light at 90 degrees, which the position check after the dialog
        // would reveal.
        window->Implementation()->setProperty("angleH", 0.0f);
        return Press(dialog, "ok");
    };
    tool->Execute(document);
    ASSERT_EQ(LightsNamed("EasyLight").size(), 1u);
    EXPECT_VEC3_NEAR(TranslationOf(LightsNamed("EasyLight")[0]), 64.2788, 0, 76.6044, 1e-3);
    EXPECT_FALSE(lamp->IsVisible());
    // Making a light, hiding two others and changing an angle must together count as one step.
    EXPECT_EQ(UndoStack()->count(), steps + 1);
    UndoStack()->undo();
    EXPECT_TRUE(LightsNamed("EasyLight").empty());
    EXPECT_TRUE(lamp->IsVisible());
    EXPECT_TRUE(spot->IsVisible());
}

TEST_F(EasyLightingTest, ScriptFunctionWritesTheLowerCaseKeys)
{
    struct Case
    {
        const char* call;
        float angleH, angleV, blur, contrast;
    };
    // A key left out keeps its default: 90, 50, 0.5 or 0.3. Keys are case-sensitive, so angleH is
    // ignored and the angle stays at 90. A text that is not a number ends at the lower limit 1,
    // just as 0 does.
    const Case cases[] = {
        {"tools.easyLighting({hangle: 200})", 180, 50, 0.5f, 0.3f},
        {"tools.easyLighting({vangle: 0})", 90, 1, 0.5f, 0.3f},
        {"tools.easyLighting({angleH: 10})", 90, 50, 0.5f, 0.3f},
        {"tools.easyLighting({hangle: -30, vangle: 20, blur: 0, contrast: 1})", -30, 20, 0, 1},
        {"tools.easyLighting({vangle: 'high'})", 90, 1, 0.5f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Open(false);
        Light("Lamp", {1, 1, 1});
        ASSERT_EQ(Run(c.call), "");
        ASSERT_EQ(LightsNamed("EasyLight").size(), 1u);
        EXPECT_FALSE(LightsNamed("Lamp")[0]->IsVisible());
        INode* node = LightsNamed("EasyLight")[0];
        const double h = c.angleH * M_PI / 180, v = c.angleV * M_PI / 180;
        EXPECT_VEC3_NEAR(TranslationOf(node), 100 * std::cos(v) * std::cos(h),
                         -100 * std::cos(v) * std::sin(h), 100 * std::sin(v), 1e-2);
        EXPECT_NEAR(qobject_cast<ILightNode*>(node)->GetRadius(), 0.1 + 29.9 * c.blur, 1e-4);
        EXPECT_NEAR(qobject_cast<ILightNode*>(node)->GetIntensity(), c.contrast, 1e-6);
        EXPECT_NEAR(scene->GetAmbientLevel(), 1 - c.contrast, 1e-6);
    }
}

} // namespace
