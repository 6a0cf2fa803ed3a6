// Script value parsers, called from a native function the way generator script objects call them.
#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>

#include <QScriptContext>
#include <QScriptEngine>
#include <gtest/gtest.h>

namespace {

// Runs the script value parsers inside a real script call, because a refusal shows up as an error
// raised in the engine. RunCheck stores the case in the globals below and evaluates check(...) in
// a new engine. Check then picks the parser and records what it accepted and wrote, and the test
// compares this with the error text. The globals carry the case because the native function
// receives only the context and the engine, so runs must not overlap. The last test reads a
// document back from an engine property.
enum class Kind
{
    Float,
    Int,
    Bool,
    String
};

// What the native function saw: whether the parser accepted and what it wrote.
struct Outcome
{
    bool accepted = false;
    // The starting values here and below are ones no case passes in, so a changed field shows that
    // a parser wrote to it.
    float f = -99.0f;
    int i = -99;
    bool b = false;
    QString s = "untouched";
};

Kind g_kind;
float g_min, g_max;
Outcome g_outcome;

// Hands the script's first argument to the parser for the current kind. Its own return value is of
// no interest: an error raised by the parser stays pending in the engine and ends the evaluation.
QScriptValue Check(QScriptContext* context, QScriptEngine* engine)
{
    const QScriptValue value = context->argument(0);
    switch (g_kind) {
    case Kind::Float:
        g_outcome.accepted = parseScriptValueToFloat(value, "width", engine, g_min, g_max, g_outcome.f);
        break;
    case Kind::Int:
        // The limits are shared with the float cases. The int cases use small whole numbers, so
        // the conversion loses nothing.
        g_outcome.accepted =
            parseScriptValueToInt(value, "count", engine, int(g_min), int(g_max), g_outcome.i);
        break;
    case Kind::Bool:
        g_outcome.accepted = parseScriptValueToBool(value, "open", engine, g_outcome.b);
        break;
    case Kind::String:
        g_outcome.accepted = parseScriptValueToString(value, "title", engine, g_outcome.s);
        break;
    }
    return engine->undefinedValue();
}

struct ParseCase
{
    Kind kind;
    // Pasted into the source as it stands, so 5 is a number while '5' is a string.
    const char* argument; // script text
    float min, max;
    const char* error; // "" when accepted
};

// Runs check(<argument>) in a fresh engine; returns the script error text or "".
QString RunCheck(const ParseCase& k)
{
    g_kind = k.kind;
    g_min = k.min;
    g_max = k.max;
    // Without this reset, a value written by the previous case could pass for one written by this
    // one.
    g_outcome = Outcome();
    // A new engine for each case keeps an uncaught error from leaking into the next.
    QScriptEngine engine;
    engine.globalObject().setProperty("check", engine.newFunction(&Check));
    const QScriptValue result = engine.evaluate(QString("check(%1)").arg(k.argument));
    // After an uncaught error, evaluate returns the error object, whose text begins with "Error:
    // ".
    return engine.hasUncaughtException() ? result.toString() : QString();
}

} // namespace

// Both ends of a range are accepted. The 0.1 row guards the comparison: the script's 0.1 is a
// double slightly below 0.1f (about 0.1000000015), so comparing it unrounded with the lower limit
// would refuse it.
TEST(ParseScriptValue, AcceptedValues)
{
    struct
    {
        ParseCase k;
        float f;
        int i;
        bool b;
        const char* s;
    } cases[] = {
        {{Kind::Float, "2.5", 0, 10, ""}, 2.5f, -99, false, "untouched"},
        {{Kind::Float, "0", 0, 10, ""}, 0.0f, -99, false, "untouched"},
        {{Kind::Float, "10", 0, 10, ""}, 10.0f, -99, false, "untouched"},
        {{Kind::Float, "0.1", 0.1f, 1000, ""}, 0.1f, -99, false, "untouched"},
        {{Kind::Float, "-3", -5, -1, ""}, -3.0f, -99, false, "untouched"},
        {{Kind::Int, "8", 1, 8, ""}, -99.0f, 8, false, "untouched"},
        {{Kind::Int, "1", 1, 8, ""}, -99.0f, 1, false, "untouched"},
        {{Kind::Bool, "true", 0, 0, ""}, -99.0f, -99, true, "untouched"},
        {{Kind::String, "'Box \u00e9'", 0, 0, ""}, -99.0f, -99, false, "Box \u00e9"},
        {{Kind::String, "''", 0, 0, ""}, -99.0f, -99, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k.argument);
        EXPECT_EQ(RunCheck(c.k), QString());
        EXPECT_TRUE(g_outcome.accepted);
        // The four fields are compared for every kind, so a parser that wrote to another kind's
        // output would show up here.
        EXPECT_EQ(g_outcome.f, c.f);
        EXPECT_EQ(g_outcome.i, c.i);
        EXPECT_EQ(g_outcome.b, c.b);
        EXPECT_EQ(g_outcome.s, QString::fromUtf8(c.s));
    }
}

// Values are not converted between types: '5' and true are no floats, and 1 is no boolean. The
// type check comes before the range check, so Infinity gets the type message, and 3.5 is refused
// as an int although it lies between 1 and 8.
TEST(ParseScriptValue, RefusedValuesRaiseTheirScriptError)
{
    const ParseCase cases[] = {
        {Kind::Float, "10.5", 0, 10, "Error: The 'width' property should be in range [0:10]"},
        {Kind::Float, "-0.25", 0.1f, 2.5f, "Error: The 'width' property should be in range [0.1:2.5]"},
        {Kind::Float, "'5'", 0, 10, "Error: The 'width' property expected to be a float number"},
        {Kind::Float, "true", 0, 10, "Error: The 'width' property expected to be a float number"},
        {Kind::Float, "NaN", 0, 10, "Error: The 'width' property expected to be a float number"},
        {Kind::Float, "Infinity", -1e30f, 1e30f, "Error: The 'width' property expected to be a float number"},
        {Kind::Float, "undefined", 0, 10, "Error: The 'width' property expected to be a float number"},
        {Kind::Int, "3.5", 1, 8, "Error: The 'count' property expected to be an int number"},
        {Kind::Int, "9", 1, 8, "Error: The 'count' property should be in range [1:8]"},
        {Kind::Int, "0", 1, 8, "Error: The 'count' property should be in range [1:8]"},
        {Kind::Int, "'3'", 1, 8, "Error: The 'count' property expected to be an int number"},
        {Kind::Int, "NaN", 1, 8, "Error: The 'count' property expected to be an int number"},
        {Kind::Bool, "1", 0, 0, "Error: The 'open' property expected to be a boolean"},
        {Kind::Bool, "'true'", 0, 0, "Error: The 'open' property expected to be a boolean"},
        {Kind::String, "5", 0, 0, "Error: The 'title' property expected to be a string"},
        {Kind::String, "null", 0, 0, "Error: The 'title' property expected to be a string"},
    };
    for (const ParseCase& k : cases) {
        SCOPED_TRACE(k.argument);
        EXPECT_EQ(RunCheck(k), QString(k.error));
        EXPECT_FALSE(g_outcome.accepted);
        // Nothing written on a refusal.
        EXPECT_EQ(g_outcome.f, -99.0f);
        EXPECT_EQ(g_outcome.i, -99);
        EXPECT_EQ(g_outcome.b, false);
        EXPECT_EQ(g_outcome.s, "untouched");
    }
}

namespace {

// A bare document for the lookup test, which compares only its address. Q_INTERFACES lets
// qobject_cast reach IDocumentContext from a plain QObject pointer, and Q_OBJECT in a .cpp file is
// why the .moc file is included at the end.
class Document : public QObject, public IDocumentContext
{
    Q_OBJECT
    Q_INTERFACES(IDocumentContext)
public:
    IScene* Scene() override { return nullptr; }
    const IScene* Scene() const override { return nullptr; }
    IUserInterface* UserInterface() override { return nullptr; }
    IScriptRunner* ScriptRunner() override { return nullptr; }
    ILogger* Logger() override { return nullptr; }
    void Release() override {}
};

} // namespace

TEST(DocumentContextFromScriptEngine, ReadsTheEnginesDocument)
{
    QScriptEngine engine;
    // No property has been set yet, so there is no document to find.
    EXPECT_EQ(documentContextFromScriptEngine(&engine), nullptr);

    Document document;
    // Stored as a QObject pointer. The IDocumentContext part sits at another address within the
    // object, so the expected pointer below is made with static_cast.
    engine.setProperty("doc-context", QVariant::fromValue<QObject*>(&document));
    EXPECT_EQ(documentContextFromScriptEngine(&engine), static_cast<IDocumentContext*>(&document));

    // A live QObject that lacks the interface must give null, not a pointer cast blindly.
    QObject other;
    engine.setProperty("doc-context", QVariant::fromValue<QObject*>(&other));
    EXPECT_EQ(documentContextFromScriptEngine(&engine), nullptr);

    engine.setProperty("doc-context", QVariant("not an object"));
    EXPECT_EQ(documentContextFromScriptEngine(&engine), nullptr);
    EXPECT_EQ(documentContextFromScriptEngine(nullptr), nullptr);
}

#include "script_values_test.moc"
