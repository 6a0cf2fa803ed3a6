/*
 * Lets scripts read and write a can's size and height: getters widen the generator's floats to
 * double, setters go through WriteScriptFloat with the range 0.1 to 2000 and a callback into the
 * generator.
 */
#include "js_can_generator.h"

#include "can_generator.h"

#include <generatorframe/script_properties.h>

JSCanGenerator::JSCanGenerator(CanGenerator* generator) : generator(generator) {}

QScriptValue JSCanGenerator::size() const
{
    return QScriptValue(double(generator->GetSize()));
}

QScriptValue JSCanGenerator::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

void JSCanGenerator::setSize(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "size", 0.1f, 2000.0f, [this](float v) { generator->SetSize(v); });
}

void JSCanGenerator::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSCanGenerator::fitToImages()
{
    generator->DoFitToImages(true);
}
