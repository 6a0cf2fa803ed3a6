// The mugs as scripts see them.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

class GeneratorMug;
class GeneratorTeaMug;

// Properties are exchanged as raw script values, so that a setter sees what the script passed and
// can refuse text such as 'big' for a number.
class JSGeneratorMug : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue diameter READ diameter WRITE setDiameter)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorMug(GeneratorMug* generator);

    QScriptValue diameter() const;
    QScriptValue height() const;
    void setDiameter(const QScriptValue& value);
    void setHeight(const QScriptValue& value);

    // False when there is no usable "Body" picture, and also when the sizes already match it.
    Q_INVOKABLE bool fitToImages();

private:
    GeneratorMug* generator;
};

class JSGeneratorTeaMug : public JSGeneratorMug
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue empty READ empty WRITE setEmpty)

public:
    explicit JSGeneratorTeaMug(GeneratorTeaMug* generator);

    QScriptValue empty() const;
    void setEmpty(const QScriptValue& value);

private:
    // The same object as the base's generator, kept under its own type to reach the tea flag.
    GeneratorTeaMug* teaMug;
};
