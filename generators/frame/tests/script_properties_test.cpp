/*
 * Checks the helpers that turn script values into typed setter calls. A script assigns to a
 * property of ScriptedShape, whose write method passes the value to a helper with the property
 * name, any limits and a lambda. The helper calls the lambda for an accepted value and raises a
 * script error for a refused one. The tests compare the number of lambda calls, the fields and the
 * error text.
 */
#include <generatorframe/script_properties.h>

#include <QScriptEngine>
#include <gtest/gtest.h>

namespace {

// A script object of the kind generators make: each property hands parsed values on.
class ScriptedShape : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue size READ size WRITE setSize)
    Q_PROPERTY(QScriptValue open READ open WRITE setOpen)
    Q_PROPERTY(QScriptValue count READ count WRITE setCount)
    Q_PROPERTY(QScriptValue label READ label WRITE setLabel)

public:
    QScriptValue size() const { return QScriptValue(double(sizeValue)); }
    QScriptValue open() const { return QScriptValue(openValue); }
    QScriptValue count() const { return QScriptValue(countValue); }
    QScriptValue label() const { return QScriptValue(labelValue); }
    void setSize(const QScriptValue& v)
    {
        // The limits 0.5 and 2 are themselves accepted. The lambda runs only after both the type
        // and the range have passed.
        WriteScriptFloat(this, v, "size", 0.5f, 2.0f, [this](float f) {
            sizeValue = f;
            ++writes;
        });
    }
    void setOpen(const QScriptValue& v)
    {
        WriteScriptBool(this, v, "open", [this](bool b) {
            openValue = b;
            ++writes;
        });
    }
    void setCount(const QScriptValue& v)
    {
        // A fraction is refused as a wrong type rather than rounded: 2.5 lies between 1 and 8 but
        // still fails.
        WriteScriptInt(this, v, "count", 1, 8, [this](int i) {
            countValue = i;
            ++writes;
        });
    }
    void setLabel(const QScriptValue& v)
    {
        WriteScriptString(this, v, "label", [this](const QString& s) {
            labelValue = s;
            ++writes;
        });
    }

    float sizeValue = 1.0f;
    bool openValue = false;
    int countValue = 4;
    QString labelValue = "box";
    // Counts accepted writes over all properties, so a setter call is noticed even if the field's
    // value would not show it.
    int writes = 0;
};

// No conversion between types is made: the text '1' is refused as a number, 'yes' as a boolean and
// 3 as a string.
TEST(ScriptProperties, AcceptedValuesReachTheSetterRefusedOnesRaiseAnError)
{
    const struct
    {
        const char* script;
        bool accepted;
        const char* error;
    } cases[] = {
        {"shape.size = 2", true, nullptr},
        {"shape.size = 0.5", true, nullptr},
        {"shape.size = 2.5", false, "'size' property should be in range [0.5:2]"},
        {"shape.size = '1'", false, "'size' property expected to be a float number"},
        {"shape.open = true", true, nullptr},
        {"shape.open = 'yes'", false, "'open' property expected to be a boolean"},
        {"shape.count = 8", true, nullptr},
        {"shape.count = 2.5", false, "'count' property expected to be an int number"},
        {"shape.count = 0", false, "'count' property should be in range [1:8]"},
        {"shape.label = 'lid'", true, nullptr},
        {"shape.label = 3", false, "'label' property expected to be a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new engine and shape for each case keep an earlier exception or write count from
        // leaking into the next one.
        QScriptEngine engine;
        ScriptedShape* shape = new ScriptedShape;
        // The engine owns the shape and deletes it, so the test must not delete it and may read it
        // only while the engine lives.
        engine.globalObject().setProperty("shape", engine.newQObject(shape, QScriptEngine::ScriptOwnership));
        const QScriptValue result = engine.evaluate(c.script);
        EXPECT_EQ(shape->writes, c.accepted ? 1 : 0);
        EXPECT_EQ(engine.hasUncaughtException(), !c.accepted);
        // An uncaught exception becomes the result of evaluate, so its text holds the message.
        if (c.error) {
            EXPECT_TRUE(result.toString().contains(c.error)) << result.toString().toStdString();
        }
    }
}

TEST(ScriptProperties, RefusedValueLeavesTheFieldAlone)
{
    QScriptEngine engine;
    ScriptedShape* shape = new ScriptedShape;
    engine.globalObject().setProperty("shape", engine.newQObject(shape, QScriptEngine::ScriptOwnership));
    // 9 is above the upper limit of 2, so the field keeps its initial 1.
    engine.evaluate("shape.size = 9");
    EXPECT_EQ(shape->sizeValue, 1.0f);
    // The refused assignment does not block the engine: a later script runs both of its
    // statements.
    engine.evaluate("shape.label = 'lid'; shape.count = 6");
    EXPECT_EQ(shape->labelValue, "lid");
    EXPECT_EQ(shape->countValue, 6);
}

} // namespace

#include "script_properties_test.moc"
