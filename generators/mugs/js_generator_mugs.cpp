/*
 * Forwards script reads and writes to the mug behind the script object. Writes first pass a helper
 * that checks the value, so a diameter of 2000.5 raises a script exception instead of reaching the
 * setter. Accepted values go through the undoable setters.
 */
#include "js_generator_mugs.h"

#include "generator_mugs.h"

#include <generatorframe/script_properties.h>

JSGeneratorMug::JSGeneratorMug(GeneratorMug* generator) : generator(generator) {}

QScriptValue JSGeneratorMug::diameter() const
{
    return QScriptValue(double(generator->GetDiameter()));
}

QScriptValue JSGeneratorMug::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

void JSGeneratorMug::setDiameter(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "diameter", 0.1f, 2000.0f, [this](float v) { generator->SetDiameter(v); });
}

void JSGeneratorMug::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

bool JSGeneratorMug::fitToImages()
{
    // True makes a fit from a script undoable, like the button's.
    return generator->DoFitToImages(true);
}

JSGeneratorTeaMug::JSGeneratorTeaMug(GeneratorTeaMug* generator)
    : JSGeneratorMug(generator), teaMug(generator)
{
}

QScriptValue JSGeneratorTeaMug::empty() const
{
    return QScriptValue(teaMug->GetEmpty());
}

void JSGeneratorTeaMug::setEmpty(const QScriptValue& value)
{
    WriteScriptBool(this, value, "empty", [this](bool v) { teaMug->SetEmpty(v); });
}
