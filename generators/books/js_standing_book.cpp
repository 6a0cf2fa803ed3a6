/*
 * Gives scripts access to what the standing books share: sizes, cover image mode, smart scaling
 * and fitting to images. Values are read from the generator on each access, so nothing is cached
 * here that could go stale. Writes pass through helpers that receive the property name and, for
 * sizes, the limits 0.1 and 2000. The pose lookup at the end serves the wrappers of books with
 * several poses.
 */
#include "js_standing_book.h"

#include "base_standing_book.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

JSStandingBook::JSStandingBook(BaseStandingBook* generator) : generator(generator) {}

QScriptValue JSStandingBook::width() const
{
    return QScriptValue(double(generator->GetWidth()));
}

QScriptValue JSStandingBook::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSStandingBook::thickness() const
{
    return QScriptValue(double(generator->GetThickness()));
}

QScriptValue JSStandingBook::solidCoverImage() const
{
    return QScriptValue(generator->GetSolidCoverImage());
}

QScriptValue JSStandingBook::smartScaling() const
{
    return QScriptValue(generator->GetSmartScaling());
}

void JSStandingBook::setWidth(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "width", 0.1f, 2000.0f, [this](float v) { generator->SetWidth(v); });
}

void JSStandingBook::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSStandingBook::setThickness(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "thickness", 0.1f, 2000.0f,
                     [this](float v) { generator->SetThickness(v); });
}

void JSStandingBook::setSolidCoverImage(const QScriptValue& value)
{
    WriteScriptBool(this, value, "solidCoverImage", [this](bool v) { generator->SetSolidCoverImage(v); });
}

void JSStandingBook::setSmartScaling(const QScriptValue& value)
{
    WriteScriptBool(this, value, "smartScaling", [this](bool v) { generator->SetSmartScaling(v); });
}

void JSStandingBook::fitToImages()
{
    generator->fitShapeToImages();
}

// Finds a pose name by exact, case-sensitive match and returns its index, or -1 after raising a
// script error. With "closed,opened a bit,opened", "opened" gives 2 and "Opened" gives -1. Callers
// must test the result before casting it. The message names the property 'type', so the function
// suits only that property.
int ScriptPoseIndex(QScriptable* script, const QStringList& names, const QString& name)
{
    const int index = names.indexOf(name);
    if (index < 0)
        script->context()->throwError(QStringLiteral("Incorrect value '%1' for property 'type'").arg(name));
    return index;
}
