/*
 * Answers a click by finding the scene point under the pixel and storing its distance from the
 * camera position as the focal distance. The search needs the view size that OnResize recorded
 * earlier, and a click that hits nothing stores a fixed distance instead.
 */
#include "handler_depth_of_field.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

HandlerDepthOfField::HandlerDepthOfField(IScene* scene, IUserInterface* ui)
    : QObject(nullptr), scene_(scene), ui_(ui)
{
    if (ui)
        ui->GetDisplayEvents()->AddEventsListener(this);
}

HandlerDepthOfField::~HandlerDepthOfField()
{
    if (ui_)
        ui_->GetDisplayEvents()->RemoveEventsListener(this);
}

void HandlerDepthOfField::OnResize(const QSize& size)
{
    viewportWidth_ = size.width();
    viewportHeight_ = size.height();
}

bool HandlerDepthOfField::OnClick(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    // The modifiers have to match exactly: with Shift held as well, the click is declined.
    if (button != Qt::LeftButton || modifiers != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    IFreeCamera* camera = scene_->GetCamera();
    TVec3<float> point;
    float distance = kMissDistance;
    if (FindIntersectionByScreenPoint(pos, TVec2<float>{float(viewportWidth_), float(viewportHeight_)},
                                      scene_, point))
        distance = Distance(point, GetCameraPosition(camera));
    // Depth of field may be off: the distance is kept for when it is switched on.
    camera->SetFocalDistance(distance);
    return true;
}
