// The devices as scripts see them.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

class BaseDeviceGenerator;
class GeneratorIPad;

// Devices other than the tablet have nothing to change.
class JSBaseDeviceGenerator : public QObject, public QScriptable
{
    Q_OBJECT

public:
    // The generator is not owned and must outlive this object.
    explicit JSBaseDeviceGenerator(BaseDeviceGenerator* generator);

protected:
    BaseDeviceGenerator* generator;
};

class JSGeneratorIPad : public JSBaseDeviceGenerator
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue cellular READ cellular WRITE setCellular)

public:
    explicit JSGeneratorIPad(GeneratorIPad* generator);

    QScriptValue cellular() const;
    // Only a script boolean is taken; anything else raises a script error.
    void setCellular(const QScriptValue& value);

private:
    GeneratorIPad* iPad;
};
