/*
 * Selects objects by click and edits the single selected object, or the camera's centre, through
 * handles. Hovering and pressing run HitTest, which picks a handle and stores the grab point
 * together with the parent, local and world matrices. The moves of a drag compute the total change
 * from that stored state instead of adding up small steps, and the release clears the handle. The
 * handle sizes stay zero until a frame has been drawn, and until then the hit tests find nothing.
 */
#include "handler_gizmo.h"

#include "gizmo_geometry.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <algorithm>
#include <cmath>

using gizmo::Row;
using gizmo::SetRow;
using gizmo::Translation;

namespace {

// The smallest scale factor a drag can give.
constexpr float kMinScaleFactor = 0.001f;
// Pixels of vertical drag per unit of scale on the centre box.
constexpr float kPixelsPerScaleUnit = 200.0f;

// One row of the table in CreateActions; the slot is a member pointer, so a single loop can
// connect all the modes.
struct ModeCommand
{
    const char* text;
    const char* shortcut;
    const char* buttonId;
    void (HandlerGizmo::*slot)();
};

} // namespace

HandlerGizmo::HandlerGizmo(IScene* scene, IUserInterface* ui)
    : QObject(nullptr), scene_(scene), displayEvents_(ui ? ui->GetDisplayEvents() : nullptr), ui_(ui)
{
    // Hit tests and drags fill these matrices later; identity gives them a known value until then.
    for (Matrix* m : {&cameraMatrix_, &dragMatrix_, &projection_, &view_, &viewProjection_, &parentMatrix_,
                      &localMatrix_, &worldMatrix_, &translationAxes_, &rotationAxes_})
        Matrix::Identity(*m);
    if (displayEvents_)
        displayEvents_->AddEventsListener(this);
    connect(scene, &IScene::selectionChanged, this, &HandlerGizmo::onSelectionChanged);
    CreateActions();
}

HandlerGizmo::~HandlerGizmo()
{
    // The events pointer is a plain one obtained from the interface, so it is used here only while
    // the QPointer shows that the interface still exists.
    if (ui_ && displayEvents_)
        displayEvents_->RemoveEventsListener(this);
}

void HandlerGizmo::CreateActions()
{
    if (!ui_)
        return;
    auto* separator = new QAction(nullptr);
    separator->setSeparator(true);
    ui_->AddAction("Scene", separator, 20);

    // The group belongs to this handler and owns the mode actions; being exclusive, it unchecks
    // the previous mode when another is checked.
    group_ = new QActionGroup(this);
    group_->setExclusive(true);
    static const ModeCommand commands[] = {
        {"Selection", "1", "gizmoselect", &HandlerGizmo::onSelectionMode},
        {"Translation", "2", "gizmomove", &HandlerGizmo::onTranslationMode},
        {"Rotation", "3", "gizmorotate", &HandlerGizmo::onRotationMode},
        {"Scale", "4", "gizmoscale", &HandlerGizmo::onScaleMode},
        {"Camera Center", "5", "gizmocamera", &HandlerGizmo::onCameraMode},
    };
    for (int i = 0; i < 5; ++i) {
        auto* action = new QAction(QString::fromLatin1(commands[i].text), group_);
        action->setCheckable(true);
        action->setShortcut(QKeySequence(QString::fromLatin1(commands[i].shortcut)));
        action->setProperty("buttonId", QString::fromLatin1(commands[i].buttonId));
        connect(action, &QAction::triggered, this, commands[i].slot);
        // The table has to stay in the order of the GizmoMode values, because ModeAction uses the
        // mode as an index into this array.
        modeActions_[i] = action;
    }
    // setChecked does not emit triggered, so no mode slot runs here; mode_ already starts as
    // Selection.
    modeActions_[0]->setChecked(true);
    for (QAction* action : modeActions_)
        ui_->AddAction("Scene", action, 20);
    for (QAction* action : modeActions_)
        ui_->AddToolbarButton(action, 10);
    auto* toolbarSeparator = new QAction(this);
    toolbarSeparator->setSeparator(true);
    ui_->AddToolbarButton(toolbarSeparator, 10);
}

QAction* HandlerGizmo::ModeAction(GizmoMode mode) const
{
    // Null when there was no user interface to create the actions for.
    return modeActions_[int(mode)];
}

void HandlerGizmo::onSelectionMode()
{
    SetMode(GizmoMode::Selection);
}

void HandlerGizmo::onTranslationMode()
{
    SetMode(GizmoMode::Translation);
}

void HandlerGizmo::onRotationMode()
{
    SetMode(GizmoMode::Rotation);
}

void HandlerGizmo::onScaleMode()
{
    SetMode(GizmoMode::Scale);
}

void HandlerGizmo::onCameraMode()
{
    SetMode(GizmoMode::CameraCenter);
}

void HandlerGizmo::onSelectionChanged()
{
    // Selecting something ends the camera-centre mode.
    if (mode_ != GizmoMode::CameraCenter || scene_->GetSelection().empty())
        return;
    // Checking the action updates the buttons but does not emit triggered, so the mode itself has
    // to be changed by the call below. The action is null when there is no user interface.
    if (modeActions_[0])
        modeActions_[0]->setChecked(true);
    SetMode(GizmoMode::Selection);
}

void HandlerGizmo::SetMode(GizmoMode mode)
{
    // Choosing the current mode again must not drop the active handle or the scale factors.
    if (mode == mode_)
        return;
    mode_ = mode;
    activeHandle_ = -1;
    scaleFactors_ = {1.0f, 1.0f, 1.0f};
    if (mode == GizmoMode::CameraCenter) {
        Matrix::Translation(dragMatrix_, scene_->GetCamera()->GetCenter());
        // mode_ is already CameraCenter at this point. onSelectionChanged ignores an empty
        // selection, so clearing it here does not end the mode that is just starting.
        scene_->SetSelection(NodeList(), SELECTION_REPLACE);
    }
    // The new mode has other handles, so the test is repeated at the last known pointer position
    // without waiting for the mouse to move.
    HitTest(pressed_ ? currentPosition_ : hoverPosition_);
    RequestUpdate();
}

void HandlerGizmo::RequestUpdate()
{
    if (displayEvents_)
        displayEvents_->Update();
}

void HandlerGizmo::OnResize(const QSize& size)
{
    viewportWidth_ = float(size.width());
    viewportHeight_ = float(size.height());
    // The reciprocals serve the pick rays, and the one of the height also gives the aspect ratio
    // in RefreshMatrices.
    inverseWidth_ = 1.0f / viewportWidth_;
    inverseHeight_ = 1.0f / viewportHeight_;
}

// Reads the camera anew, so that hit tests and drag steps work with the current view. The object's
// matrices are left alone, because a drag needs them as they were at the press.
void HandlerGizmo::RefreshMatrices()
{
    const IFreeCamera* camera = scene_->GetCamera();
    cameraMatrix_ = camera->GetMatrix();
    CalculateProjectionMatrix(projection_, camera->GetFov(), camera->GetAspect(),
                              viewportWidth_ * inverseHeight_, 0.1f, 1000.0f);
    CalculateViewMatrix(view_, cameraMatrix_);
    Matrix::Multiply(viewProjection_, view_, projection_);
}

ITransformations* HandlerGizmo::SingleSelected(INode** node) const
{
    const NodeList selection = scene_->GetSelection();
    if (selection.size() != 1 || !selection.front())
        return nullptr;
    // The node is handed out even when the cast below fails, so a caller can get a node together
    // with a null result. An empty or multiple selection leaves it untouched.
    if (node)
        *node = selection.front();
    return qobject_cast<ITransformations*>(selection.front());
}

// Picks the handle under the pointer for the current mode and stores the matrices from which a
// drag starts. The handle is reset first, so every early return, and Selection mode, leaves it at
// -1.
void HandlerGizmo::HitTest(const QPoint& pos)
{
    activeHandle_ = -1;
    if (mode_ == GizmoMode::CameraCenter) {
        RefreshMatrices();
        Ray ray = gizmo::PickRay(pos, inverseWidth_, inverseHeight_, cameraMatrix_, projection_);
        Matrix::Translation(localMatrix_, scene_->GetCamera()->GetCenter());
        Matrix::Identity(parentMatrix_);
        Matrix::Multiply(worldMatrix_, localMatrix_, parentMatrix_);
        // From the press on, the drag matrix starts at the present centre, so a release without a
        // move writes the same centre back.
        if (pressed_)
            dragMatrix_ = worldMatrix_;
        Matrix::Identity(translationAxes_);
        TranslationHitTests(ray);
        return;
    }

    INode* node = nullptr;
    if (!SingleSelected(&node))
        return;
    RefreshMatrices();
    Ray ray = gizmo::PickRay(pos, inverseWidth_, inverseHeight_, cameraMatrix_, projection_);
    localMatrix_ = node->GetMatrix();
    GetNodeGlobalMatrix(parentMatrix_, node->GetParent());
    // The local matrix comes first and the parent second; DragTranslation and DragRotation undo
    // this by multiplying with the inverse parent on the right.
    Matrix::Multiply(worldMatrix_, localMatrix_, parentMatrix_);

    // Control, held alone, has opposite effects in the two modes: translation goes from world axes
    // to the parent's, rotation from the object's own axes to the world's. The modifiers are those
    // of the last hover or press, so the axes stay put during a drag.
    const bool control = modifiers_ == Qt::ControlModifier;
    switch (mode_) {
    case GizmoMode::Translation:
        if (control)
            translationAxes_ = parentMatrix_;
        else
            Matrix::Identity(translationAxes_);
        TranslationHitTests(ray);
        break;
    case GizmoMode::Rotation:
        if (control)
            Matrix::Identity(rotationAxes_);
        else
            rotationAxes_ = worldMatrix_;
        RotationHitTests(ray);
        break;
    case GizmoMode::Scale:
        ScaleHitTests(ray);
        break;
    default:
        break;
    }
}

void HandlerGizmo::TranslationHitTests(Ray& ray)
{
    // Sizes come with the first frame; until then there is nothing to grab.
    if (!(sizes_.axisLength > 0.0f))
        return;
    const TVec3<float> origin = Translation(worldMatrix_);
    const TVec3<float> axes[3] = {Row(translationAxes_, 0), Row(translationAxes_, 1),
                                  Row(translationAxes_, 2)};
    TVec3<float> p;
    for (int i = 0; i < 3; ++i) {
        if (gizmo::AxisTest(ray, origin, axes[i], sizes_.axisLength, sizes_.pickTolerance, true, p)) {
            // The grab point is relative to the gizmo origin, and the drag later subtracts it.
            // Handles 0 to 2 are the axes.
            grab_ = p;
            activeHandle_ = i;
        }
    }
    // Each square hit shortens the ray, so a later square has to be nearer.
    for (int i = 0; i < 3; ++i) {
        if (gizmo::SquareTest(ray, origin, axes[i], axes[(i + 1) % 3], axes[(i + 2) % 3], sizes_.squareSize,
                              p)) {
            grab_ = p;
            // Handles 3 to 5 are the squares, numbered by the axis they stand across: handle 3
            // spans axes 1 and 2, handle 5 spans axes 0 and 1. TranslationDragPoint subtracts 3 to
            // get that axis back.
            activeHandle_ = 3 + i;
        }
    }
}

void HandlerGizmo::RotationHitTests(Ray& ray)
{
    if (!(sizes_.axisLength > 0.0f))
        return;
    const TVec3<float> origin = Translation(worldMatrix_);
    TVec3<float> p;
    for (int i = 0; i < 3; ++i) {
        if (!gizmo::PlaneTest(ray, origin, Row(rotationAxes_, i), p))
            continue;
        const float r = Length(p);
        // The ring is a flat band reaching inwards from its radius: with a radius of 300 and a
        // width of 20, distances from 280 to 300 hit.
        if (r >= sizes_.ringRadius - sizes_.ringWidth && r <= sizes_.ringRadius) {
            // Shortens the ray to this hit, so the remaining rings are tested against the shorter
            // ray.
            ray.end = origin + p;
            // Only the direction is kept, since DragRotation measures an angle from it and the
            // distance to the centre plays no part.
            grab_ = Normalized(p);
            activeHandle_ = i;
        }
    }
}

void HandlerGizmo::ScaleHitTests(Ray& ray)
{
    if (!(sizes_.axisLength > 0.0f))
        return;
    const TVec3<float> origin = Translation(worldMatrix_);
    TVec3<float> p;
    // The uniform scale ring lies in the plane across the camera's view axis, so it faces the
    // viewer. Its grab point keeps its length, because DragScale divides by it.
    if (gizmo::PlaneTest(ray, origin, Row(cameraMatrix_, 0), p)) {
        const float r = Length(p);
        if (r >= sizes_.ringRadius - sizes_.ringWidth && r <= sizes_.ringRadius) {
            ray.end = origin + p;
            grab_ = p;
            activeHandle_ = 4;
        }
    }

    // The boxes are tested in the gizmo's own frame, where they are axis-aligned.
    Matrix toGizmo;
    // Normalizing the rows takes the object's scale out of the frame, so the box sizes keep their
    // world units. Without an inverse the boxes are skipped, and a hit on the ring still stands.
    if (Matrix::Inverse(toGizmo, gizmo::NormalizedRows(worldMatrix_))) {
        TVec3<float> a = ray.origin;
        TVec3<float> b = ray.end;
        Ray local(Matrix::TransformPoint(a, toGizmo), Matrix::TransformPoint(b, toGizmo));
        const float s = sizes_.boxHalfSize;
        for (int i = 0; i < 4; ++i) {
            TVec3<float> centre{0.0f, 0.0f, 0.0f};
            // Boxes 0 to 2 sit at the ends of the axes with their outer face at the axis length:
            // with a length of 300 and a half size of 15, the centre is at 285. Box 3 stays at the
            // origin.
            if (i < 3)
                centre[i] = sizes_.axisLength - s;
            const TBBox<float> box{centre - TVec3<float>{s, s, s}, centre + TVec3<float>{s, s, s}};
            const float t = local.Trace(box);
            if (t < 1.0f) {
                // Clipping at the hit means a later box has to be nearer to win. The local ray was
                // made from the possibly shortened one, so a box also has to lie in front of the
                // ring hit.
                local.Clip(t);
                activeHandle_ = i;
            }
        }
    }
    // Only the axis boxes need a start value to divide by: the ring uses the grab point, and the
    // centre box counts pixels.
    if (activeHandle_ >= 0 && activeHandle_ <= 2)
        scaleStart_ = gizmo::AxisParameter(ray, origin, Row(worldMatrix_, activeHandle_));
}

bool HandlerGizmo::OnClick(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    if (button != Qt::LeftButton)
        return false;
    // The modifiers have to match exactly. Other combinations are declined, which leaves
    // Control+Alt to the depth of field handler.
    int selectionMode;
    if (modifiers == Qt::NoModifier)
        selectionMode = SELECTION_REPLACE;
    else if (modifiers == Qt::ControlModifier)
        selectionMode = SELECTION_TOGGLE;
    else if (modifiers == Qt::AltModifier)
        selectionMode = SELECTION_REMOVE;
    else
        return false;
    RefreshMatrices();
    INode* node = nullptr;
    IMesh* mesh = nullptr;
    FindNodeByScreenPoint(pos, TVec2<float>{viewportWidth_, viewportHeight_}, scene_, node, mesh);
    // A click beside every object passes on an empty list, so a plain click there clears the
    // selection.
    NodeList nodes;
    if (node)
        nodes.push_back(node);
    scene_->SetSelection(nodes, selectionMode);
    return true;
}

void HandlerGizmo::OnHover(const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    hoverPosition_ = pos;
    modifiers_ = modifiers;
    HitTest(pos);
    RequestUpdate();
}

bool HandlerGizmo::OnMousePress(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    if (button != Qt::LeftButton)
        return false;
    currentPosition_ = pos;
    // Also the start of a drag on the centre box, which DragScale measures from this position.
    hoverPosition_ = pos;
    modifiers_ = modifiers;
    // Set before the hit test, which copies the camera centre into the drag matrix only while
    // pressed_ is true.
    pressed_ = true;
    HitTest(pos);
    RequestUpdate();
    if (activeHandle_ >= 0)
        return true;
    // Not on a handle: the press belongs to the camera.
    pressed_ = false;
    return false;
}

bool HandlerGizmo::TranslationDragPoint(const Ray& ray, TVec3<float>& p) const
{
    const TVec3<float> origin = Translation(worldMatrix_);
    if (activeHandle_ < 3)
        return gizmo::AxisTest(ray, origin, Row(translationAxes_, activeHandle_), sizes_.axisLength,
                               sizes_.pickTolerance, false, p);
    return gizmo::PlaneTest(ray, origin, Row(translationAxes_, activeHandle_ - 3), p);
}

void HandlerGizmo::OnMouseMove(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    Q_UNUSED(buttons);
    Q_UNUSED(modifiers);
    currentPosition_ = pos;
    // The hit test is not repeated during a drag: the handle, the grab point and the object's
    // matrices stay those of the press, while the camera is read again.
    if (activeHandle_ >= 0) {
        RefreshMatrices();
        const Ray ray = gizmo::PickRay(pos, inverseWidth_, inverseHeight_, cameraMatrix_, projection_);
        switch (mode_) {
        case GizmoMode::CameraCenter: {
            // The camera itself waits for the release.
            TVec3<float> p;
            if (TranslationDragPoint(ray, p)) {
                dragMatrix_ = worldMatrix_;
                SetRow(dragMatrix_, 3, Translation(worldMatrix_) + p - grab_);
            }
            break;
        }
        case GizmoMode::Translation:
            DragTranslation(ray);
            break;
        case GizmoMode::Rotation:
            DragRotation(ray);
            break;
        case GizmoMode::Scale:
            DragScale(ray);
            break;
        default:
            break;
        }
    }
    RequestUpdate();
}

// Every drag step applies the change since the press to the state of the press, and hands
// the node the complete new value.
void HandlerGizmo::DragTranslation(const Ray& ray)
{
    const NodeList selection = scene_->GetSelection();
    ITransformations* transformations =
        selection.empty() ? nullptr : qobject_cast<ITransformations*>(selection.front());
    if (!transformations)
        return;
    TVec3<float> p;
    // With no point under the ray, the node keeps the position of the last successful step.
    if (!TranslationDragPoint(ray, p))
        return;
    // A parent scaled to nothing has no inverse: no local position gives the new one.
    Matrix inverseParent;
    if (!Matrix::Inverse(inverseParent, parentMatrix_))
        return;
    Matrix world = worldMatrix_;
    // Subtracting the grab point keeps the object from jumping to the pointer: with the origin at
    // 5, a grab at 1 and the pointer now at 4 along the axis, the new position is 5 + 4 - 1 = 8.
    SetRow(world, 3, Translation(worldMatrix_) + p - grab_);
    Matrix local;
    Matrix::Multiply(local, world, inverseParent);
    transformations->SetTranslation(Translation(local), true);
}

void HandlerGizmo::DragRotation(const Ray& ray)
{
    const NodeList selection = scene_->GetSelection();
    ITransformations* transformations =
        selection.empty() ? nullptr : qobject_cast<ITransformations*>(selection.front());
    if (!transformations)
        return;
    const TVec3<float> axis = Normalized(Row(rotationAxes_, activeHandle_));
    // A row of zero length gives no direction to turn about, so the node is left as it is.
    if (LengthSquared(axis) == 0.0f)
        return;
    TVec3<float> p;
    if (!gizmo::PlaneTest(ray, Translation(worldMatrix_), axis, p))
        return;
    // Measured from the press, not from the last move: a grab at 10 degrees and a pointer at 40
    // give 30, and the next move to 50 gives 40, applied again to the matrix of the press.
    const float angle = gizmo::SignedAngle(grab_, Normalized(p), axis);
    Matrix inverseParent;
    if (!Matrix::Inverse(inverseParent, parentMatrix_))
        return;
    Matrix rotation;
    // This turn is about the world origin, so the product below also swings the object's position.
    // That does no harm, because only the Euler angles are passed to the node.
    Matrix::RotationAroundAxisAtPoint(rotation, axis, TVec3<float>{0.0f, 0.0f, 0.0f}, angle);
    Matrix rotated;
    Matrix::Multiply(rotated, worldMatrix_, rotation);
    Matrix local;
    Matrix::Multiply(local, rotated, inverseParent);
    transformations->SetRotation(Matrix::ToEulerDegrees(local), true);
}

void HandlerGizmo::DragScale(const Ray& ray)
{
    const NodeList selection = scene_->GetSelection();
    ITransformations* transformations =
        selection.empty() ? nullptr : qobject_cast<ITransformations*>(selection.front());
    if (!transformations)
        return;
    const TVec3<float> origin = Translation(worldMatrix_);
    if (activeHandle_ <= 2) {
        // A press along the line of sight of the axis gives a start of 0: no ratio to it.
        const float f = gizmo::AxisParameter(ray, origin, Row(worldMatrix_, activeHandle_)) / scaleStart_;
        // A result that is not finite leaves the last factor in place. Dragging across the origin
        // makes the ratio negative, and the lower limit then keeps the object from being mirrored
        // or flattened to zero.
        if (std::isfinite(f))
            scaleFactors_[activeHandle_] = std::max(f, kMinScaleFactor);
    } else if (activeHandle_ == 4) {
        TVec3<float> p;
        if (gizmo::PlaneTest(ray, origin, Row(cameraMatrix_, 0), p)) {
            // Compares distances from the centre, so pulling the ring out to twice the grabbed
            // radius doubles the size.
            const float f = Length(p) / Length(grab_);
            if (std::isfinite(f))
                scaleFactors_ = TVec3<float>{1.0f, 1.0f, 1.0f} * std::max(f, kMinScaleFactor);
        }
    } else {
        // Dragging up enlarges.
        const float f = 1.0f - float(currentPosition_.y() - hoverPosition_.y()) / kPixelsPerScaleUnit;
        // Screen y grows downwards: 100 pixels up give 1.5, while 200 pixels down give 0, which is
        // raised to the smallest factor.
        scaleFactors_ = TVec3<float>{1.0f, 1.0f, 1.0f} * std::max(f, kMinScaleFactor);
    }
    // The row lengths of the local matrix are the scale at the press, so a length of 2 with a
    // factor of 1.5 sets 3. Axes that are not dragged keep the factor 1.
    const TVec3<float> scale{Length(Row(localMatrix_, 0)) * scaleFactors_.x,
                             Length(Row(localMatrix_, 1)) * scaleFactors_.y,
                             Length(Row(localMatrix_, 2)) * scaleFactors_.z};
    transformations->SetScale(scale, true);
}

void HandlerGizmo::OnMouseRelease(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
{
    Q_UNUSED(button);
    Q_UNUSED(pos);
    Q_UNUSED(modifiers);
    if (mode_ == GizmoMode::CameraCenter) {
        IFreeCamera* camera = scene_->GetCamera();
        // The other parameters are read back from the camera and passed on as they are, so the
        // drag changes just the centre.
        camera->SetParameters(Translation(dragMatrix_), camera->GetDepthOfField(), camera->GetDistance(),
                              camera->GetHAngle(), camera->GetVAngle(), camera->GetFov(), camera->GetAspect(),
                              camera->GetApertureSize(), camera->GetFocalDistance());
    }
    pressed_ = false;
    activeHandle_ = -1;
    // The factors belong to one drag; left over, they would count again on the untouched axes of
    // the next.
    scaleFactors_ = {1.0f, 1.0f, 1.0f};
    RequestUpdate();
}
