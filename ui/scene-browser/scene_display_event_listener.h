// Opens the scene's context menu at the mouse pointer on a right click in the 3D view.
#pragma once

#include <vorta/Display.h>

#include <QObject>

class IUserInterface;
class SceneContextMenu;

class SceneDisplayEventListener : public QObject, public IDisplayEventsListener
{
    Q_OBJECT

public:
    SceneDisplayEventListener(IUserInterface* ui, SceneContextMenu* menu);
    ~SceneDisplayEventListener() override;

    int GetPriority() const override { return 10; }
    bool OnClick(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;

private:
    IUserInterface* ui;
    SceneContextMenu* menu;
};
