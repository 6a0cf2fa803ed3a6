// The Angle-D binder as scripts see it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScriptValue>
#include <QScriptable>

class GeneratorAngleDBinder;

class JSGeneratorAngleDBinder : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue coverAngle READ coverAngle WRITE setCoverAngle)
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)

public:
    // Not owned; a script that keeps this object after the binder is gone gets an error.
    explicit JSGeneratorAngleDBinder(GeneratorAngleDBinder* generator);

    QScriptValue coverAngle() const;
    QScriptValue width() const;
    QScriptValue height() const;
    void setCoverAngle(const QScriptValue& value);
    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);

public slots:
    void fitToImages();

private:
    // The binder, or null after raising the error of a binder that is gone.
    GeneratorAngleDBinder* Generator() const;

    QPointer<GeneratorAngleDBinder> generator;
};
