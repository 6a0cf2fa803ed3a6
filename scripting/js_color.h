// A colour as scripts see it: four floats, each kept within 0..1. Made by the global color(),
// handed out for the scene background and material tints.
#pragma once

#include <vorta/Common.h>

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class JSColorF : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(float r READ getR WRITE setR)
    Q_PROPERTY(float g READ getG WRITE setG)
    Q_PROPERTY(float b READ getB WRITE setB)
    Q_PROPERTY(float a READ getA WRITE setA)

public:
    explicit JSColorF(const ColorF& colour = ColorF{0.0f, 0.0f, 0.0f, 1.0f});

    const ColorF& Value() const { return colour; }

    float getR() const { return colour.r; }
    float getG() const { return colour.g; }
    float getB() const { return colour.b; }
    float getA() const { return colour.a; }
    void setR(float v);
    void setG(float v);
    void setB(float v);
    void setA(float v);

public slots:
    QScriptValue add(const QScriptValue& v);
    QScriptValue sub(const QScriptValue& v);
    QScriptValue mul(const QScriptValue& v);
    QScriptValue div(const QScriptValue& v);
    QScriptValue equals(const QScriptValue& v);
    QScriptValue clone();
    QString toString() const;

private:
    QScriptValue Make(float r, float g, float b, float a);

    ColorF colour;
};

// At or below 0 gives 0, at or above 1 gives 1.
float ClampColorComponent(float v);
// Negatives to 0; four whole numbers with one above 1 are read as 0..255; then clamped.
void normalizeColorComponents(float& r, float& g, float& b, float& a);

// The global color(r, g, b, a), color(r, g, b) and color("#RRGGBB").
QScriptValue colorConstructor(QScriptContext* context, QScriptEngine* engine);
// A new script-owned colour, clamped.
QScriptValue colorToScriptValue(const ColorF& colour, QScriptEngine* engine);
