// The transform gizmo: selects objects by clicking, and moves, rotates and scales the selected
// object, or moves the camera's orbit centre, by dragging handles drawn over the scene. It asks
// for presses before the camera does and takes only those that land on one of its handles.
#pragma once

#include <foundation/Math.h>
#include <vorta/Display.h>

#include <QObject>
#include <QPoint>
#include <QPointer>

class INode;
class IScene;
class ITransformations;
class IUserInterface;
class QAction;
class QActionGroup;
class Ray;

enum class GizmoMode
{
    Selection = 0,
    Translation = 1,
    Rotation = 2,
    Scale = 3,
    CameraCenter = 4
};

// Handle sizes in world units at the gizmo origin, written by every frame.
struct GizmoSizes
{
    float axisLength = 0.0f;    // L, 300u
    float pickTolerance = 0.0f; // 12u
    float ringRadius = 0.0f;    // R, 300u
    float ringWidth = 0.0f;     // t, 20u
    float boxHalfSize = 0.0f;   // s, 15u
    float squareSize = 0.0f;    // S, 60u
};

class HandlerGizmo : public QObject, public IDisplayEventsListener
{
    Q_OBJECT
public:
    static const int kPriority = 20;

    HandlerGizmo(IScene* scene, IUserInterface* ui);
    ~HandlerGizmo() override;

    int GetPriority() const override { return kPriority; }
    void OnResize(const QSize& size) override;
    bool OnClick(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    void OnHover(const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    bool OnMousePress(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    void OnMouseMove(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    void OnMouseRelease(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    void OnDraw(IDisplayDraw* draw) override;

    GizmoMode Mode() const { return mode_; }
    // -1 for none.
    int ActiveHandle() const { return activeHandle_; }
    bool Pressed() const { return pressed_; }
    const GizmoSizes& Sizes() const { return sizes_; }
    TVec3<float> ScaleFactors() const { return scaleFactors_; }
    const Matrix& DragMatrix() const { return dragMatrix_; }
    // The five mode commands, in mode order.
    QAction* ModeAction(GizmoMode mode) const;

protected slots:
    void onSelectionMode();
    void onTranslationMode();
    void onRotationMode();
    void onScaleMode();
    void onCameraMode();
    void onSelectionChanged();

private:
    void SetMode(GizmoMode mode);
    void CreateActions();
    void RefreshMatrices();
    // The single selected node and its transformations, or null.
    ITransformations* SingleSelected(INode** node = nullptr) const;
    void HitTest(const QPoint& pos);
    void TranslationHitTests(Ray& ray);
    void RotationHitTests(Ray& ray);
    void ScaleHitTests(Ray& ray);
    // The translation handle's point under the ray (axis or plane), relative to the origin.
    bool TranslationDragPoint(const Ray& ray, TVec3<float>& p) const;
    void DragTranslation(const Ray& ray);
    void DragRotation(const Ray& ray);
    void DragScale(const Ray& ray);
    void RequestUpdate();

    // Drawing (gizmo_drawing.cpp).
    // Half a pixel at the depth of the point, in world units.
    float UnitAt(const TVec3<float>& point) const;
    void DrawMarksAndHandles(IDisplayDraw* draw);
    void DrawSelectionMarks(IDisplayDraw* draw);
    void DrawTranslationHandles(IDisplayDraw* draw, const TVec3<float>& origin, const RGBA colours[3],
                                float widths[3]);
    void DrawRotationHandles(IDisplayDraw* draw, const Matrix& gizmo, const RGBA colours[3]);
    void DrawScaleHandles(IDisplayDraw* draw, const Matrix& gizmo, RGBA colours[3], float widths[3]);
    void DrawFrameMask(IDisplayDraw* draw);

    IScene* scene_;
    IDisplayEvents* displayEvents_;
    QPointer<IUserInterface> ui_;
    QActionGroup* group_ = nullptr;
    QAction* modeActions_[5] = {};
    GizmoMode mode_ = GizmoMode::Selection;
    float viewportWidth_ = 1.0f;
    float viewportHeight_ = 1.0f;
    float inverseWidth_ = 1.0f;
    float inverseHeight_ = 1.0f;
    bool pressed_ = false;
    Qt::KeyboardModifiers modifiers_;
    QPoint hoverPosition_;
    QPoint currentPosition_;
    int activeHandle_ = -1;
    Matrix cameraMatrix_;
    Matrix dragMatrix_;
    Matrix projection_;
    Matrix view_;
    Matrix viewProjection_;
    Matrix parentMatrix_;
    Matrix localMatrix_;
    Matrix worldMatrix_;
    Matrix translationAxes_;
    Matrix rotationAxes_;
    TVec3<float> grab_{0.0f, 0.0f, 0.0f};
    float scaleStart_ = 0.0f;
    TVec3<float> scaleFactors_{1.0f, 1.0f, 1.0f};
    GizmoSizes sizes_;
};
