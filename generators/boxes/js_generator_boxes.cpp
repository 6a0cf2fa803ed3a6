/*
 * Adapter through which scripts read and write a box's sizes and radius and start a fit, while the
 * generator holds the values. Each write passes the raw script value to WriteScriptFloat with the
 * property's name, its range and a lambda that calls the generator's setter.
 */
#include "js_generator_boxes.h"

#include "generator_boxes.h"

#include <generatorframe/script_properties.h>

JSGeneratorBoxes::JSGeneratorBoxes(GeneratorBoxes* generator) : generator(generator) {}

QScriptValue JSGeneratorBoxes::width() const
{
    // Widening keeps the float's exact value, so a stored 0.1f reads as about 0.1000000015 in a
    // script.
    return QScriptValue(double(generator->GetWidth()));
}

QScriptValue JSGeneratorBoxes::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSGeneratorBoxes::length() const
{
    return QScriptValue(double(generator->GetLength()));
}

QScriptValue JSGeneratorBoxes::radius() const
{
    return QScriptValue(double(generator->GetRadius()));
}

void JSGeneratorBoxes::setWidth(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "width", 0.1f, 1000.0f, [this](float v) { generator->SetWidth(v); });
}

void JSGeneratorBoxes::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 1000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSGeneratorBoxes::setLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "length", 0.1f, 1000.0f, [this](float v) { generator->SetLength(v); });
}

void JSGeneratorBoxes::setRadius(const QScriptValue& value)
{
    // The range starts at 0, not at 0.1 as for the sizes, so a script may ask for no radius.
    WriteScriptFloat(this, value, "radius", 0.0f, 1000.0f, [this](float v) { generator->SetRadius(v); });
}

void JSGeneratorBoxes::fitToImages()
{
    generator->fitShapeToImages();
}
