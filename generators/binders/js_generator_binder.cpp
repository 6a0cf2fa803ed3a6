/*
 * Gives scripts the cover angle, size and image fitting of a ring binder it does not own. Reads
 * convert the binder's float to a script number, writes go through WriteScriptFloat with the
 * property's name and limits, and both start with Generator(), which stands between the script and
 * a binder already destroyed.
 */
#include "js_generator_binder.h"

#include "generator_binder.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

JSGeneratorBinder::JSGeneratorBinder(GeneratorBinder* generator) : generator(generator) {}

GeneratorBinder* JSGeneratorBinder::Generator() const
{
    // QPointer becomes null by itself when the binder is destroyed, so no one has to tell this
    // object.
    if (!generator) {
        if (QScriptContext* script = context())
            script->throwError(QStringLiteral("The shape of this script object no longer exists"));
    }
    return generator.data();
}

QScriptValue JSGeneratorBinder::coverAngle() const
{
    GeneratorBinder* g = Generator();
    // Script numbers are doubles: a float 0.1 reads as about 0.1000000015.
    return g ? QScriptValue(double(g->GetCoverAngle())) : QScriptValue();
}

QScriptValue JSGeneratorBinder::width() const
{
    GeneratorBinder* g = Generator();
    return g ? QScriptValue(double(g->GetWidth())) : QScriptValue();
}

QScriptValue JSGeneratorBinder::height() const
{
    GeneratorBinder* g = Generator();
    return g ? QScriptValue(double(g->GetHeight())) : QScriptValue();
}

void JSGeneratorBinder::setCoverAngle(const QScriptValue& value)
{
    // The angle is a fraction of half a turn: 0 is closed, 0.5 a quarter turn, 1 fully opened.
    if (GeneratorBinder* g = Generator())
        WriteScriptFloat(this, value, "coverAngle", 0.0f, 1.0f, [g](float v) { g->SetCoverAngle(v); });
}

void JSGeneratorBinder::setWidth(const QScriptValue& value)
{
    if (GeneratorBinder* g = Generator())
        WriteScriptFloat(this, value, "width", 0.1f, 2000.0f, [g](float v) { g->SetWidth(v); });
}

void JSGeneratorBinder::setHeight(const QScriptValue& value)
{
    if (GeneratorBinder* g = Generator())
        WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [g](float v) { g->SetHeight(v); });
}

void JSGeneratorBinder::fitToImages()
{
    if (GeneratorBinder* g = Generator())
        g->DoFitToImages(true);
}
