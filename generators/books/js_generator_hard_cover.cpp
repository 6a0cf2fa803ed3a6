/*
 * Extends the standing book's script object with the hard cover's jacket, spine and flap settings.
 * Reads come straight from the generator, and writes are converted by the shared helpers before
 * they reach its setters.
 */
#include "js_generator_hard_cover.h"

#include "generator_hard_cover.h"

#include <generatorframe/script_properties.h>

JSGeneratorHardCover::JSGeneratorHardCover(GeneratorHardCover* generator)
    : JSStandingBook(generator), hardCover(generator)
{
}

QScriptValue JSGeneratorHardCover::showDustJacket() const
{
    return QScriptValue(hardCover->GetShowDustJacket());
}

QScriptValue JSGeneratorHardCover::flatSpine() const
{
    return QScriptValue(hardCover->GetFlatSpine());
}

QScriptValue JSGeneratorHardCover::flapsWidth() const
{
    return QScriptValue(double(hardCover->GetFlapsWidth()));
}

void JSGeneratorHardCover::setShowDustJacket(const QScriptValue& value)
{
    WriteScriptBool(this, value, "showDustJacket", [this](bool v) { hardCover->SetShowDustJacket(v); });
}

void JSGeneratorHardCover::setFlatSpine(const QScriptValue& value)
{
    WriteScriptBool(this, value, "flatSpine", [this](bool v) { hardCover->SetFlatSpine(v); });
}

void JSGeneratorHardCover::setFlapsWidth(const QScriptValue& value)
{
    // The lower limit is 0, so flaps may be given no width, whereas the book's own sizes start at
    // 0.1.
    WriteScriptFloat(this, value, "flapsWidth", 0.0f, 2000.0f,
                     [this](float v) { hardCover->SetFlapsWidth(v); });
}
