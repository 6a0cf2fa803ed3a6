// The cap as scripts see it. Its neck diameter takes values from 0.1 on, below the 0.4 of
// its slider: the setter keeps any positive value.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

class GeneratorCap;

class JSGeneratorCap : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue neckDiameter READ neckDiameter WRITE setNeckDiameter)
    Q_PROPERTY(QScriptValue capType READ capType WRITE setCapType)
    Q_PROPERTY(QScriptValue capHeight READ capHeight WRITE setCapHeight)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorCap(GeneratorCap* generator);

    QScriptValue neckDiameter() const;
    QScriptValue capType() const;
    QScriptValue capHeight() const;
    void setNeckDiameter(const QScriptValue& value);
    void setCapType(const QScriptValue& value);
    void setCapHeight(const QScriptValue& value);

private:
    GeneratorCap* generator;
};
