// The overlay drawing primitives of a GL view: 2D shapes in view coordinates and 3D lines and
// shaded solids in world coordinates, seen through the view's render camera. A view derives
// from OverlayDraw and names its camera; the scene's light gizmos and the host's listeners
// (gizmos, selection marks) draw through it. This file and render_camera need nothing else of
// the display, so another view can compile the three in.
#pragma once

#include <GL/glew.h>

#include <vorta/Display.h>

namespace vistagl {

class RenderCamera;

class OverlayDraw : public IDisplayDraw
{
public:
    OverlayDraw();
    ~OverlayDraw() override = default;

    using IDisplayDraw::DrawLine3D;

    void DrawLine2D(const TVec2<float>& a, const TVec2<float>& b, const RGBA& colour, float width) override;
    void DrawRect2D(const float rect[4], const RGBA& colour, float width) override;
    void FillRect2D(const float rect[4], const RGBA& colour) override;
    void SetTransform(const Matrix& model) override;
    void ClearDepth() override;
    void DrawLines3D(const TVec3<float>* points, int count, const RGBA& colour, float width) override;
    void DrawLine3D(const TVec3<float>& a, const TVec3<float>& b, const RGBA& colour, float width) override;
    void DrawBoxWire(const TBBox<float>& box, const RGBA& colour, float width) override;
    void DrawSphereWire(const TVec3<float>& centre, const RGBA& colour, float radius, float width) override;
    void DrawDisc3D(const TVec3<float>& centre, const TVec3<float>& normal, const RGBA& line,
                    const RGBA& fill, float radius1, float radius2, float width) override;
    void DrawQuad3D(const TVec3<float>& origin, const TVec3<float>& edgeU, const TVec3<float>& edgeV,
                    const RGBA& colour) override;
    void DrawBox(const TBBox<float>& box, const RGBA& colour) override;
    void DrawSphere(const TVec3<float>& centre, const RGBA& colour, float radius) override;
    void DrawCone(const TVec3<float>& base, const TVec3<float>& tip, const RGBA& colour,
                  float radius) override;

    // The model matrix of the 3D primitives (identity at first, kept across frames).
    const Matrix& OverlayTransform() const { return drawTransform_; }

    // The colour lit by the fixed pseudo-light for a surface of unit normal n.
    static RGBA Shade(const RGBA& colour, const TVec3<float>& n);
    // The twelve edges of a box as 24 points, in the order DrawBoxWire draws them.
    static void BoxWirePoints(const TBBox<float>& box, TVec3<float> points[24]);

protected:
    // The camera of the 3D primitives; null draws with whatever matrices are current.
    virtual const RenderCamera* OverlayCamera() const = 0;

private:
    void Setup2D() const;
    void Setup3D() const;

    Matrix drawTransform_;
};

} // namespace vistagl
