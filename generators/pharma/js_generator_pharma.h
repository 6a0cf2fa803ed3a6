// The template-model pharma generators (the creme jar) as scripts see them.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

class GeneratorPharma;

class JSGeneratorPharma : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue diameter READ diameter WRITE setDiameter)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue labelHeight READ labelHeight WRITE setLabelHeight)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorPharma(GeneratorPharma* generator);

    QScriptValue diameter() const;
    QScriptValue height() const;
    QScriptValue labelHeight() const;
    void setDiameter(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setLabelHeight(const QScriptValue& value);

public slots:
    // Sizes the shape to its label picture, with undo.
    void fitToImages();

private:
    GeneratorPharma* generator;
};
