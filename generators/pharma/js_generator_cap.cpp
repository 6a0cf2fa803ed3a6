/*
 * Carries script reads and writes of the cap's three properties to a GeneratorCap, which holds the
 * values; numbers go through WriteScriptFloat with their bounds, and the cap type is checked by
 * reading it back.
 */
#include "js_generator_cap.h"

#include "generator_cap.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

JSGeneratorCap::JSGeneratorCap(GeneratorCap* generator) : generator(generator) {}

QScriptValue JSGeneratorCap::neckDiameter() const
{
    return QScriptValue(double(generator->GetNeckDiameter()));
}

QScriptValue JSGeneratorCap::capType() const
{
    return QScriptValue(generator->GetCapType());
}

QScriptValue JSGeneratorCap::capHeight() const
{
    return QScriptValue(double(generator->GetCapHeight()));
}

void JSGeneratorCap::setNeckDiameter(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "neckDiameter", 0.1f, 2000.0f,
                     [this](float v) { generator->SetNeckDiameter(v); });
}

// A refused name is noticed only because GetCapType then differs from the name written, so the
// setter must run before the comparison. Without a script context, as in a call from C++, no error
// is raised.
void JSGeneratorCap::setCapType(const QScriptValue& value)
{
    WriteScriptString(this, value, "capType", [this](const QString& name) {
        generator->SetCapType(name);
        // A name that is not in the cap list leaves the cap as it was.
        if (generator->GetCapType() != name && context())
            context()->throwError(QStringLiteral("Incorrect value '%1' for property 'capType'").arg(name));
    });
}

void JSGeneratorCap::setCapHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "capHeight", 0.1f, 2000.0f,
                     [this](float v) { generator->SetCapHeight(v); });
}
