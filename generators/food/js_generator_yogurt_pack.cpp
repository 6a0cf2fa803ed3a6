/*
 * Carries the yogurt pack's properties between a script and its generator, keeping no values of
 * its own. A read asks the generator for the current value and wraps it in a QScriptValue. A write
 * hands the raw script value to a WriteScript helper together with the property's name, its range
 * where it has one, and a callback that calls the generator's setter. Since both directions end at
 * the same generator, a script sees changes made elsewhere too.
 */
#include "js_generator_yogurt_pack.h"

#include "generator_yogurt_pack.h"

#include <generatorframe/script_properties.h>

JSGeneratorYogurtPack::JSGeneratorYogurtPack(GeneratorYogurtPack* generator) : generator(generator) {}

QScriptValue JSGeneratorYogurtPack::cupHeight() const
{
    // Floats are widened to double, the number type of scripts, so 0.1f reads back as about
    // 0.100000001 and not as the literal 0.1.
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSGeneratorYogurtPack::labelHeight() const
{
    return QScriptValue(double(generator->GetLabelHeight()));
}

QScriptValue JSGeneratorYogurtPack::topWidth() const
{
    return QScriptValue(double(generator->GetTopWidth()));
}

QScriptValue JSGeneratorYogurtPack::topLength() const
{
    return QScriptValue(double(generator->GetTopLength()));
}

QScriptValue JSGeneratorYogurtPack::topCurve() const
{
    return QScriptValue(double(generator->GetTopCurve()));
}

QScriptValue JSGeneratorYogurtPack::cupWidth() const
{
    return QScriptValue(double(generator->GetCupWidth()));
}

QScriptValue JSGeneratorYogurtPack::cupLength() const
{
    return QScriptValue(double(generator->GetCupLength()));
}

QScriptValue JSGeneratorYogurtPack::cupCurve() const
{
    return QScriptValue(double(generator->GetCupCurve()));
}

QScriptValue JSGeneratorYogurtPack::foilBump() const
{
    return QScriptValue(double(generator->GetFoilBump()));
}

QScriptValue JSGeneratorYogurtPack::labelOffset() const
{
    return QScriptValue(double(generator->GetLabelOffset()));
}

QScriptValue JSGeneratorYogurtPack::cupsInRow() const
{
    // The int constructor of QScriptValue fits here without a cast, as it does for the rows.
    return QScriptValue(generator->GetCupsInRow());
}

QScriptValue JSGeneratorYogurtPack::numberOfRows() const
{
    return QScriptValue(generator->GetNumberOfRows());
}

QScriptValue JSGeneratorYogurtPack::solidCoverMapping() const
{
    return QScriptValue(generator->GetSolidCoverMapping());
}

void JSGeneratorYogurtPack::setCupHeight(const QScriptValue& value)
{
    // The script name is cupHeight but the generator calls the same value plain Height. The string
    // repeats the Q_PROPERTY name and the compiler does not tie the two, so a rename has to touch
    // both.
    WriteScriptFloat(this, value, "cupHeight", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSGeneratorYogurtPack::setLabelHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "labelHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetLabelHeight(v); });
}

void JSGeneratorYogurtPack::setTopWidth(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "topWidth", 0.1f, 2000.0f, [this](float v) { generator->SetTopWidth(v); });
}

void JSGeneratorYogurtPack::setTopLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "topLength", 0.1f, 2000.0f,
                     [this](float v) { generator->SetTopLength(v); });
}

void JSGeneratorYogurtPack::setTopCurve(const QScriptValue& value)
{
    // The curves, the foil bump and the label offset run from 0 to 1, with 0 allowed, unlike the
    // lengths, which start at 0.1.
    WriteScriptFloat(this, value, "topCurve", 0.0f, 1.0f, [this](float v) { generator->SetTopCurve(v); });
}

void JSGeneratorYogurtPack::setCupWidth(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "cupWidth", 0.1f, 2000.0f, [this](float v) { generator->SetCupWidth(v); });
}

void JSGeneratorYogurtPack::setCupLength(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "cupLength", 0.1f, 2000.0f,
                     [this](float v) { generator->SetCupLength(v); });
}

void JSGeneratorYogurtPack::setCupCurve(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "cupCurve", 0.0f, 1.0f, [this](float v) { generator->SetCupCurve(v); });
}

void JSGeneratorYogurtPack::setFoilBump(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "foilBump", 0.0f, 1.0f, [this](float v) { generator->SetFoilBump(v); });
}

void JSGeneratorYogurtPack::setLabelOffset(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "labelOffset", 0.0f, 1.0f,
                     [this](float v) { generator->SetLabelOffset(v); });
}

void JSGeneratorYogurtPack::setCupsInRow(const QScriptValue& value)
{
    // With rows limited to 1 to 4 as well, a script can ask for 1 to 16 cups.
    WriteScriptInt(this, value, "cupsInRow", 1, 4, [this](int v) { generator->SetCupsInRow(v); });
}

void JSGeneratorYogurtPack::setNumberOfRows(const QScriptValue& value)
{
    WriteScriptInt(this, value, "numberOfRows", 1, 4, [this](int v) { generator->SetNumberOfRows(v); });
}

void JSGeneratorYogurtPack::setSolidCoverMapping(const QScriptValue& value)
{
    WriteScriptBool(this, value, "solidCoverMapping", [this](bool v) { generator->SetSolidCoverMapping(v); });
}

void JSGeneratorYogurtPack::fitToImages()
{
    generator->DoFitToImages(true);
}
