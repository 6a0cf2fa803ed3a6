// The picture card as scripts see it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScriptValue>
#include <QScriptable>
#include <functional>

// A forward declaration is enough here because the header uses the class only through pointers;
// the source file includes the full definition before calling it.
class ImageGenerator;

// The properties are QScriptValue rather than float so that the setters see exactly what the
// script assigned and can reject it with a message of their own, instead of Qt converting it
// first.
class JSImageGenerator : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue corner READ corner WRITE setCorner)
    Q_PROPERTY(QScriptValue border READ border WRITE setBorder)
    Q_PROPERTY(QScriptValue bend READ bend WRITE setBend)
    Q_PROPERTY(QScriptValue thickness READ thickness WRITE setThickness)

public:
    // Not owned; a script that keeps this object after the generator is gone gets an error.
    explicit JSImageGenerator(ImageGenerator* generator);

    QScriptValue width() const;
    QScriptValue height() const;
    QScriptValue corner() const;
    QScriptValue border() const;
    QScriptValue bend() const;
    QScriptValue thickness() const;
    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setCorner(const QScriptValue& value);
    void setBorder(const QScriptValue& value);
    void setBend(const QScriptValue& value);
    void setThickness(const QScriptValue& value);

public slots:
    void fitToImages();

private:
    // Shared by all getters, which pass the generator's member function to call.
    QScriptValue Read(float (ImageGenerator::*getter)() const) const;
    void Write(const QScriptValue& value, const std::function<bool(float)>& inRange, const char* notNumber,
               const char* outOfRange, void (ImageGenerator::*setter)(float));

    // Turns null by itself when the generator is destroyed, so it must be tested before each use.
    QPointer<ImageGenerator> generator;
};
