// One script statement run against a book's script object bound as "book": the error it must
// raise (or none), the generator property it leaves, and how many undo commands it pushed.
#pragma once

#include "book_fixture.h"

#include <vorta/Scripting.h>

#include <QScriptEngine>
#include <functional>
#include <vector>

struct ScriptCase
{
    const char* script;
    // Part of the script error's text; null when the statement must succeed.
    const char* error;
    const char* property;
    QVariant expected;
    int pushes;
};

// Runs each case against a fresh generator of type G, prepared by `prepare`.
template <typename G>
void RunScriptCases(const std::vector<ScriptCase>& cases, const std::function<void(G&)>& prepare = {})
{
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        RecordingGeneratorHost undo;
        G generator;
        generator.SetHost(&undo);
        if (prepare)
            prepare(generator);
        const int before = undo.pushCount;

        QScriptEngine engine;
        engine.globalObject().setProperty(
            "book", engine.newQObject(generator.CreateScriptObject(), QScriptEngine::ScriptOwnership));
        const QScriptValue result = engine.evaluate(c.script);
        if (c.error) {
            ASSERT_TRUE(engine.hasUncaughtException());
            EXPECT_TRUE(result.toString().contains(c.error)) << result.toString().toStdString();
        } else {
            EXPECT_FALSE(engine.hasUncaughtException()) << result.toString().toStdString();
        }
        if (c.expected.userType() == QMetaType::Float)
            EXPECT_FLOAT_EQ(generator.property(c.property).toFloat(), c.expected.toFloat());
        else
            EXPECT_EQ(generator.property(c.property), c.expected) << c.property;
        EXPECT_EQ(undo.pushCount - before, c.pushes);
    }
}
