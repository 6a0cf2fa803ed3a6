/*
 * Carries script reads and writes of diameter, height and label height to a GeneratorPharma, which
 * holds the values, and lets a script start the fit to the images.
 */
#include "js_generator_pharma.h"

#include "generator_pharma.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

// The pointer is kept as given and used without a null test.
JSGeneratorPharma::JSGeneratorPharma(GeneratorPharma* generator) : generator(generator) {}

QScriptValue JSGeneratorPharma::diameter() const
{
    return QScriptValue(double(generator->GetDiameter()));
}

QScriptValue JSGeneratorPharma::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSGeneratorPharma::labelHeight() const
{
    return QScriptValue(double(generator->GetLabelHeight()));
}

void JSGeneratorPharma::setDiameter(const QScriptValue& value)
{
    // The same bounds, 0.1 to 2000, are passed for all three sizes. The lower one is above zero,
    // so zero and negative sizes lie outside the range.
    WriteScriptFloat(this, value, "diameter", 0.1f, 2000.0f, [this](float v) { generator->SetDiameter(v); });
}

void JSGeneratorPharma::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSGeneratorPharma::setLabelHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "labelHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetLabelHeight(v); });
}

void JSGeneratorPharma::fitToImages()
{
    generator->fitShapeToImages();
}
