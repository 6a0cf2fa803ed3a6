// Node objects: names, types, visibility, transformations and the guards of the root; mesh
// nodes' generators and materials; lights; and the camera.
#include "panel_generator.h"
#include "script_fixture.h"

#include <vortatest/mesh_fixtures.h>

#include <foundation/BBox.h>

#include <hostcore/host_scene.h>

#include <vorta/Scene.h>

namespace {

// A script and the text expected from it, as a value or as an error message, depending on the
// helper it is passed to.
struct Case
{
    const char* script;
    const char* expected;
};

// Each test starts with a group g that holds a panel mesh m, and a light l beside the group. These
// script variables stay defined for all scripts of the test.
class NodeScriptObjects : public ScriptTest
{
protected:
    void SetUp() override
    {
        // addMesh looks the generator up by id, so the class has to be registered first.
        PanelGenerator::Register();
        ASSERT_EQ(Value("var g = scene.root.addGroup('group'); var m = g.addMesh('panel', '" +
                        QString::fromLatin1(PanelGenerator::staticClassName()) +
                        "'); var l = scene.root.addLight('lamp'); String(m)"),
                  "Mesh");
    }

    // Runs the scripts in order in the same engine and scene, so a row may build on variables and
    // changes of the rows before it.
    void ExpectValues(const std::initializer_list<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            EXPECT_EQ(Value(c.script), c.expected);
        }
    }
    // The counterpart for scripts that must raise an error; the message is compared in full.
    void ExpectErrors(const std::initializer_list<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            EXPECT_EQ(Error(c.script), c.expected);
        }
    }
};

TEST_F(NodeScriptObjects, NodesReportTheirPlaceInTheTree)
{
    // The types are 0 for a group, 1 for a mesh and 2 for a light. Each read of children makes new
    // script objects, so === is false even for the same node, and equals() is the way to compare
    // nodes.
    ExpectValues({
        {"String(scene.root) + ' ' + String(g) + ' ' + String(l)", "Group Group Light"},
        {"scene.root.type + ' ' + g.type + ' ' + m.type + ' ' + l.type", "0 0 1 2"},
        {"scene.root.parent === null", "true"},
        {"m.parent.equals(g)", "true"},
        {"g.children.length + ' ' + g.children[0].name", "1 panel"},
        {"g.children[0] === g.children[0]", "false"},
        {"g.children[0].equals(g.children[0])", "true"},
        {"m.equals(m) + ' ' + m.equals(g)", "true false"},
        {"m.scene.equals(scene)", "true"},
        {"g.name = 'renamed'; g.name", "renamed"},
        {"m.visible = false; m.visible", "false"},
    });
    // The root's first child is the group and the group's first child is the panel: the last
    // script has hidden the node itself, not just changed its script object.
    EXPECT_FALSE(Scene()->GetRoot()->GetChildren()[0]->GetChildren()[0]->IsVisible());
}

TEST_F(NodeScriptObjects, RefusedWritesLeaveTheNode)
{
    // Kept from before the scripts, since the check at the end has to compare with the name the
    // scene gave its root.
    const QString rootName = Scene()->GetRoot()->GetName();
    // The root refuses even harmless writes, and type refuses the value it already has. Vectors
    // have to be real vec3 objects: an array, a plain object with x, y and z, or a single number
    // is refused. Writing scene gives the same message as writing parent, because both would move
    // the node.
    ExpectErrors({
        {"scene.root.name = 'x'", "Can't modify the root node"},
        {"scene.root.visible = false", "Can't modify the root node"},
        {"scene.root.translation = vec3(1, 2, 3)", "Can't modify the root node"},
        {"scene.root.rotation = vec3(0, 0, 90)", "Can't modify the root node"},
        {"scene.root.scale = vec3(2)", "Can't modify the root node"},
        {"g.type = 1", "can't change the node type"},
        {"scene.root.type = 0", "can't change the node type"},
        {"m.parent = scene.root", "can't set node's parent, use scene.drag() instead"},
        {"m.scene = scene", "can't set node's parent, use scene.drag() instead"},
        {"m.visible = 'no'", "The 'visible' property expected to be a boolean"},
        {"m.translation = [1, 2, 3]", "translation: invalid parameter '1,2,3', vec3 expected"},
        {"m.rotation = {x: 1, y: 2, z: 3}", "rotation: invalid parameter '[object Object]', vec3 expected"},
        {"m.scale = 2", "scale: invalid parameter '2', vec3 expected"},
        {"m.equals(5)", "equals(): invalid parameter '5', node expected"},
        {"m.generator = null", "'generator' property is read-only"},
        {"m.materials = []", "'materials' property is read-only"},
        {"m.material('Side')", "Wrong material name: Side"},
        {"g.addMesh('x', 'generator.nobody')", "Unknown generator id: generator.nobody"},
    });
    EXPECT_EQ(Scene()->GetRoot()->GetName(), rootName);
    EXPECT_TRUE(Scene()->GetRoot()->IsVisible());
    // The mesh still has its initial translation, scale and visibility. A child count of 1 shows
    // that addMesh with an unknown generator left no node behind.
    EXPECT_EQ(
        Value("String(m.translation) + ' ' + String(m.scale) + ' ' + m.visible + ' ' + g.children.length"),
        "vec3(0, 0, 0) vec3(1, 1, 1) true 1");
}

TEST_F(NodeScriptObjects, TransformationsAreCopiedFromVectors)
{
    // Vectors are copied both ways. Changing t after the assignment leaves the mesh at (1, 2, 3),
    // and so does changing r, which was read from it. The last row relies on the translation set
    // in the first.
    ExpectValues({
        {"var t = vec3(1, 2, 3); m.translation = t; t.x = 9; String(m.translation)", "vec3(1, 2, 3)"},
        {"m.rotation = vec3(0, 0, 45); String(m.rotation)", "vec3(0, 0, 45)"},
        {"m.scale = vec3(2, 2, 0.5); String(m.scale)", "vec3(2, 2, 0.5)"},
        {"var r = m.translation; r.x = 7; String(m.translation)", "vec3(1, 2, 3)"},
    });
}

TEST_F(NodeScriptObjects, AMeshGivesItsGeneratorsScriptObjectAndItsMaterials)
{
    // The generator's script object is made anew on each read, yet the width of 4 is still there
    // on the next one, because it is stored in the generator. material() ignores case, unlike
    // node(), which wants the exact name.
    ExpectValues({
        {"String(m.generator)", "Panel"},
        {"m.generator === m.generator", "false"},
        {"m.generator.width = 4; m.generator.width", "4"},
        {"m.materials.length", "2"},
        {"m.materials.map(function(x) { return x.name; }).join()", "Front,Back"},
        {"m.material('front').name + ' ' + m.material('BACK').name", "Front Back"},
        {"String(m.material('Front'))", "Material"},
    });
    // A mesh node without generator has none to offer.
    AddBoxNode(Host(), QStringLiteral("static"), TBBox<float>{{0, 0, 0}, {1, 1, 1}});
    // The group and the lamp are children 0 and 1 of the root, so the added node is child 2.
    EXPECT_EQ(Value("var s = scene.root.children[2]; s.name + ' ' + (s.generator === null)"), "static true");
}

TEST_F(NodeScriptObjects, NodeFindsTheFirstVisibleMeshOfThatNameInTreeOrder)
{
    // Batch jobs name the shape the user chose: the first visible mesh of that exact name in
    // depth-first pre-order, past hidden namesakes, groups and lights of the same name.
    ASSERT_EQ(Value("var hidden = scene.root.addMesh('box', '" +
                    QString::fromLatin1(PanelGenerator::staticClassName()) +
                    "'); hidden.visible = false; var inner = g.addMesh('box', '" +
                    QString::fromLatin1(PanelGenerator::staticClassName()) +
                    "'); inner.generator.width = 3; scene.root.addGroup('box'); "
                    "scene.root.addMesh('box', '" +
                    QString::fromLatin1(PanelGenerator::staticClassName()) + "'); 'ok'"),
              "ok");
    // The group g is the root's first child, so pre-order meets inner before the other boxes,
    // although hidden was made earlier. A breadth-first search would give the visible box directly
    // under the root instead. The width of 3 tells inner from that one, which keeps the default
    // 10.
    ExpectValues({
        {"node('panel').equals(m)", "true"},
        {"node('box').equals(inner)", "true"},
        {"node('box').generator.width", "3"},
        {"node('box').material('Front').name", "Front"},
    });
    // A light and a group don't count as shapes, 'Panel' differs from 'panel' in case, and the
    // number 5 isn't converted to a name.
    ExpectErrors({
        {"node('lamp')", "There is no visible shape named 'lamp'"},
        {"node('group')", "There is no visible shape named 'group'"},
        {"node('Panel')", "There is no visible shape named 'Panel'"},
        {"node()", "invalid parameters, expecting node(\"name\")"},
        {"node(5)", "invalid parameters, expecting node(\"name\")"},
    });
}

TEST_F(NodeScriptObjects, PuttingOnTheFloorMovesTheMeshUp)
{
    // Both boxes of the panel start at z = 0, so at a translation of -10 the lowest point is at
    // -10; lifting it to the floor takes 10 and ends at 0.
    EXPECT_EQ(Value("m.translation = vec3(0, 0, -10); m.putToTheFloor(); m.translation.z"), "0");
}

TEST_F(NodeScriptObjects, LightsTakeFiniteNumbersAndBooleans)
{
    // The attenuation values are set together and read afterwards, so a write that disturbed one
    // of the others would show.
    ExpectValues({
        {"l.radius = 2.5; l.radius", "2.5"},
        {"l.intensity = 0.75; l.intensity", "0.75"},
        {"l.attenuationStart = 1; l.attenuationEnd = 8; l.attenuationPower = 2;"
         "l.attenuationStart + ' ' + l.attenuationEnd + ' ' + l.attenuationPower",
         "1 8 2"},
        {"l.castShadows = false; l.castShadows", "false"},
        {"l.attenuationEnabled = true; l.attenuationEnabled", "true"},
    });
    // Not-a-number values never reach the light.
    ExpectErrors({
        {"l.radius = 'wide'", "The 'radius' property expected to be a finite number"},
        {"l.intensity = NaN", "The 'intensity' property expected to be a finite number"},
        {"l.attenuationEnd = Infinity", "The 'attenuationEnd' property expected to be a finite number"},
        {"l.castShadows = 1", "The 'castShadows' property expected to be a boolean"},
    });
    // The values are still those the first rows wrote, so a refused write doesn't fall back to a
    // default.
    EXPECT_EQ(Value("l.radius + ' ' + l.intensity + ' ' + l.attenuationEnd"), "2.5 0.75 8");
}

TEST_F(NodeScriptObjects, TheCameraKeepsItsRanges)
{
    // Mostly values at the ends of the ranges, which are allowed. Later rows fetch scene.camera
    // anew, so what they read back comes from the camera and not from a kept script object.
    ExpectValues({
        {"var c = scene.camera; c.distance = 10; c.distance", "10"},
        {"scene.camera.distance = 1000; scene.camera.distance", "1000"},
        {"scene.camera.fov = 179; scene.camera.fov", "179"},
        {"scene.camera.aspect = 0.5; scene.camera.aspect", "0.5"},
        {"scene.camera.depthOfField = true; scene.camera.depthOfField", "true"},
        {"scene.camera.focalDistance = 10000; scene.camera.focalDistance", "10000"},
        {"scene.camera.apertureSize = 5; scene.camera.apertureSize", "5"},
        {"scene.camera.center = vec3(1, 2, 3); String(scene.camera.center)", "vec3(1, 2, 3)"},
        {"scene.camera.equals(scene.camera)", "true"},
        {"String(scene.camera)", "Camera"},
    });
    // The same ranges from outside, mostly a step past an end: 0 and 180 for [1:179]. A group
    // isn't accepted by equals() of a camera; it raises an error instead of giving false.
    ExpectErrors({
        {"scene.camera.distance = 5", "The 'distance' property should be in range [10:1000]"},
        {"scene.camera.distance = 2000", "The 'distance' property should be in range [10:1000]"},
        {"scene.camera.fov = 0", "The 'fov' property should be in range [1:179]"},
        {"scene.camera.fov = 180", "The 'fov' property should be in range [1:179]"},
        {"scene.camera.aspect = 101", "The 'aspect' property should be in range [0.01:100]"},
        {"scene.camera.focalDistance = -1", "The 'focalDistance' property should be in range [0:10000]"},
        {"scene.camera.apertureSize = 6", "The 'apertureSize' property should be in range [0:5]"},
        {"scene.camera.depthOfField = 'yes'", "The 'depthOfField' property expected to be a boolean"},
        {"scene.camera.center = {x: 1, y: 2, z: 3}",
         "center: invalid parameter '[object Object]', vec3 expected"},
        {"scene.camera.equals(g)", "equals(): invalid parameter 'Group', camera expected"},
    });
    // The last accepted values, 1000, 179 and 5, have outlived the refused ones.
    EXPECT_EQ(
        Value(
            "var c = scene.camera; c.distance + ' ' + c.fov + ' ' + c.apertureSize + ' ' + String(c.center)"),
        "1000 179 5 vec3(1, 2, 3)");
    // The angles change only through setAngles.
    EXPECT_EQ(Value("var c = scene.camera; c.setAngles(30, 20); c.hangle = 99; c.vangle = 99; c.hangle + ' ' "
                    "+ c.vangle"),
              "30 20");
}

} // namespace
