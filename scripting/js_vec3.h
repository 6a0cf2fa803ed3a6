// Three floats as scripts see them: made by the global vec3(), handed out for positions,
// rotations, scales and the camera centre.
#pragma once

#include <foundation/Math.h>

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class JSVec3 : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(float x MEMBER x)
    Q_PROPERTY(float y MEMBER y)
    Q_PROPERTY(float z MEMBER z)
    Q_PROPERTY(float length READ length)

public:
    JSVec3(float x = 0.0f, float y = 0.0f, float z = 0.0f);
    explicit JSVec3(const TVec3<float>& v);

    TVec3<float> Value() const { return TVec3<float>{x, y, z}; }
    float length() const;

    float x, y, z;

public slots:
    QScriptValue add(const QScriptValue& v);
    QScriptValue sub(const QScriptValue& v);
    QScriptValue mul(const QScriptValue& v);
    QScriptValue div(const QScriptValue& v);
    QScriptValue dot(const QScriptValue& v);
    QScriptValue cross(const QScriptValue& v);
    bool equals(const QScriptValue& v);
    float normalize();
    QScriptValue normalized();
    QScriptValue clone();
    QString toString() const;

private:
    QScriptValue Make(float nx, float ny, float nz);
};

// The global vec3(x, y, z) and vec3(v).
QScriptValue vec3Constructor(QScriptContext* context, QScriptEngine* engine);
// A new script-owned vector.
QScriptValue vec3ToScriptValue(const TVec3<float>& v, QScriptEngine* engine);
