/*
 * Adapter between scripts and the rounded box generator, which keeps all the values. The three
 * sizes have a getter and setter each, while the six radii share one indexed pair that the
 * header's small accessors call.
 */
#include "js_generator_rounded_box.h"

#include "generator_rounded_box.h"

#include <generatorframe/script_properties.h>

JSGeneratorRoundedBox::JSGeneratorRoundedBox(GeneratorRoundedBox* generator) : generator(generator) {}

QScriptValue JSGeneratorRoundedBox::width() const
{
    return QScriptValue(double(generator->GetWidth()));
}

QScriptValue JSGeneratorRoundedBox::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSGeneratorRoundedBox::length() const
{
    return QScriptValue(double(generator->GetLength()));
}

QScriptValue JSGeneratorRoundedBox::radius(unsigned long index) const
{
    // The index is passed on as it came; the accessors in the header use 0 to 5.
    return QScriptValue(double(generator->GetRadius(index)));
}

void JSGeneratorRoundedBox::setWidth(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "width", 0.1f, 1000.0f, [this](float v) { generator->SetWidth(v); });
}

void JSGeneratorRoundedBox::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 1000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSGeneratorRoundedBox::setLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "length", 0.1f, 1000.0f, [this](float v) { generator->SetLength(v); });
}

// The name travels with the index because the six radii share this body, and WriteScriptFloat
// needs to be told which property is being written.
void JSGeneratorRoundedBox::setRadius(unsigned long index, const char* name, const QScriptValue& value)
{
    // The lambda copies index, so it doesn't depend on the parameter's lifetime.
    WriteScriptFloat(this, value, name, 0.0f, 1000.0f,
                     [this, index](float v) { generator->SetRadius(index, v); });
}

void JSGeneratorRoundedBox::fitToImages()
{
    generator->fitShapeToImages();
}
