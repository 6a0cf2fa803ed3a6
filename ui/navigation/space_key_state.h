// Whether the space bar is held: an application-wide event filter that follows the space key's
// presses and releases, so the camera can tell an orbit from a pan at the press.
#pragma once

#include <QObject>

class SpaceKeyState : public QObject
{
    Q_OBJECT
public:
    // Watches the application's key events from now on; the newest instance answers IsHeld.
    explicit SpaceKeyState(QObject* parent = nullptr);
    ~SpaceKeyState() override;

    bool Held() const { return held_; }

    // The state seen by the current instance; false when there is none.
    static bool IsHeld();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool held_ = false;
};
