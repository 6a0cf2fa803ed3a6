// An IDisplayDraw that records each primitive with its arguments.
#pragma once

#include <vorta/Display.h>

#include <QString>
#include <vector>

class RecordingDisplayDraw : public IDisplayDraw
{
public:
    struct Call
    {
        QString name;            // the primitive's name ("DrawLine3D", "SetTransform", ...)
        std::vector<float> args; // its numbers in argument order (points and boxes flattened)
        RGBA colour{0, 0, 0, 0}; // the first colour argument
        RGBA fill{0, 0, 0, 0};   // DrawDisc3D's fill colour
    };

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

    std::vector<Call> calls;
    // The model matrix last given to SetTransform (identity at first).
    Matrix transform;

    RecordingDisplayDraw();
    // The calls of one primitive, in order.
    std::vector<Call> CallsOf(const QString& name) const;
    int Count(const QString& name) const;
    void Clear() { calls.clear(); }
};
