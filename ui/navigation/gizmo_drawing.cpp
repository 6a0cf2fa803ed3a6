// The gizmo's overlay: marks on the selected objects, the handles of the current mode at a size
// that stays the same on the screen, and a mask over the view outside the camera's frame.
#include "gizmo_geometry.h"
#include "handler_gizmo.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>

#include <algorithm>
#include <cmath>

using gizmo::Row;
using gizmo::SetRow;
using gizmo::Translation;

namespace {

const RGBA kAxisColours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
const RGBA kMark{64, 64, 64, 255};
const RGBA kAttenuationStartMark{64, 64, 64, 64};
const RGBA kSquarePressed{128, 128, 128, 128};
const RGBA kSquare{128, 128, 128, 64};
const RGBA kScaleCentre{128, 128, 128, 255};
const RGBA kFrameMask{0, 0, 0, 128};

// Multiples of the half-pixel unit.
constexpr float kAxisLengthUnits = 300.0f;
// 12 units are 6 pixels. The arrow cones take their size from the same value.
constexpr float kPickToleranceUnits = 12.0f;
constexpr float kRingRadiusUnits = 300.0f;
constexpr float kRingWidthUnits = 20.0f;
constexpr float kBoxHalfSizeUnits = 15.0f;
constexpr float kSquareSizeUnits = 60.0f;
constexpr float kTriadUnits = 150.0f;
constexpr float kGroupBallUnits = 20.0f;
// Fraction of the axis length taken by the shaft below an arrow's cone.
constexpr float kShaft = 0.7f;

Matrix Identity()
{
    Matrix m;
    return Matrix::Identity(m);
}

TVec3<float> Unit(int axis)
{
    TVec3<float> v{0.0f, 0.0f, 0.0f};
    v[axis] = 1.0f;
    return v;
}

} // namespace

// World length of half a pixel at the depth of point. With a perspective projection w is that
// depth and the view is 2 * w / P00 wide there, so w / P00 / width is half a pixel. For w = 10,
// P00 = 1 and 1000 pixels the view is 20 wide and the result 0.01; an axis of 300 units is then
// 3.0 long, or 150 pixels.
float HandlerGizmo::UnitAt(const TVec3<float>& point) const
{
    TVec4 v{point.x, point.y, point.z, 1.0f};
    Matrix::TransformVec4(v, viewProjection_);
    return v.w * inverseWidth_ / projection_(0, 0);
}

void HandlerGizmo::OnDraw(IDisplayDraw* draw)
{
    if (!draw)
        return;
    // The camera centre can be moved with nothing selected; the other modes need a selection to
    // act on.
    if (!scene_->GetSelection().empty() || mode_ == GizmoMode::CameraCenter)
        DrawMarksAndHandles(draw);
    DrawFrameMask(draw);
}

// Draws in layers: selection marks first, then a small triad on each selected node, then the
// handles of the mode. Handles appear for a single selected node or for the camera centre.
void HandlerGizmo::DrawMarksAndHandles(IDisplayDraw* draw)
{
    const NodeList selection = scene_->GetSelection();
    RefreshMatrices();
    if (mode_ != GizmoMode::CameraCenter)
        DrawSelectionMarks(draw);
    // Without this the scene's own surfaces could hide the triads and handles.
    draw->ClearDepth();
    draw->SetTransform(Identity());

    Matrix m;
    if (mode_ == GizmoMode::CameraCenter) {
        IFreeCamera* camera = scene_->GetCamera();
        // During a drag or a camera animation dragMatrix_ keeps its value; otherwise it follows
        // the camera's centre in each frame.
        if (!pressed_ && !camera->IsAnimating())
            Matrix::Translation(dragMatrix_, camera->GetCenter());
        m = dragMatrix_;
    } else {
        for (INode* node : selection) {
            Matrix g;
            GetNodeGlobalMatrix(g, node);
            const TVec3<float> p = Translation(g);
            // 150 units, half the length of the handles' axes. The rows are normalised below, so
            // an object's scale doesn't stretch its triad.
            const float length = kTriadUnits * UnitAt(p);
            for (int i = 0; i < 3; ++i)
                draw->DrawLine3D(p, p + Normalized(Row(g, i)) * length, kAxisColours[i], 1.0f);
        }
        // Several selected nodes get triads but no handles, and sizes_ keeps the values of an
        // earlier frame.
        if (selection.size() != 1)
            return;
        GetNodeGlobalMatrix(m, selection.front());
    }

    // The hit tests use the sizes of the latest frame.
    const TVec3<float> origin = Translation(m);
    const float u = UnitAt(origin);
    sizes_.axisLength = kAxisLengthUnits * u;
    sizes_.pickTolerance = kPickToleranceUnits * u;
    sizes_.ringRadius = kRingRadiusUnits * u;
    sizes_.ringWidth = kRingWidthUnits * u;
    sizes_.boxHalfSize = kBoxHalfSizeUnits * u;
    sizes_.squareSize = kSquareSizeUnits * u;
    // Leaves only after the sizes are set, so they are up to date in this mode too, though it
    // draws no handles.
    if (mode_ == GizmoMode::Selection)
        return;

    float widths[3] = {2.0f, 2.0f, 2.0f};
    RGBA colours[3] = {kAxisColours[0], kAxisColours[1], kAxisColours[2]};
    // Handles 0 to 2 are the single axes x, y and z. Higher numbers mean different things in each
    // mode and are treated in the functions below.
    if (activeHandle_ >= 0 && activeHandle_ <= 2) {
        widths[activeHandle_] = 6.0f;
        if (pressed_) {
            for (int i = 0; i < 3; ++i) {
                if (i != activeHandle_)
                    colours[i].a = 128;
            }
        }
    }
    // A second clear, so that the triad just drawn at the same origin can't cover the handles.
    draw->ClearDepth();
    switch (mode_) {
    case GizmoMode::Translation:
    case GizmoMode::CameraCenter:
        DrawTranslationHandles(draw, origin, colours, widths);
        break;
    case GizmoMode::Rotation:
        DrawRotationHandles(draw, m, colours);
        break;
    case GizmoMode::Scale:
        DrawScaleHandles(draw, m, colours, widths);
        break;
    default:
        break;
    }
}

void HandlerGizmo::DrawSelectionMarks(IDisplayDraw* draw)
{
    const NodeList selection = scene_->GetSelection();
    // PickRay sends its rays along +x of the camera's frame, so row 0 is the viewing direction.
    // Discs with this normal face the viewer.
    const TVec3<float> viewing = Row(cameraMatrix_, 0);
    for (INode* node : selection) {
        Matrix g;
        GetNodeGlobalMatrix(g, node);
        // The type is checked before the cast. A node that is neither a mesh nor a light, or whose
        // cast fails, ends up with the ball below.
        IMeshNode* mesh = node->GetType() == NODE_TYPE_MESH ? qobject_cast<IMeshNode*>(node) : nullptr;
        if (mesh) {
            // The bounding box is in the node's own coordinates, so the node's matrix places it.
            // The other marks are given in world coordinates and need the identity.
            draw->SetTransform(g);
            draw->DrawBoxWire(mesh->GetBBox(), kMark, 2.0f);
            continue;
        }
        draw->SetTransform(Identity());
        const TVec3<float> p = Translation(g);
        ILightNode* light = node->GetType() == NODE_TYPE_LIGHT ? qobject_cast<ILightNode*>(node) : nullptr;
        if (!light) {
            draw->DrawSphere(p, kMark, kGroupBallUnits * UnitAt(p));
            continue;
        }
        // The attenuation spheres are drawn for a lone light only. Their radii are world
        // distances, unlike the ball, which keeps its size on the screen.
        if (selection.size() == 1 && light->GetAttenuationEnabled()) {
            if (light->GetAttenuationStart() > 0.0f)
                draw->DrawSphereWire(p, kAttenuationStartMark, light->GetAttenuationStart(), 1.0f);
            draw->DrawSphereWire(p, kMark, light->GetAttenuationEnd(), 1.0f);
        }
        const float r = light->GetRadius();
        if (!node->IsVisible()) {
            // Equal inner and outer radii leave just a circle: three of them, one across each
            // world axis, outline a sphere of radius r.
            for (int i = 0; i < 3; ++i)
                draw->DrawDisc3D(p, Unit(i), kMark, kMark, r, r, 1.0f);
            draw->DrawDisc3D(p, viewing, kMark, kMark, 0.0f, r / 4.0f, 1.0f);
        }
        // Drawn for visible and invisible lights alike, outside the sphere: r = 2 gives a circle
        // of radius 3.
        draw->DrawDisc3D(p, viewing, kMark, kMark, 1.5f * r, 1.5f * r, 1.0f);
    }
}

void HandlerGizmo::DrawTranslationHandles(IDisplayDraw* draw, const TVec3<float>& origin,
                                          const RGBA colours[3], float widths[3])
{
    RGBA c[3] = {colours[0], colours[1], colours[2]};
    const TVec3<float> a[3] = {Normalized(Row(translationAxes_, 0)), Normalized(Row(translationAxes_, 1)),
                               Normalized(Row(translationAxes_, 2))};
    const float length = sizes_.axisLength;
    const float shaft = kShaft * length;
    const float square = sizes_.squareSize;
    draw->SetTransform(Identity());
    // Square h lies across axis h - 3 and is spanned by the other two. For h = 3, i1 = 2 and i2 =
    // 1, the y-z square; h = 4 gives 0 and 2, h = 5 gives 1 and 0.
    if (activeHandle_ >= 3 && activeHandle_ <= 5) {
        const int h = activeHandle_;
        const int i1 = (h - 1) % 3;
        const int i2 = (h - 2) % 3;
        widths[i1] = 6.0f;
        widths[i2] = 6.0f;
        // While a square is dragged, the axis it doesn't contain is faded.
        if (pressed_)
            c[h - 3].a = 128;
        draw->DrawQuad3D(origin, a[i2] * square, a[i1] * square, pressed_ ? kSquarePressed : kSquare);
    }
    for (int i = 0; i < 3; ++i) {
        draw->DrawCone(origin + a[i] * shaft, origin + a[i] * length, c[i], sizes_.pickTolerance);
        draw->DrawLine3D(origin, origin + a[i] * shaft, c[i], widths[i]);
        // Two segments parallel to axis i, each starting at the square size along another axis.
        // Over the three axes these six segments are the outer edges of the three squares, each in
        // the colour of the axis it runs along.
        for (int j : {(i + 1) % 3, (i + 2) % 3})
            draw->DrawLine3D(origin + a[j] * square, origin + a[j] * square + a[i] * square, c[i], 2.0f);
    }
}

void HandlerGizmo::DrawRotationHandles(IDisplayDraw* draw, const Matrix& gizmo, const RGBA colours[3])
{
    // The rings follow the object while it turns: the axes of the hit test carried from the
    // object's matrix of that time to its matrix now.
    Matrix carried;
    // The order matters: first out of the old object matrix, then into the present one. While the
    // object hasn't moved the two cancel and rotationAxes_ remains. A matrix without an inverse
    // counts as the identity here.
    Matrix::Multiply(carried, rotationAxes_, gizmo::InverseOrIdentity(worldMatrix_));
    Matrix axes;
    Matrix::Multiply(axes, carried, gizmo);
    const TVec3<float> origin = Translation(gizmo);
    const TVec3<float> n[3] = {Normalized(Row(axes, 0)), Normalized(Row(axes, 1)), Normalized(Row(axes, 2))};
    const float length = sizes_.axisLength;
    const float radius = sizes_.ringRadius;
    draw->SetTransform(Identity());
    // The active ring also shows the axis it turns about, as an arrow.
    if (activeHandle_ >= 0 && activeHandle_ <= 2) {
        const int h = activeHandle_;
        draw->DrawCone(origin + n[h] * (kShaft * length), origin + n[h] * length, colours[h],
                       sizes_.pickTolerance);
        draw->DrawLine3D(origin, origin + n[h] * (kShaft * length), colours[h], 3.0f);
    }
    for (int i = 0; i < 3; ++i) {
        RGBA fill = colours[i];
        fill.a = i == activeHandle_ ? 128 : 64;
        // While another ring is dragged this one is only an outline.
        const float inner = pressed_ && activeHandle_ != i ? radius : radius - sizes_.ringWidth;
        draw->DrawDisc3D(origin, n[i], colours[i], fill, inner, radius, 2.0f);
    }
}

void HandlerGizmo::DrawScaleHandles(IDisplayDraw* draw, const Matrix& gizmo, RGBA colours[3], float widths[3])
{
    const TVec3<float> origin = Translation(gizmo);
    const TVec3<float> n[3] = {Normalized(Row(gizmo, 0)), Normalized(Row(gizmo, 1)),
                               Normalized(Row(gizmo, 2))};
    const float length = sizes_.axisLength;
    const float s = sizes_.boxHalfSize;
    const float t = sizes_.ringWidth;
    const TVec3<float> half{s, s, s};
    // Handles 3 and 4 belong to no single axis, so all three lines are thickened.
    if (activeHandle_ == 3 || activeHandle_ == 4)
        widths[0] = widths[1] = widths[2] = 6.0f;

    // A frame with the object's directions but without its scale: the boxes line up with the
    // object and keep their size on the screen.
    Matrix frame = Identity();
    for (int i = 0; i < 3; ++i)
        SetRow(frame, i, n[i]);
    SetRow(frame, 3, origin);
    draw->SetTransform(frame);
    draw->DrawBox(TBBox<float>{-half, half}, kScaleCentre);
    for (int i = 0; i < 3; ++i) {
        // At factor 1 the outer face of the box is exactly at length: with length 3 and s 0.15 the
        // centre is at 2.85 and the faces at 2.7 and 3.0. The line below then ends at the box's
        // centre.
        const TVec3<float> centre = Unit(i) * ((length - s) * scaleFactors_[i]);
        draw->DrawBox(TBBox<float>{centre - half, centre + half}, colours[i]);
    }
    draw->SetTransform(Identity());
    for (int i = 0; i < 3; ++i)
        draw->DrawLine3D(origin, origin + n[i] * (length * scaleFactors_[i] - s), colours[i], widths[i]);

    RGBA line{128, 128, 128, 128};
    RGBA fill{128, 128, 128, 64};
    // Handle 4 is the disc itself, drawn stronger when active and fainter while a single axis is
    // dragged.
    if (activeHandle_ == 4) {
        line.a = 255;
        fill.a = 128;
    } else if (pressed_ && activeHandle_ >= 0 && activeHandle_ <= 2) {
        line.a = 64;
        fill.a = 32;
    }
    // During a drag the disc grows and shrinks with the x factor. The lower limit t keeps the
    // inner radius r - t from going below 0: radius 3, factor 0.05 and t 0.2 give 0.15, raised to
    // 0.2.
    const float r = pressed_ ? std::max(t, sizes_.ringRadius * scaleFactors_.x) : sizes_.ringRadius;
    draw->DrawDisc3D(origin, Row(cameraMatrix_, 0), line, fill, r - t, r, 2.0f);
}

void HandlerGizmo::DrawFrameMask(IDisplayDraw* draw)
{
    // Darkens what a rendering of the camera would not show.
    const IFreeCamera* camera = scene_->GetCamera();
    const float tangent = std::tan(camera->GetFov() * kDegreesToRadians * 0.5f);
    const float a = tangent * viewportWidth_;
    const float b = camera->GetAspect() * tangent * viewportHeight_;
    // The tangent cancels in b / a, so this compares the camera's aspect with the viewport's. A
    // 2000 x 1000 view with aspect 1.5 gives b / a = 0.75 and f = 0.125: bars of 250 pixels left
    // and right, 1500 left between them. Equal aspects give f = 0 and empty bars.
    if (b <= a) {
        const float f = 0.5f - 0.5f * b / a;
        const float left[4] = {0.0f, 0.0f, f, 1.0f};
        const float right[4] = {1.0f - f, 0.0f, 1.0f, 1.0f};
        draw->FillRect2D(left, kFrameMask);
        draw->FillRect2D(right, kFrameMask);
    } else {
        // The view is too tall for the frame. At 1000 x 1000 with aspect 2, a / b = 0.5 and f =
        // 0.25, so 250 pixels are darkened above and below.
        const float f = 0.5f - 0.5f * a / b;
        const float top[4] = {0.0f, 0.0f, 1.0f, f};
        const float bottom[4] = {0.0f, 1.0f - f, 1.0f, 1.0f};
        draw->FillRect2D(top, kFrameMask);
        draw->FillRect2D(bottom, kFrameMask);
    }
}
