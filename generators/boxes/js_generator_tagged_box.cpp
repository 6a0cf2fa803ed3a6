/*
 * Adapter that gives scripts the tagged box's sizes, tag position and fit. It stores nothing
 * itself: reads widen the generator's floats to double, and writes hand WriteScriptFloat a name, a
 * range and a lambda that calls the matching setter.
 */
#include "js_generator_tagged_box.h"

#include "generator_tagged_box.h"

#include <generatorframe/script_properties.h>

namespace {

// The properties list and fitting reach sizes up to 2000; scripts take the same range, so that
// they can set back what the panel or a fit produced.
const float kMaximumSize = 2000.0f;

} // namespace

JSGeneratorTaggedBox::JSGeneratorTaggedBox(GeneratorTaggedBox* generator) : generator(generator) {}

QScriptValue JSGeneratorTaggedBox::width() const
{
    return QScriptValue(double(generator->GetWidth()));
}

QScriptValue JSGeneratorTaggedBox::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSGeneratorTaggedBox::length() const
{
    return QScriptValue(double(generator->GetLength()));
}

QScriptValue JSGeneratorTaggedBox::tagPosition() const
{
    return QScriptValue(double(generator->GetTagPosition()));
}

void JSGeneratorTaggedBox::setWidth(const QScriptValue& value)
{
    // The lower limit 0.1 is the one the generator's setters keep; the upper one comes only from
    // here, since those setters have no maximum.
    WriteScriptFloat(this, value, "width", 0.1f, kMaximumSize, [this](float v) { generator->SetWidth(v); });
}

void JSGeneratorTaggedBox::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, kMaximumSize, [this](float v) { generator->SetHeight(v); });
}

void JSGeneratorTaggedBox::setLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "length", 0.1f, kMaximumSize, [this](float v) { generator->SetLength(v); });
}

void JSGeneratorTaggedBox::setTagPosition(const QScriptValue& value)
{
    // The position is a fraction, not a length, so its range is 0 to 1 and kMaximumSize plays no
    // part.
    WriteScriptFloat(this, value, "tagPosition", 0.0f, 1.0f,
                     [this](float v) { generator->SetTagPosition(v); });
}

void JSGeneratorTaggedBox::fitToImages()
{
    // Runs the undoable fit, which can move the tag as well as change the sizes.
    generator->fitShapeToImages();
}
