/*
 * Carries script reads and writes of the tube's properties to a GeneratorTube, which holds the
 * values. A getter reads the generator afresh and a setter passes the script value, the property
 * name, the bounds and a lambda to a WriteScript helper, so range limits for scripts are set in
 * this code. The cap type is the exception: it has no bounds, and a refusal is found by reading
 * the name back.
 */
#include "js_generator_tube.h"

#include "generator_tube.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

// The parameter hides the member of the same name, so the initializer copies the argument into the
// member.
JSGeneratorTube::JSGeneratorTube(GeneratorTube* generator) : generator(generator) {}

QScriptValue JSGeneratorTube::length() const
{
    return QScriptValue(double(generator->GetLength()));
}

QScriptValue JSGeneratorTube::diameter() const
{
    return QScriptValue(double(generator->GetDiameter()));
}

QScriptValue JSGeneratorTube::volume() const
{
    return QScriptValue(double(generator->GetVolume()));
}

QScriptValue JSGeneratorTube::bottomLength() const
{
    return QScriptValue(double(generator->GetBottomLength()));
}

QScriptValue JSGeneratorTube::headHeight() const
{
    return QScriptValue(double(generator->GetHeadHeight()));
}

QScriptValue JSGeneratorTube::neckDiameter() const
{
    return QScriptValue(double(generator->GetNeckDiameter()));
}

QScriptValue JSGeneratorTube::neckLength() const
{
    return QScriptValue(double(generator->GetNeckLength()));
}

QScriptValue JSGeneratorTube::capType() const
{
    return QScriptValue(generator->GetCapType());
}

QScriptValue JSGeneratorTube::capHeight() const
{
    return QScriptValue(double(generator->GetCapHeight()));
}

void JSGeneratorTube::setLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "length", 0.1f, 2000.0f, [this](float v) { generator->SetLength(v); });
}

void JSGeneratorTube::setDiameter(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "diameter", 0.1f, 2000.0f, [this](float v) { generator->SetDiameter(v); });
}

void JSGeneratorTube::setVolume(const QScriptValue& value)
{
    // The volume runs from 0 to 1, both ends included in the bounds, and is not a size like the
    // lengths and diameters, which go from 0.1 to 2000.
    WriteScriptFloat(this, value, "volume", 0.0f, 1.0f, [this](float v) { generator->SetVolume(v); });
}

void JSGeneratorTube::setBottomLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "bottomLength", 0.1f, 2000.0f,
                     [this](float v) { generator->SetBottomLength(v); });
}

void JSGeneratorTube::setHeadHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "headHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetHeadHeight(v); });
}

void JSGeneratorTube::setNeckDiameter(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "neckDiameter", 0.1f, 2000.0f,
                     [this](float v) { generator->SetNeckDiameter(v); });
}

void JSGeneratorTube::setNeckLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "neckLength", 0.1f, 2000.0f,
                     [this](float v) { generator->SetNeckLength(v); });
}

// Success is judged by the result: after the setter has run, the generator must report exactly the
// name that was written. If it still reports the old cap, the script gets an error with the
// refused name in place of %1. The property name stands both in the helper's argument and in the
// error text, so a rename must change both.
void JSGeneratorTube::setCapType(const QScriptValue& value)
{
    WriteScriptString(this, value, "capType", [this](const QString& name) {
        generator->SetCapType(name);
        // A name that is not in the cap list leaves the cap as it was.
        if (generator->GetCapType() != name && context())
            context()->throwError(QStringLiteral("Incorrect value '%1' for property 'capType'").arg(name));
    });
}

void JSGeneratorTube::setCapHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "capHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetCapHeight(v); });
}

void JSGeneratorTube::fitToImages()
{
    // Uses DoFitToImages directly, as the blister pack does, where the bottle calls
    // fitShapeToImages.
    generator->DoFitToImages(true);
}
