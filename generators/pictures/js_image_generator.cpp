/*
 * Gives scripts access to one ImageGenerator through script values. Every getter goes through Read
 * and every property setter through Write, which first check that the generator still exists and
 * raise a script error if it does not. Write then validates the value and calls the generator's
 * own setter, so a script change takes the same undoable path as any other. The individual
 * accessors only supply the member function, the accepted range and the error texts.
 */
#include "js_image_generator.h"

#include "image_generator.h"
#include "script_values.h"

JSImageGenerator::JSImageGenerator(ImageGenerator* generator) : generator(generator) {}

QScriptValue JSImageGenerator::Read(float (ImageGenerator::*getter)() const) const
{
    if (!generator) {
        // The property getters are const but the error helper takes a mutable object, hence the
        // cast. The invalid value returned afterwards is only a filler beside the raised error.
        RaiseGeneratorGone(const_cast<JSImageGenerator*>(this));
        return QScriptValue();
    }
    return QScriptValue(double((generator.data()->*getter)()));
}

void JSImageGenerator::Write(const QScriptValue& value, const std::function<bool(float)>& inRange,
                             const char* notNumber, const char* outOfRange,
                             void (ImageGenerator::*setter)(float))
{
    // The generator is tested before the value is looked at, so a vanished generator gives that
    // error alone.
    if (!generator) {
        RaiseGeneratorGone(this);
        return;
    }
    float v = 0.0f;
    // The setter runs only when the value was accepted; otherwise the generator keeps its old
    // value and no command is created. The two texts tell a value that is no number from one
    // outside the range.
    if (ReadScriptFloat(this, value, inRange, notNumber, outOfRange, v))
        (generator.data()->*setter)(v);
}

QScriptValue JSImageGenerator::width() const
{
    return Read(&ImageGenerator::GetWidth);
}

QScriptValue JSImageGenerator::height() const
{
    return Read(&ImageGenerator::GetHeight);
}

QScriptValue JSImageGenerator::corner() const
{
    return Read(&ImageGenerator::GetCorner);
}

QScriptValue JSImageGenerator::border() const
{
    return Read(&ImageGenerator::GetBorder);
}

QScriptValue JSImageGenerator::bend() const
{
    return Read(&ImageGenerator::GetBend);
}

QScriptValue JSImageGenerator::thickness() const
{
    return Read(&ImageGenerator::GetThickness);
}

void JSImageGenerator::setWidth(const QScriptValue& value)
{
    Write(value, Positive, "The 'width' property expected to be a positive float number",
          "The 'width' property should be positive", &ImageGenerator::SetWidth);
}

void JSImageGenerator::setHeight(const QScriptValue& value)
{
    Write(value, Positive, "The 'height' property expected to be a positive float number",
          "The 'height' property should be positive", &ImageGenerator::SetHeight);
}

void JSImageGenerator::setCorner(const QScriptValue& value)
{
    Write(value, Within(0.0f, 1.0f), "The 'corner' property expected to be a positive float number",
          "The 'corner' property should be in [0:1] range", &ImageGenerator::SetCorner);
}

void JSImageGenerator::setBorder(const QScriptValue& value)
{
    Write(value, Within(0.0f, 1.0f), "The 'border' property expected to be a positive float number",
          "The 'border' property should be in [0:1] range", &ImageGenerator::SetBorder);
}

void JSImageGenerator::setBend(const QScriptValue& value)
{
    // The limits equal those SetBend clamps to, so a script gets an error for 150 instead of a
    // silent change to 100. Keep both places in step.
    Write(value, Within(-100.0f, 100.0f), "The 'bend' property expected to be a float number",
          "The 'bend' property should be in [-100:100] range", &ImageGenerator::SetBend);
}

void JSImageGenerator::setThickness(const QScriptValue& value)
{
    Write(value, Within(0.0f, 1.0f), "The 'thickness' property expected to be a positive float number",
          "The 'thickness' property should be in [0:1] range", &ImageGenerator::SetThickness);
}

void JSImageGenerator::fitToImages()
{
    if (!generator) {
        RaiseGeneratorGone(this);
        return;
    }
    // True makes the fit undoable. The result is dropped, so a script is not told when there was
    // no usable picture and the size stayed as it was.
    generator->DoFitToImages(true);
}
