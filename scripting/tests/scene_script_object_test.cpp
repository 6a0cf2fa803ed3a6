// The global scene: its settings with their ranges, the read-only properties, selection,
// metadata, and the checked structural edits (clone, del, drag, setVisibility).
#include "script_fixture.h"

#include <hostcore/host_scene.h>

#include <vorta/Scene.h>

namespace {

// Scripts run against the scene's script object, and the text each one gives back is compared with
// a fixed string: the value of its last expression through Value(), or the message of its failure
// through Error(). The fixture first builds a small tree from script, and the variables a, a1, b
// and l made there stay usable in the later scripts of the same test. Rows of a table run in order
// on one scene, so a row sees what earlier rows left behind. Several tests then read Scene() from
// C++ to show that a write reached the scene, or that a refused one did not.
struct Case
{
    // Also used as the trace text, so a failing row is reported by its own script.
    const char* script;
    const char* expected;
};

class SceneScriptObject : public ScriptTest
{
protected:
    // Runs before each test on a new fixture. The ASSERT makes a failed set-up skip the test body,
    // which could not work without the four variables.
    void SetUp() override
    {
        // root: a (group, with child a1), b (group), l (light)
        ASSERT_EQ(Value("var a = scene.root.addGroup('a'); var a1 = a.addGroup('a1');"
                        "var b = scene.root.addGroup('b'); var l = scene.root.addLight('l');"
                        "scene.root.children.length"),
                  "3");
    }

    // The names of the root's children and their children, as "a(a1) b l".
    QString Tree()
    {
        // Looks two levels deep, so a grandchild of a root child would not show. Brackets appear
        // only when a node has children: an empty group reads like a light, as in "b l".
        return Value("scene.root.children.map(function(n) { return n.name +"
                     " (n.children.length ? '(' + n.children.map(function(c) {"
                     " return c.name; }).join(' ') + ')' : ''); }).join(' ')");
    }
};

TEST_F(SceneScriptObject, SettingsTakeValuesInTheirRanges)
{
    // Both ends of a range are allowed, hence rows such as 1, 1000, -180 and 180. The fractions
    // 0.25, 0.5, 0.75 and 0.125 are exact in binary and read back with the same digits even from a
    // float; 0.1 would not. A color given without alpha reads back with alpha 1.
    const Case cases[] = {
        {"scene.ambientLevel = 0.25; scene.ambientLevel", "0.25"},
        {"scene.ambientLevel = 1; scene.ambientLevel", "1"},
        {"scene.skylightLevel = 0; scene.skylightLevel", "0"},
        {"scene.environmentIntensity = 1000; scene.environmentIntensity", "1000"},
        {"scene.environmentOffsetH = -180; scene.environmentOffsetH", "-180"},
        {"scene.environmentOffsetH = 180; scene.environmentOffsetH", "180"},
        {"scene.environmentOffsetV = -90; scene.environmentOffsetV", "-90"},
        {"scene.floorReflectionLevel = 0.5; scene.floorReflectionLevel", "0.5"},
        {"scene.floorReflectionDecay = 0.75; scene.floorReflectionDecay", "0.75"},
        {"scene.floorReflectionBlur = 0.125; scene.floorReflectionBlur", "0.125"},
        {"scene.showFloor = false; scene.showFloor", "false"},
        {"scene.showFloor = true; scene.showFloor", "true"},
        {"scene.diffuseFloorLighting = true; scene.diffuseFloorLighting", "true"},
        {"scene.transparentBackground = true; scene.transparentBackground", "true"},
        {"scene.showSkylight = false; scene.showSkylight", "false"},
        {"scene.floorReflectionEnabled = true; scene.floorReflectionEnabled", "true"},
        {"scene.backgroundImage = 'back.png'; scene.backgroundImage", "back.png"},
        {"scene.environmentImage = ''; scene.environmentImage", ""},
        {"scene.backgroundColor = color(1, 0.5, 0); String(scene.backgroundColor)", "color(1, 0.5, 0, 1)"},
        {"String(scene)", "Scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Value(c.script), c.expected);
    }
    // The last row that writes a property decides what is left: ambientLevel gets 0.25 and then 1,
    // environmentOffsetH gets -180 and then 180.
    EXPECT_FLOAT_EQ(Scene()->GetAmbientLevel(), 1.0f);
    EXPECT_FLOAT_EQ(Scene()->GetEnvironmentOffsetH(), 180.0f);
    EXPECT_EQ(Scene()->GetBackgroundColor().g, 0.5f);
}

TEST_F(SceneScriptObject, SettingsRefuseValuesOutsideTheirRangesAndKeepTheOldOne)
{
    // Gives the properties checked at the end known values to keep. The closing 'set' is the
    // script's value, so the ASSERT also shows that all the assignments ran.
    ASSERT_EQ(Value("scene.ambientLevel = 0.5; scene.environmentOffsetV = 10; scene.showFloor = true;"
                    "scene.backgroundImage = 'kept.png'; scene.floorReflectionBlur = 0.5; 'set'"),
              "set");
    // Type and range are refused with different messages. NaN counts as not being a number, not as
    // out of range, and nothing is converted: 1 is no boolean and 5 is no string.
    const Case cases[] = {
        {"scene.ambientLevel = 1.5", "The 'ambientLevel' property should be in range [0:1]"},
        {"scene.ambientLevel = 'half'", "The 'ambientLevel' property expected to be a float number"},
        {"scene.ambientLevel = NaN", "The 'ambientLevel' property expected to be a float number"},
        {"scene.environmentOffsetV = 90.5", "The 'environmentOffsetV' property should be in range [-90:90]"},
        {"scene.environmentIntensity = -1",
         "The 'environmentIntensity' property should be in range [0:1000]"},
        {"scene.floorReflectionBlur = 2", "The 'floorReflectionBlur' property should be in range [0:1]"},
        {"scene.showFloor = 1", "The 'showFloor' property expected to be a boolean"},
        {"scene.backgroundImage = 5", "The 'backgroundImage' property expected to be a string"},
        {"scene.backgroundColor = 5", "backgroundColor: invalid parameter '5', color expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Error(c.script), c.expected);
    }
    // Three refused writes went to ambientLevel, and it still holds the 0.5 from the first script.
    EXPECT_FLOAT_EQ(Scene()->GetAmbientLevel(), 0.5f);
    EXPECT_FLOAT_EQ(Scene()->GetEnvironmentOffsetV(), 10.0f);
    EXPECT_FLOAT_EQ(Scene()->GetFloorReflectionBlur(), 0.5f);
    EXPECT_TRUE(Scene()->GetShowFloor());
    EXPECT_EQ(Scene()->GetBackgroundImage(), "kept.png");
}

TEST_F(SceneScriptObject, ReadOnlyPropertiesRefuseEveryWrite)
{
    // The first row assigns a real node, so it is refused for being a write and not for its type.
    // Messages are compared exactly, including the lower-case 'metadatalist' for metadataList.
    const Case cases[] = {
        {"scene.root = a", "scene 'root' property is read-only"},
        {"scene.camera = null", "scene 'camera' property is read-only"},
        {"scene.snapshots = 1", "scene 'snapshots' property is read-only"},
        {"scene.metadataList = []", "scene 'metadatalist' property is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Error(c.script), c.expected);
    }
    // The refused write of a to scene.root left the real root in place.
    EXPECT_EQ(Value("scene.root.name"), Scene()->GetRoot()->GetName());
    // Each read makes a new object over the same camera.
    EXPECT_EQ(Value("var c1 = scene.camera, c2 = scene.camera; c1.fov = 40; (c1 === c2) + ' ' + c2.fov"),
              "false 40");
}

TEST_F(SceneScriptObject, MetadataIsReadWrittenAndListed)
{
    EXPECT_EQ(Value("scene.setMetadata('render.width', 640); scene.getMetadata('render.width', 0)"), "640");
    // The number set from script is read from the C++ side under the same key.
    EXPECT_EQ(Scene()->GetMetadata("render.width", 0).toInt(), 640);
    // The second argument comes back when the key does not exist.
    EXPECT_EQ(Value("scene.getMetadata('missing', 'fallback')"), "fallback");
    // Searches for the key instead of comparing the whole list, so other keys and their order do
    // not matter.
    EXPECT_EQ(Value("scene.setMetadata('note', 'hi'); scene.metadataList.indexOf('note') >= 0"), "true");
    EXPECT_EQ(Value("scene.metadataList.indexOf('render.width') >= 0"), "true");
}

TEST_F(SceneScriptObject, SelectionIsReplacedClearedOrKept)
{
    // An array replaces the selection and keeps the order in which its nodes were given.
    EXPECT_EQ(Value("scene.selection = [b, l]; scene.selection.map(function(n) { return n.name; }).join()"),
              "b,l");
    // A single node is taken like an array of one; reading still gives an array.
    EXPECT_EQ(Value("scene.selection = a1; scene.selection[0].name"), "a1");
    // Clearing works with null as well as with an empty array, while undefined is refused further
    // down.
    EXPECT_EQ(Value("scene.selection = null; scene.selection.length"), "0");
    EXPECT_EQ(Value("scene.selection = [a]; scene.selection = []; scene.selection.length"), "0");
    // Leaves one node selected for the two refused writes that follow to preserve.
    EXPECT_EQ(Value("scene.selection = [a]; 'selected'"), "selected");
    EXPECT_EQ(Error("scene.selection = undefined"),
              "selection: invalid parameter, node or array of nodes is expected");
    EXPECT_EQ(Error("scene.selection = [a, 3]"), "selection: invalid parameter, array of nodes is expected");
    // The second refused array began with a valid node, yet the selection is still just a.
    EXPECT_EQ(Value("scene.selection.length + ' ' + scene.selection[0].name"), "1 a");
}

TEST_F(SceneScriptObject, RefusedEditsChangeNothing)
{
    // In rows such as del([b, scene.root]) and drag(b, 0, [l, b]) a valid node comes before the
    // bad one, so an edit that started before checking the whole list would show in the tree. A
    // drag position may equal the number of children, which means the end: b is empty and allows
    // 0..0, a holds a1 and allows 0..1. A negative position fails an earlier check with its own
    // message. clone() takes one node and refuses even an array of one.
    const Case cases[] = {
        {"scene.del([b, b])",
         "del(): some nodes have been passed twice in the array. can't delete the node twice."},
        {"scene.del([b, scene.root])", "del(): can't delete the root node"},
        {"scene.del(5)", "del(): invalid parameter, node or array of nodes is expected"},
        {"scene.drag(b, 0, [l, l])",
         "drag(): some nodes have been passed twice in the array. can't drag the node twice."},
        {"scene.drag(b, 0, [scene.root])", "drag(): can't drag the root node"},
        {"scene.drag(b, 0, [l, b])", "drag(): can't drag target node to itself."},
        {"scene.drag(b, 1, [l])", "drag(): the position 1 is out of range for the target node (0..0)"},
        {"scene.drag(a, 2, l)", "drag(): the position 2 is out of range for the target node (0..1)"},
        {"scene.drag(b, -1, l)", "The 'drag()' property should be in range [0:2147483647]"},
        {"scene.drag(5, 0, l)", "drag(): invalid parameter '5', node expected"},
        {"scene.drag(b, 0, 'l')", "drag(): invalid parameter, node or array of nodes is expected"},
        {"scene.clone([a], true)", "clone(): invalid parameter 'Group', node expected"},
        {"scene.clone(a, 1)", "the second parameter of clone() should be bool"},
        {"scene.clone(scene.root, true)", "Can't clone the root node"},
        {"scene.setVisibility([b, scene.root], false)", "setVisibility(): can't change the root node"},
        {"scene.setVisibility(b, 'no')", "the second parameter of setVisibility() should be bool"},
        {"scene.equals(5)", "equals(): invalid parameter '5', scene expected"},
    };
    // Taken once, before the first row, as "a(a1) b l"; each row must leave exactly this.
    const QString before = Tree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Error(c.script), c.expected);
        // Checked within the loop, so a change is reported with the script that caused it.
        EXPECT_EQ(Tree(), before);
    }
    // Tree() does not show visibility, so the refused setVisibility() calls need this check of
    // their own.
    EXPECT_EQ(Value("b.visible"), "true");
}

TEST_F(SceneScriptObject, EditsReachTheScene)
{
    // The arguments are target, position and nodes. Position 1 in a comes after a1, and the two
    // nodes go in there in the order given.
    EXPECT_EQ(Value("scene.drag(a, 1, [b, l]); 'moved'"), "moved");
    EXPECT_EQ(Tree(), "a(a1 b l)");
    // Moving l to position 0 of the root takes it out of a and puts it before a.
    EXPECT_EQ(Value("scene.drag(scene.root, 0, l); 'moved'"), "moved");
    EXPECT_EQ(Tree(), "l a(a1 b)");
    // The second argument says whether children are cloned too: a holds a1 and b here, so true
    // gives 2 and false gives 0.
    EXPECT_EQ(Value("var c = scene.clone(a, true); c.children.length"), "2");
    EXPECT_EQ(Value("var d = scene.clone(a, false); d.children.length"), "0");
    // l and a plus the two clones make 4, so the clones were added beside a under the root.
    EXPECT_EQ(Value("scene.root.children.length"), "4");
    EXPECT_EQ(Value("scene.setVisibility([a1, l], false); a1.visible + ' ' + l.visible + ' ' + b.visible"),
              "false false true");
    // An empty array is allowed and does nothing; it is not an invalid parameter.
    EXPECT_EQ(Value("scene.setVisibility([], true); 'none'"), "none");
    // Takes the count from 4 back to 2. The variables c and d still refer to the deleted nodes,
    // which the next checks rely on.
    EXPECT_EQ(Value("scene.del([c, d]); scene.root.children.length"), "2");
    // Deleted nodes can neither be deleted again nor be a target or moved.
    EXPECT_EQ(Error("scene.del(c)"),
              "del(): some nodes in the array has been deleted. can't delete the node twice.");
    EXPECT_EQ(Error("scene.drag(c, 0, l)"), "drag(): can't drag to the deleted node");
    EXPECT_EQ(Error("scene.drag(a, 0, [d])"),
              "drag(): some nodes in the array has been deleted. can't drag deleted nodes.");
    // Empty lists pass through del() and drag() as well, and the root keeps its two children.
    EXPECT_EQ(Value("scene.del([]); scene.drag(a, 0, []); scene.root.children.length"), "2");
}

TEST_F(SceneScriptObject, EqualsComparesTheSceneBehindTheObjects)
{
    EXPECT_EQ(Value("scene.equals(scene)"), "true");
    // A scene reached through a node is tried both as the argument and as the object asked, since
    // equality has to hold in both directions.
    EXPECT_EQ(Value("scene.equals(a1.scene)"), "true");
    EXPECT_EQ(Value("a.scene.equals(scene)"), "true");
}

} // namespace
