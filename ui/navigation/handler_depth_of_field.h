// Sets the camera's focal distance to the scene point under a Control+Alt click. It is asked
// last, after the shape drop, the gizmo and the camera.
#pragma once

#include <vorta/Display.h>

#include <QObject>
#include <QPointer>

class IScene;
class IUserInterface;

class HandlerDepthOfField : public QObject, public IDisplayEventsListener
{
    Q_OBJECT
public:
    static const int kPriority = 200;
    // The focal distance of a click beside every object.
    static constexpr float kMissDistance = 1000.0f;

    HandlerDepthOfField(IScene* scene, IUserInterface* ui);
    ~HandlerDepthOfField() override;

    int GetPriority() const override { return kPriority; }
    void OnResize(const QSize& size) override;
    bool OnClick(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;

private:
    IScene* scene_;
    QPointer<IUserInterface> ui_;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
};
