/*
 * Passes a script's property reads and writes on to the Angle-D binder through a guarded pointer.
 * Each property member and slot first asks Generator() for the binder and does nothing more when
 * it is null, so a script object that outlives its binder raises a script error instead of
 * reaching a dead pointer.
 */
#include "js_generator_angle_d_binder.h"

#include "generator_angle_d_binder.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

JSGeneratorAngleDBinder::JSGeneratorAngleDBinder(GeneratorAngleDBinder* generator) : generator(generator) {}

GeneratorAngleDBinder* JSGeneratorAngleDBinder::Generator() const
{
    if (!generator) {
        // QScriptable has a context only during a call from a script. Called from C++ there is
        // nowhere to raise the error, and the null result alone tells the caller.
        if (QScriptContext* script = context())
            script->throwError(QStringLiteral("The shape of this script object no longer exists"));
    }
    return generator.data();
}

QScriptValue JSGeneratorAngleDBinder::coverAngle() const
{
    GeneratorAngleDBinder* g = Generator();
    // After the error the invalid QScriptValue is only a placeholder.
    return g ? QScriptValue(double(g->GetCoverAngle())) : QScriptValue();
}

QScriptValue JSGeneratorAngleDBinder::width() const
{
    GeneratorAngleDBinder* g = Generator();
    return g ? QScriptValue(double(g->GetWidth())) : QScriptValue();
}

QScriptValue JSGeneratorAngleDBinder::height() const
{
    GeneratorAngleDBinder* g = Generator();
    return g ? QScriptValue(double(g->GetHeight())) : QScriptValue();
}

void JSGeneratorAngleDBinder::setCoverAngle(const QScriptValue& value)
{
    // The lambda holds the raw pointer just checked, so it must not be kept beyond this call.
    if (GeneratorAngleDBinder* g = Generator())
        WriteScriptFloat(this, value, "coverAngle", 0.0f, 1.0f, [g](float v) { g->SetCoverAngle(v); });
}

void JSGeneratorAngleDBinder::setWidth(const QScriptValue& value)
{
    if (GeneratorAngleDBinder* g = Generator())
        WriteScriptFloat(this, value, "width", 0.1f, 2000.0f, [g](float v) { g->SetWidth(v); });
}

void JSGeneratorAngleDBinder::setHeight(const QScriptValue& value)
{
    if (GeneratorAngleDBinder* g = Generator())
        WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [g](float v) { g->SetHeight(v); });
}

void JSGeneratorAngleDBinder::fitToImages()
{
    if (GeneratorAngleDBinder* g = Generator())
        g->DoFitToImages(true);
}
