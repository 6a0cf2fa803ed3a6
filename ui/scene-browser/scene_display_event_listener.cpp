/*
 * Registers with the document window's display events for as long as the object lives, and answers
 * a right click there with the scene's context menu.
 */
#include "scene_display_event_listener.h"

#include "scene_context_menu.h"

#include <vorta/UserInterface.h>

#include <QCursor>

SceneDisplayEventListener::SceneDisplayEventListener(IUserInterface* ui, SceneContextMenu* menu)
    : ui(ui), menu(menu)
{
    ui->GetDisplayEvents()->AddEventsListener(this);
}

SceneDisplayEventListener::~SceneDisplayEventListener()
{
    ui->GetDisplayEvents()->RemoveEventsListener(this);
}

bool SceneDisplayEventListener::OnClick(int buttons, const QPoint&, const Qt::KeyboardModifiers&)
{
    // buttons is a bit mask, so a right click combined with other buttons also counts.
    if (!(buttons & Qt::RightButton))
        return false;
    menu->ShowMenu(QCursor::pos());
    return true;
}
