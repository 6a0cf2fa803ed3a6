/*
 * Script property access is passed on to the tablet generator, with the type of a written value
 * checked first.
 */
#include "js_generator_devices.h"

#include "generator_devices.h"

#include <QScriptContext>

JSBaseDeviceGenerator::JSBaseDeviceGenerator(BaseDeviceGenerator* generator) : generator(generator) {}

JSGeneratorIPad::JSGeneratorIPad(GeneratorIPad* generator) : JSBaseDeviceGenerator(generator), iPad(generator)
{
}

QScriptValue JSGeneratorIPad::cellular() const
{
    return QScriptValue(iPad->GetCellular());
}

void JSGeneratorIPad::setCellular(const QScriptValue& value)
{
    if (!value.isBool()) {
        if (context())
            context()->throwError(QStringLiteral("The 'cellular' property expected to be a boolean"));
        // throwError only records the exception and returns, so without this return the refused
        // value would still be applied.
        return;
    }
    iPad->SetCellular(value.toBool());
}
