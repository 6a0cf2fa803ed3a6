// The simple box as scripts see it.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

// Wraps a GeneratorBoxes in a QObject, so that the script engine finds its settings as properties
// and its fit as a slot. Only a pointer is held, so this declaration is enough here.
class GeneratorBoxes;

class JSGeneratorBoxes : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue length READ length WRITE setLength)
    Q_PROPERTY(QScriptValue radius READ radius WRITE setRadius)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorBoxes(GeneratorBoxes* generator);

    QScriptValue width() const;
    QScriptValue height() const;
    QScriptValue length() const;
    QScriptValue radius() const;
    // The setters take the unconverted script value, which leaves the conversion to float and the
    // range to their bodies.
    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setLength(const QScriptValue& value);
    void setRadius(const QScriptValue& value);

public slots:
    void fitToImages();

private:
    GeneratorBoxes* generator;
};
