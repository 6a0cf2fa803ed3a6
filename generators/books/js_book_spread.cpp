/*
 * Wraps a spread generator for scripts. Getters convert the generator's current values, while
 * setters hand the script value, the property name and any limits to a helper, whose callback
 * calls the generator's setter. The opening position is a name in scripts and an enum value in the
 * generator, with positions translating both ways. The hard cover wrapper adds the dust jacket on
 * top of this.
 */
#include "js_book_spread.h"

#include "base_book_spread.h"
#include "generator_hard_cover_spread.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/script_properties.h>

#include <QScriptContext>

// The order of the names must match eOpenedAt, because list indexes are cast to it and its values
// are used as indexes.
JSBookSpread::JSBookSpread(BaseBookSpread* generator)
    : generator(generator), positions(SplitNames("begin,middle,end"))
{
}

QScriptValue JSBookSpread::width() const
{
    return QScriptValue(double(generator->GetWidth()));
}

QScriptValue JSBookSpread::height() const
{
    return QScriptValue(double(generator->GetHeight()));
}

QScriptValue JSBookSpread::solidSpreadImage() const
{
    return QScriptValue(generator->GetSolidSpreadImage());
}

QScriptValue JSBookSpread::openedAt() const
{
    return QScriptValue(positions.value(generator->GetOpenedAt()));
}

void JSBookSpread::setWidth(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "width", 0.1f, 2000.0f, [this](float v) { generator->SetWidth(v); });
}

void JSBookSpread::setHeight(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "height", 0.1f, 2000.0f, [this](float v) { generator->SetHeight(v); });
}

void JSBookSpread::setSolidSpreadImage(const QScriptValue& value)
{
    WriteScriptBool(this, value, "solidSpreadImage", [this](bool v) { generator->SetSolidSpreadImage(v); });
}

void JSBookSpread::setOpenedAt(const QScriptValue& value)
{
    WriteScriptString(this, value, "openedAt", [this](const QString& name) {
        // The match is exact and case-sensitive: "middle" gives 1, while "Middle" gives -1, raises
        // a script error and leaves the generator unchanged.
        const int index = positions.indexOf(name);
        if (index < 0) {
            context()->throwError(QStringLiteral("Incorrect value '%1' for property 'openedAt'").arg(name));
            return;
        }
        generator->SetOpenedAt(static_cast<BaseBookSpread::eOpenedAt>(index));
    });
}

void JSBookSpread::fitToImages()
{
    generator->fitShapeToImages();
}

// The same generator is passed to the base class and kept here with its full type, which the
// jacket calls need.
JSGeneratorHardCoverSpread::JSGeneratorHardCoverSpread(GeneratorHardCoverSpread* generator)
    : JSBookSpread(generator), hardCover(generator)
{
}

QScriptValue JSGeneratorHardCoverSpread::showDustJacket() const
{
    return QScriptValue(hardCover->GetShowDustJacket());
}

void JSGeneratorHardCoverSpread::setShowDustJacket(const QScriptValue& value)
{
    WriteScriptBool(this, value, "showDustJacket", [this](bool v) { hardCover->SetShowDustJacket(v); });
}
