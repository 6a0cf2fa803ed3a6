/*
 * Carries script reads and writes of the blister pack's properties to a GeneratorPills, which
 * holds all the values. Getters fetch the current value on each read. Setters pass the script
 * value to the WriteScript helper for its kind (string, int, float or bool), and the helper is
 * given a lambda that calls the matching generator setter. Numbers travel with a lower and an
 * upper bound; the pill type is instead checked by reading it back.
 */
#include "js_generator_pills.h"

#include "generator_pills.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

// The pointer must be valid for the whole life of the wrapper, because each property access goes
// through it.
JSGeneratorPills::JSGeneratorPills(GeneratorPills* generator) : generator(generator) {}

QScriptValue JSGeneratorPills::pillType() const
{
    return QScriptValue(generator->GetPillType());
}

QScriptValue JSGeneratorPills::columns() const
{
    return QScriptValue(generator->GetColumns());
}

QScriptValue JSGeneratorPills::rows() const
{
    return QScriptValue(generator->GetRows());
}

QScriptValue JSGeneratorPills::pillSize() const
{
    // Sizes, gaps, radius and bends are widened to double for the script, while the counts, the
    // seed and the switches are passed on as the generator returns them.
    return QScriptValue(double(generator->GetPillSize()));
}

QScriptValue JSGeneratorPills::gap() const
{
    return QScriptValue(double(generator->GetGap()));
}

QScriptValue JSGeneratorPills::rowGap() const
{
    return QScriptValue(double(generator->GetRowGap()));
}

QScriptValue JSGeneratorPills::tileFront() const
{
    return QScriptValue(generator->GetTileFront());
}

QScriptValue JSGeneratorPills::tileBack() const
{
    return QScriptValue(generator->GetTileBack());
}

QScriptValue JSGeneratorPills::randomize() const
{
    return QScriptValue(generator->GetRandomize());
}

QScriptValue JSGeneratorPills::seed() const
{
    return QScriptValue(generator->GetSeed());
}

QScriptValue JSGeneratorPills::cornerRadius() const
{
    return QScriptValue(double(generator->GetCornerRadius()));
}

QScriptValue JSGeneratorPills::bend1() const
{
    return QScriptValue(double(generator->GetBend1()));
}

QScriptValue JSGeneratorPills::bend2() const
{
    return QScriptValue(double(generator->GetBend2()));
}

// The setter runs first and the name is read back afterwards: a refused name leaves the old type
// in place, so the two differ and the script gets an error that quotes the refused name. Writing
// the type already set compares equal and raises nothing. The test of context() covers calls from
// outside a script, where there is no context to throw in.
void JSGeneratorPills::setPillType(const QScriptValue& value)
{
    WriteScriptString(this, value, "pillType", [this](const QString& name) {
        generator->SetPillType(name);
        // A name that is not a pill type leaves the type as it was.
        if (generator->GetPillType() != name && context())
            context()->throwError(QStringLiteral("Incorrect value '%1' for property 'pillType'").arg(name));
    });
}

void JSGeneratorPills::setColumns(const QScriptValue& value)
{
    // Columns and rows are whole numbers from 1 to 20, so an empty grid is outside the range.
    WriteScriptInt(this, value, "columns", 1, 20, [this](int v) { generator->SetColumns(v); });
}

void JSGeneratorPills::setRows(const QScriptValue& value)
{
    WriteScriptInt(this, value, "rows", 1, 20, [this](int v) { generator->SetRows(v); });
}

void JSGeneratorPills::setPillSize(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "pillSize", 0.1f, 10.0f, [this](float v) { generator->SetPillSize(v); });
}

void JSGeneratorPills::setGap(const QScriptValue& value)
{
    // Both gaps start at 0.01, so a gap of exactly zero is outside the range.
    WriteScriptFloat(this, value, "gap", 0.01f, 100.0f, [this](float v) { generator->SetGap(v); });
}

void JSGeneratorPills::setRowGap(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "rowGap", 0.01f, 100.0f, [this](float v) { generator->SetRowGap(v); });
}

void JSGeneratorPills::setTileFront(const QScriptValue& value)
{
    WriteScriptBool(this, value, "tileFront", [this](bool v) { generator->SetTileFront(v); });
}

void JSGeneratorPills::setTileBack(const QScriptValue& value)
{
    WriteScriptBool(this, value, "tileBack", [this](bool v) { generator->SetTileBack(v); });
}

void JSGeneratorPills::setRandomize(const QScriptValue& value)
{
    WriteScriptBool(this, value, "randomize", [this](bool v) { generator->SetRandomize(v); });
}

void JSGeneratorPills::setSeed(const QScriptValue& value)
{
    // Zero is a valid seed here, unlike the counts, which start at 1.
    WriteScriptInt(this, value, "seed", 0, 9999, [this](int v) { generator->SetSeed(v); });
}

void JSGeneratorPills::setCornerRadius(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "cornerRadius", 0.01f, 50.0f,
                     [this](float v) { generator->SetCornerRadius(v); });
}

void JSGeneratorPills::setBend1(const QScriptValue& value)
{
    // The bends are signed: the range is symmetric about 0, so -0.5 and 0.5 are both accepted
    // values.
    WriteScriptFloat(this, value, "bend1", -1.0f, 1.0f, [this](float v) { generator->SetBend1(v); });
}

void JSGeneratorPills::setBend2(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "bend2", -1.0f, 1.0f, [this](float v) { generator->SetBend2(v); });
}

void JSGeneratorPills::fitToImages()
{
    generator->DoFitToImages(true);
}
