// The camera's mouse handling in the 3D view: a left drag orbits the camera around its centre,
// or pans the centre when the space bar is held at the press; the wheel changes the distance.
#pragma once

#include <vorta/Display.h>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>

class IScene;
class ISettings;
class IUserInterface;

class HandlerCamera : public QObject, public IDisplayEventsListener
{
    Q_OBJECT
public:
    static const int kPriority = 100;
    // Degrees of orbit per pixel of drag.
    static constexpr float kDegreesPerPixel = 0.35f;
    // Distance factor per wheel notch (120 units).
    static constexpr float kZoomPerNotch = 1.07f;
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 900.0f;

    HandlerCamera(IScene* scene, IUserInterface* ui, ISettings* settings);
    ~HandlerCamera() override;

    int GetPriority() const override { return kPriority; }
    void OnResize(const QSize& size) override;
    bool OnMousePress(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    void OnMouseMove(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    bool OnWheel(int delta, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;

    bool InvertWheelZoom() const { return invertWheelZoom_; }
    bool PanMode() const { return panMode_; }

private slots:
    void onSettingsChanged(const QString& key, const QVariant& value);
    void createActions();

private:
    void Orbit(float dx, float dy);
    void Pan(float dx, float dy);

    IScene* scene_;
    ISettings* settings_;
    QPointer<IUserInterface> ui_;
    QPoint pressPosition_;
    QPoint currentPosition_;
    float hAngleAtPress_ = 0.0f;
    float vAngleAtPress_ = 0.0f;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    bool invertWheelZoom_ = false;
    bool panMode_ = false;
};
