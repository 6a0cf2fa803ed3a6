// format, print and die, and the node and dictionary readers every script object uses.
#include "script_fixture.h"

#include "script_arguments.h"
#include "script_engine.h"

#include <vorta/Scene.h>

namespace {

// A script and the text it must lead to: its value in the format test, the message of its error in
// the refusal test.
struct FormatCase
{
    const char* script;
    const char* value;
};

// Each argument replaces every occurrence of the lowest marker still present, whatever its number.
// With '%3 %7', 'low' takes %3 and 'high' then takes %7; with '%2 %1', 'a' goes to %1 and the
// result is "b a". Arguments left without a marker are dropped.
TEST_F(ScriptTest, FormatReplacesTheLowestMarkerWithEachArgument)
{
    const FormatCase cases[] = {
        {"format('%1 of %2', 3, 'x')", "3 of x"},
        {"format('%2 %1', 'a', 'b')", "b a"},
        {"format('%1', 'only', 'extra')", "only"},
        {"format('no markers', 1)", "no markers"},
        {"format('%1 and %1', 'same')", "same and same"},
        {"format('%3 %7', 'low', 'high')", "low high"},
        {"format('%1%', 50)", "50%"},
        // Objects give their own string form.
        {"format('at %1', vec3(1, 2, 3))", "at vec3(1, 2, 3)"},
        {"format('plain')", "plain"},
    };
    for (const FormatCase& c : cases) {
        // Names the script in a failure message, since the rows share one expectation.
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Value(c.script), c.value);
    }
}

TEST_F(ScriptTest, FormatNeedsAFormatString)
{
    EXPECT_EQ(Error("format()"), "invalid parameters, expecting format(\"format string\", ...)");
    EXPECT_EQ(Error("format(5)"), "invalid parameter, format() expects the first parameter to be a string");
}

struct PrintCase
{
    const char* script;
    const char* printed;
};

// The type of the first argument decides. A string is a format, so print('a', 'b') has no marker
// for 'b' and gives "a". Otherwise the string forms are joined with spaces, so print(5, 'a') gives
// "5 a".
TEST_F(ScriptTest, PrintFormatsAStringFirstArgumentAndJoinsOthers)
{
    const PrintCase cases[] = {
        {"print(5, 'a')", "5 a"},
        {"print('%1!', 'hi')", "hi!"},
        {"print('a', 'b')", "a"},
        {"print()", ""},
        {"print([1, 2], 'x', 3)", "1,2 x 3"},
        {"print(true)", "true"},
        {"print(null, undefined)", "null undefined"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.script);
        // The output collects across runs; clearing it lets each row be checked alone.
        output.Clear();
        EXPECT_EQ(Run(c.script), 0);
        // Comparing the whole list also shows that one call makes exactly one message, even for
        // print() without arguments.
        EXPECT_EQ(output.prints, QStringList({c.printed}));
    }
}

TEST_F(ScriptTest, PrintGivesUndefined)
{
    EXPECT_EQ(Value("typeof print('x')"), "undefined");
}

// The readers called from a native function, as the scene object and the tools call them.
std::vector<INode*> g_nodes;
// Native functions are plain function pointers and cannot capture a test's locals, so the readers
// leave their results in globals. These outlive a test, and the node pointers hold only as long as
// the document they came from.
QVariantMap g_map;

// The script sees the reader's success as a boolean. A refusal shows up as a script error, which
// the tests read through Error. "reader()" is the name the messages must begin with.
QScriptValue ReadNodes(QScriptContext* context, QScriptEngine* engine)
{
    return QScriptValue(parseScriptValueToNodes(context->argument(0), "reader()", engine, g_nodes));
}

QScriptValue ReadMap(QScriptContext* context, QScriptEngine* engine)
{
    return QScriptValue(parseScriptValueToMap(context->argument(0), "reader()", engine, g_map));
}

class ArgumentReaders : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The fixture's constructor has already opened the document, so its engine exists here.
        // The variables group and light stay global and serve the later scripts of the same test.
        Engine()->globalObject().setProperty("readNodes", Engine()->newFunction(ReadNodes));
        Engine()->globalObject().setProperty("readMap", Engine()->newFunction(ReadMap));
        ASSERT_EQ(Run("var group = scene.root.addGroup('group'); var light = scene.root.addLight('light');"),
                  0);
    }

    QStringList Names() const
    {
        QStringList names;
        for (INode* node : g_nodes)
            names.append(node->GetName());
        return names;
    }
};

// Every successful read replaces the earlier result instead of adding to it, and array order is
// kept. An empty array is valid and leaves an empty list.
TEST_F(ArgumentReaders, NodesComeFromOneNodeOrAnArrayOfNodes)
{
    EXPECT_EQ(Value("readNodes(group)"), "true");
    EXPECT_EQ(Names(), QStringList({"group"}));
    EXPECT_EQ(Value("readNodes([light, group])"), "true");
    EXPECT_EQ(Names(), QStringList({"light", "group"}));
    EXPECT_EQ(Value("readNodes([])"), "true");
    EXPECT_TRUE(g_nodes.empty());
    EXPECT_EQ(Value("readNodes(scene.root)"), "true");
    EXPECT_EQ(g_nodes, std::vector<INode*>({Scene()->GetRoot()}));
}

// The message depends on the kind of value: an object that is no node, an array with an element
// that is no node, or something that is neither, such as a number, a string or null. The camera is
// an object but not a node, so it falls under the first kind.
TEST_F(ArgumentReaders, OtherValuesAreRefusedNamingTheFunction)
{
    const FormatCase cases[] = {
        {"readNodes(scene.camera)", "reader(): invalid parameter, node expected"},
        {"readNodes({})", "reader(): invalid parameter, node expected"},
        {"readNodes([group, 5])", "reader(): invalid parameter, array of nodes is expected"},
        {"readNodes([scene.camera])", "reader(): invalid parameter, array of nodes is expected"},
        {"readNodes(5)", "reader(): invalid parameter, node or array of nodes is expected"},
        {"readNodes('group')", "reader(): invalid parameter, node or array of nodes is expected"},
        {"readNodes(null)", "reader(): invalid parameter, node or array of nodes is expected"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Error(c.script), c.value);
    }
}

TEST_F(ArgumentReaders, ADictionaryIsAPlainObject)
{
    EXPECT_EQ(Value("readMap({width: 100, name: 'n', flag: true, inner: {a: 1}, list: [1, 2]})"), "true");
    // Script numbers are doubles, so even the whole number 100 arrives as a Double.
    EXPECT_EQ(g_map.value("width").userType(), QMetaType::Double);
    EXPECT_EQ(g_map.value("width").toDouble(), 100.0);
    EXPECT_EQ(g_map.value("name").toString(), "n");
    EXPECT_EQ(g_map.value("flag").toBool(), true);
    EXPECT_EQ(g_map.value("inner").toMap().value("a").toDouble(), 1.0);
    EXPECT_EQ(g_map.value("list").toList().size(), 2);

    // A known entry is put in first to show that a refused value leaves the target map untouched.
    // An array is refused too, although it is an object in the script language.
    g_map = QVariantMap{{"kept", 1}};
    for (const char* script : {"readMap([1])", "readMap('text')", "readMap(null)", "readMap(4)"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Error(script), "reader(): invalid parameter, dictionary is expected");
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(g_map, (QVariantMap{{"kept", 1}}));
}

} // namespace
