/*
 * Adds the panel width and the pose to the standing book's script properties; poses holds the
 * names in eType order, so an index converts directly to a pose.
 */
#include "js_generator_stepback.h"

#include "generator_stepback.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/script_properties.h>

JSGeneratorStepback::JSGeneratorStepback(GeneratorStepback* generator)
    : JSStandingBook(generator), stepback(generator), poses(SplitNames("closed,opened a bit,opened"))
{
}

QScriptValue JSGeneratorStepback::stepbackWidth() const
{
    return QScriptValue(double(stepback->GetStepbackWidth()));
}

QScriptValue JSGeneratorStepback::type() const
{
    return QScriptValue(poses.value(stepback->GetType()));
}

void JSGeneratorStepback::setStepbackWidth(const QScriptValue& value)
{
    // A script may write 0, but the generator's setter stores 0.0001, so that is what a later read
    // returns.
    WriteScriptFloat(this, value, "stepbackWidth", 0.0f, 2000.0f,
                     [this](float v) { stepback->SetStepbackWidth(v); });
}

void JSGeneratorStepback::setType(const QScriptValue& value)
{
    WriteScriptString(this, value, "type", [this](const QString& name) {
        const int index = ScriptPoseIndex(this, poses, name);
        // A negative index means the error is already raised and the pose must stay unchanged.
        if (index >= 0)
            stepback->SetType(static_cast<GeneratorStepback::eType>(index));
    });
}
