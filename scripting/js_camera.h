// The scene's orbit camera as scripts see it. Values are checked against fixed ranges and then
// handed to the host camera, which keeps them.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class IFreeCamera;

class JSFreeCameraNode : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue center READ center WRITE setCenter)
    Q_PROPERTY(QScriptValue distance READ distance WRITE setDistance)
    Q_PROPERTY(float hangle READ hangle)
    Q_PROPERTY(float vangle READ vangle)
    Q_PROPERTY(QScriptValue fov READ fov WRITE setFov)
    Q_PROPERTY(QScriptValue aspect READ aspect WRITE setAspect)
    Q_PROPERTY(QScriptValue depthOfField READ depthOfField WRITE setDepthOfField)
    Q_PROPERTY(QScriptValue focalDistance READ focalDistance WRITE setFocalDistance)
    Q_PROPERTY(QScriptValue apertureSize READ apertureSize WRITE setApertureSize)

public:
    // Not owned.
    explicit JSFreeCameraNode(IFreeCamera* camera);

    IFreeCamera* GetCamera() const { return camera; }

    QScriptValue center() const;
    void setCenter(const QScriptValue& value);
    QScriptValue distance() const;
    void setDistance(const QScriptValue& value);
    float hangle() const;
    float vangle() const;
    QScriptValue fov() const;
    void setFov(const QScriptValue& value);
    QScriptValue aspect() const;
    void setAspect(const QScriptValue& value);
    QScriptValue depthOfField() const;
    void setDepthOfField(const QScriptValue& value);
    QScriptValue focalDistance() const;
    void setFocalDistance(const QScriptValue& value);
    QScriptValue apertureSize() const;
    void setApertureSize(const QScriptValue& value);

public slots:
    // Passed on as they are; the host folds and clamps the angles.
    void setAngles(float h, float v);
    QScriptValue equals(const QScriptValue& n);
    QString toString() const { return QStringLiteral("Camera"); }

private:
    IFreeCamera* camera;
};
