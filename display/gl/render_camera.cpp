/*
 * Turns the host camera's matrix and field of view into cached view, projection, product and
 * frustum. Two inputs trigger the work: the camera's signal rebuilds everything, while new aspects
 * leave the view alone. In both paths the product comes last, because it and the frustum are
 * derived from the other matrices.
 */
#include "render_camera.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>

namespace vistagl {

RenderCamera::RenderCamera(IFreeCamera* camera) : camera_(camera)
{
    Matrix::Identity(view_);
    Matrix::Identity(projection_);
    Matrix::Identity(viewProjection_);
    connect(camera_, SIGNAL(changed()), this, SLOT(changed()));
    // The signal reports later changes, so the first state is computed here.
    changed();
}

void RenderCamera::changed()
{
    UpdateProjection();
    CalculateViewMatrix(view_, camera_->GetMatrix());
    UpdateProduct();
}

void RenderCamera::SetAspectAndFov(float viewportAspect, float frameAspect)
{
    if (viewportAspect == viewportAspect_ && frameAspect == frameAspect_) {
        return;
    }
    viewportAspect_ = viewportAspect;
    frameAspect_ = frameAspect;
    UpdateProjection();
    UpdateProduct();
}

const Matrix& RenderCamera::GetCameraMatrix() const
{
    return camera_->GetMatrix();
}

void RenderCamera::UpdateProjection()
{
    CalculateProjectionMatrix(projection_, camera_->GetFov(), frameAspect_, viewportAspect_, kNear, kFar);
}

void RenderCamera::UpdateProduct()
{
    Matrix::Multiply(viewProjection_, view_, projection_);
    Frustum::FromMatrix(frustum_, viewProjection_);
}

} // namespace vistagl
