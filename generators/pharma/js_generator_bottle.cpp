/*
 * Carries script reads and writes of the bottle's properties to a GeneratorBottle. A getter asks
 * the generator on each read and wraps the answer in a QScriptValue; nothing is cached here, so
 * after a write a script sees the value the generator ended up with. A setter passes the raw
 * script value to a WriteScript helper, together with the property name, the bounds if it is a
 * number, and a lambda that calls the generator's setter. The cap type has no bounds to pass, so
 * its setter reads the name back to notice a refusal.
 */
#include "js_generator_bottle.h"

#include "generator_bottle.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

// The pointer must not be null, since the getters and setters use it without a test. QObject gets
// no parent here, so no parent will delete this wrapper.
JSGeneratorBottle::JSGeneratorBottle(GeneratorBottle* generator) : generator(generator) {}

QScriptValue JSGeneratorBottle::diameter() const
{
    // The generator's number is widened to double, the number type of scripts. A float keeps its
    // rounding: 0.4f reads as about 0.400000006, so scripts should not compare such values
    // exactly.
    return QScriptValue(double(generator->GetDiameter()));
}

QScriptValue JSGeneratorBottle::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSGeneratorBottle::labelHeight() const
{
    return QScriptValue(double(generator->GetLabelHeight()));
}

QScriptValue JSGeneratorBottle::liquidLevel() const
{
    return QScriptValue(double(generator->GetLiquidLevel()));
}

QScriptValue JSGeneratorBottle::topHeight() const
{
    return QScriptValue(double(generator->GetTopHeight()));
}

QScriptValue JSGeneratorBottle::neckDiameter() const
{
    return QScriptValue(double(generator->GetNeckDiameter()));
}

QScriptValue JSGeneratorBottle::neckCurve() const
{
    return QScriptValue(double(generator->GetNeckCurve()));
}

QScriptValue JSGeneratorBottle::topCurve() const
{
    return QScriptValue(double(generator->GetTopCurve()));
}

QScriptValue JSGeneratorBottle::bottomCurve() const
{
    return QScriptValue(double(generator->GetBottomCurve()));
}

QScriptValue JSGeneratorBottle::capType() const
{
    return QScriptValue(generator->GetCapType());
}

QScriptValue JSGeneratorBottle::capHeight() const
{
    return QScriptValue(double(generator->GetCapHeight()));
}

QScriptValue JSGeneratorBottle::showLabel() const
{
    return QScriptValue(generator->GetShowLabel());
}

QScriptValue JSGeneratorBottle::showLiquid() const
{
    return QScriptValue(generator->GetShowLiquid());
}

QScriptValue JSGeneratorBottle::replaceGlassWithLabel() const
{
    return QScriptValue(generator->GetReplaceGlassWithLabel());
}

void JSGeneratorBottle::setDiameter(const QScriptValue& value)
{
    // The lower bound is 0.4 here and for neckDiameter, while the heights start at 0.1.
    WriteScriptFloat(this, value, "diameter", 0.4f, 2000.0f, [this](float v) { generator->SetDiameter(v); });
}

void JSGeneratorBottle::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSGeneratorBottle::setLabelHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "labelHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetLabelHeight(v); });
}

void JSGeneratorBottle::setLiquidLevel(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "liquidLevel", 0.1f, 2000.0f,
                     [this](float v) { generator->SetLiquidLevel(v); });
}

void JSGeneratorBottle::setTopHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "topHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetTopHeight(v); });
}

void JSGeneratorBottle::setNeckDiameter(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "neckDiameter", 0.4f, 2000.0f,
                     [this](float v) { generator->SetNeckDiameter(v); });
}

void JSGeneratorBottle::setNeckCurve(const QScriptValue& value)
{
    // The three curve properties run from 0 to 1, unlike the sizes, which go up to 2000.
    WriteScriptFloat(this, value, "neckCurve", 0.0f, 1.0f, [this](float v) { generator->SetNeckCurve(v); });
}

void JSGeneratorBottle::setTopCurve(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "topCurve", 0.0f, 1.0f, [this](float v) { generator->SetTopCurve(v); });
}

void JSGeneratorBottle::setBottomCurve(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "bottomCurve", 0.0f, 1.0f,
                     [this](float v) { generator->SetBottomCurve(v); });
}

// The generator's setter is not asked for a result, so a refusal shows only when the name is read
// back. If the cap is "A" and a script writes "B", which is not in the list, GetCapType still
// gives "A" and the script gets an error naming 'B'. The comparison is exact, including case.
// context() is null when the call does not come from a script; a refused name then goes
// unreported.
void JSGeneratorBottle::setCapType(const QScriptValue& value)
{
    WriteScriptString(this, value, "capType", [this](const QString& name) {
        generator->SetCapType(name);
        // A name that is not in the cap list leaves the cap as it was.
        if (generator->GetCapType() != name && context())
            context()->throwError(QStringLiteral("Incorrect value '%1' for property 'capType'").arg(name));
    });
}

void JSGeneratorBottle::setCapHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "capHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetCapHeight(v); });
}

void JSGeneratorBottle::setShowLabel(const QScriptValue& value)
{
    WriteScriptBool(this, value, "showLabel", [this](bool v) { generator->SetShowLabel(v); });
}

void JSGeneratorBottle::setShowLiquid(const QScriptValue& value)
{
    WriteScriptBool(this, value, "showLiquid", [this](bool v) { generator->SetShowLiquid(v); });
}

void JSGeneratorBottle::setReplaceGlassWithLabel(const QScriptValue& value)
{
    WriteScriptBool(this, value, "replaceGlassWithLabel",
                    [this](bool v) { generator->SetReplaceGlassWithLabel(v); });
}

void JSGeneratorBottle::fitToImages()
{
    generator->fitShapeToImages();
}
