/*
 * Adapter that gives scripts the sliding box's settings and its fit. Reads come straight from the
 * generator's getters; writes pass through WriteScriptFloat or WriteScriptBool and end in the
 * generator's setters, so a script edit takes the same route as any other use of those setters.
 */
#include "js_generator_sliding_box.h"

#include "generator_sliding_box.h"

#include <generatorframe/script_properties.h>

JSGeneratorSlidingBox::JSGeneratorSlidingBox(GeneratorSlidingBox* generator) : generator(generator) {}

QScriptValue JSGeneratorSlidingBox::width() const
{
    return QScriptValue(double(generator->GetWidth()));
}

QScriptValue JSGeneratorSlidingBox::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSGeneratorSlidingBox::length() const
{
    return QScriptValue(double(generator->GetLength()));
}

QScriptValue JSGeneratorSlidingBox::roundCorner() const
{
    return QScriptValue(generator->GetRoundCorner());
}

QScriptValue JSGeneratorSlidingBox::innerBox() const
{
    return QScriptValue(double(generator->GetInnerBox()));
}

void JSGeneratorSlidingBox::setWidth(const QScriptValue& value)
{
    // The range 0.1 to 2000 is the one the properties list gives its sliders.
    WriteScriptFloat(this, value, "width", 0.1f, 2000.0f, [this](float v) { generator->SetWidth(v); });
}

void JSGeneratorSlidingBox::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSGeneratorSlidingBox::setLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "length", 0.1f, 2000.0f, [this](float v) { generator->SetLength(v); });
}

void JSGeneratorSlidingBox::setRoundCorner(const QScriptValue& value)
{
    // A flag has no range to pass. Setting it drops the loaded template, so the next build loads
    // the other corner shape.
    WriteScriptBool(this, value, "roundCorner", [this](bool v) { generator->SetRoundCorner(v); });
}

void JSGeneratorSlidingBox::setInnerBox(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "innerBox", 0.0f, 1.0f, [this](float v) { generator->SetInnerBox(v); });
}

void JSGeneratorSlidingBox::fitToImages()
{
    // Takes the undoable fit. The slot returns nothing, so a script isn't told when no Front
    // picture was found.
    generator->fitShapeToImages();
}
