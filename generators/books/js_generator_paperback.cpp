/*
 * Adds the pose to the standing book's script properties, translating between script names and
 * eType values through the poses list.
 */
#include "js_generator_paperback.h"

#include "generator_paperback.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/script_properties.h>

// The names must stay in eType order: "opened a bit" at index 1 becomes TYPE_OPENED_A_BIT.
JSGeneratorPaperback::JSGeneratorPaperback(GeneratorPaperback* generator)
    : JSStandingBook(generator), paperback(generator), poses(SplitNames("closed,opened a bit,opened"))
{
}

QScriptValue JSGeneratorPaperback::type() const
{
    return QScriptValue(poses.value(paperback->GetType()));
}

void JSGeneratorPaperback::setType(const QScriptValue& value)
{
    WriteScriptString(this, value, "type", [this](const QString& name) {
        // An unknown name has already raised the script error; the check keeps -1 from being cast
        // to a pose.
        const int index = ScriptPoseIndex(this, poses, name);
        if (index >= 0)
            paperback->SetType(static_cast<GeneratorPaperback::eType>(index));
    });
}
