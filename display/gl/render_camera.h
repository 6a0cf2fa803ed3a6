// The host camera as drawing needs it: view, projection, their product and the view frustum,
// kept current by following the camera's changed() signal. Used by the OpenGL view and by
// other views that draw the overlay primitives with their own camera.
#pragma once

#include <foundation/Frustum.h>
#include <foundation/Matrix.h>

#include <QObject>

class IFreeCamera;

namespace vistagl {

class RenderCamera : public QObject
{
    Q_OBJECT
public:
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 1000.0f;

    // The camera must outlive the render camera.
    explicit RenderCamera(IFreeCamera* camera);

    // Recomputes the projection, the product and the frustum when either aspect changed.
    void SetAspectAndFov(float viewportAspect, float frameAspect);

    // The camera's own matrix: row 3 is the eye, element 14 its height above the floor.
    const Matrix& GetCameraMatrix() const;
    IFreeCamera* GetCamera() const { return camera_; }

    const Matrix& View() const { return view_; }
    const Matrix& Projection() const { return projection_; }
    const Matrix& ViewProjection() const { return viewProjection_; }
    const Frustum& GetFrustum() const { return frustum_; }
    float ViewportAspect() const { return viewportAspect_; }
    float FrameAspect() const { return frameAspect_; }

public slots:
    void changed();

private:
    void UpdateProjection();
    void UpdateProduct();

    IFreeCamera* camera_;
    Matrix view_;
    Matrix projection_;
    Matrix viewProjection_;
    float viewportAspect_ = 1.0f;
    float frameAspect_ = 1.0f;
    Frustum frustum_;
};

} // namespace vistagl
