/*
 * Turns mouse input over the 3D view into changes of the scene's free camera. An accepted press
 * records the position, both angles and the state of the space bar, and the moves that follow read
 * this record to orbit or to pan. OnResize has to deliver the view size before a pan has any
 * effect, and the direction of the wheel follows a setting that is tracked while the handler
 * lives.
 */
#include "handler_camera.h"

#include "space_key_state.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <algorithm>
#include <cmath>

namespace {

const char* const kInvertWheelKey = "MainWindow/InvertMouseWheelZoom";

TVec3<float> Row(const Matrix& m, int row)
{
    // Rows are stored one after another, four floats apiece, and the fourth is dropped. In the
    // camera matrix Pan uses row 0 as the view axis, rows 1 and 2 as the screen axes and row 3 as
    // the eye.
    return {m.m[4 * row], m.m[4 * row + 1], m.m[4 * row + 2]};
}

} // namespace

HandlerCamera::HandlerCamera(IScene* scene, IUserInterface* ui, ISettings* settings)
    : QObject(nullptr), scene_(scene), settings_(settings), ui_(ui)
{
    if (ui)
        ui->GetDisplayEvents()->AddEventsListener(this);
    if (settings) {
        // A missing entry counts as true, while without a settings object the field keeps its
        // initial false.
        invertWheelZoom_ = settings->Value(kInvertWheelKey, true).toBool();
        connect(settings, &ISettings::onValueChanged, this, &HandlerCamera::onSettingsChanged);
    }
    createActions();
}

HandlerCamera::~HandlerCamera()
{
    // The QPointer turns null when the interface is destroyed first, and then there is nothing to
    // detach from.
    if (ui_)
        ui_->GetDisplayEvents()->RemoveEventsListener(this);
}

void HandlerCamera::onSettingsChanged(const QString& key, const QVariant& value)
{
    if (key == kInvertWheelKey)
        invertWheelZoom_ = value.toBool();
}

void HandlerCamera::createActions()
{
    if (!ui_)
        return;
    auto* separator = new QAction(nullptr);
    separator->setSeparator(true);
    ui_->AddAction("Scene", separator, 30);
}

void HandlerCamera::OnResize(const QSize& size)
{
    viewportWidth_ = size.width();
    viewportHeight_ = size.height();
}

bool HandlerCamera::OnMousePress(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    // Presses with a modifier belong to the selection and the focus pick.
    if (button != Qt::LeftButton || modifiers != Qt::NoModifier)
        return false;
    IFreeCamera* camera = scene_->GetCamera();
    if (!camera)
        return false;
    pressPosition_ = pos;
    // Sampled once per press, so pressing or releasing the space bar during a drag does not switch
    // between pan and orbit.
    panMode_ = SpaceKeyState::IsHeld();
    hAngleAtPress_ = camera->GetHAngle();
    vAngleAtPress_ = camera->GetVAngle();
    return true;
}

void HandlerCamera::OnMouseMove(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    Q_UNUSED(buttons);
    Q_UNUSED(modifiers);
    currentPosition_ = pos;
    const float dx = float(currentPosition_.x() - pressPosition_.x());
    const float dy = float(currentPosition_.y() - pressPosition_.y());
    if (panMode_)
        Pan(dx, dy);
    else
        Orbit(dx, dy);
}

void HandlerCamera::Orbit(float dx, float dy)
{
    IFreeCamera* camera = scene_->GetCamera();
    if (!camera)
        return;
    // Both angles come from the press, so the camera comes back when the pointer does.
    const float h = hAngleAtPress_ - kDegreesPerPixel * dx;
    float v = vAngleAtPress_ + kDegreesPerPixel * dy;
    // Stops at straight up and straight down: from 80 degrees, 40 pixels add 14, and the resulting
    // 94 becomes 90.
    v = v <= -90.0f ? -90.0f : std::min(v, 90.0f);
    camera->SetAngles(h, v);
}

void HandlerCamera::Pan(float dx, float dy)
{
    // Each move pans by the step since the previous one.
    pressPosition_ = currentPosition_;
    IFreeCamera* camera = scene_->GetCamera();
    // Before the view has a size there is no pixel scale: a pan would divide by zero.
    if (!camera || viewportWidth_ <= 0 || viewportHeight_ <= 0)
        return;
    const Matrix& m = camera->GetMatrix();
    TVec3<float> center = camera->GetCenter();
    // Minus the distance from the eye to the centre along the view axis.
    const float depth = Dot(Row(m, 3) - center, Row(m, 0));
    Matrix projection;
    CalculateProjectionMatrix(projection, camera->GetFov(), camera->GetAspect(),
                              float(viewportWidth_) / float(viewportHeight_), 0.1f, 1000.0f);
    // The drag as a share of the view, scaled to the depth of the centre. With a width of 1000, dx
    // 100, depth -10 and a projection term of 1, kx is -2, so the centre moves 2 units along row
    // 1.
    const float kx = (2.0f * dx / float(viewportWidth_)) * depth / projection(0, 0);
    center = center - Row(m, 1) * kx;
    const float ky = (2.0f * dy / float(viewportHeight_)) * depth / projection(1, 1);
    center = center - Row(m, 2) * ky;
    camera->SetCenter(center);
}

bool HandlerCamera::OnWheel(int delta, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    Q_UNUSED(pos);
    Q_UNUSED(modifiers);
    IFreeCamera* camera = scene_->GetCamera();
    if (!camera)
        return false;
    const float d = invertWheelZoom_ ? float(delta) : -float(delta);
    // The exponent is the number of notches, so 240 units give 1.07 squared, about 1.145. The
    // other direction divides by the same factor, so a notch forth and back cancels out unless a
    // distance limit cuts in.
    const float f = std::pow(kZoomPerNotch, std::fabs(d / 120.0f));
    const float k = d >= 0.0f ? f : 1.0f / f;
    float distance = camera->GetDistance() * k;
    distance = distance <= kMinDistance ? kMinDistance : std::min(distance, kMaxDistance);
    camera->SetDistance(distance);
    return true;
}
