/*
 * Records drawing calls instead of drawing. Each drawing method appends one record to a shared
 * list in call order, holding the method name, its numeric arguments flattened into floats, and
 * its colours. The current transform is also kept on its own. Tests read the list directly or
 * filter it by method name.
 */
#include <vortatest/recording_display_draw.h>

#include <foundation/Matrix.h>

namespace {

// Takes three slots in x, y, z order, so every argument after a vector sits at a fixed offset.
void Push(std::vector<float>& args, const TVec3<float>& v)
{
    args.push_back(v.x);
    args.push_back(v.y);
    args.push_back(v.z);
}

// Six floats: the minimum corner, then the maximum corner.
void Push(std::vector<float>& args, const TBBox<float>& box)
{
    Push(args, box.min);
    Push(args, box.max);
}

} // namespace

RecordingDisplayDraw::RecordingDisplayDraw()
{
    // Gives the transform a defined value before the first SetTransform.
    Matrix::Identity(transform);
}

void RecordingDisplayDraw::DrawLine2D(const TVec2<float>& a, const TVec2<float>& b, const RGBA& colour,
                                      float width)
{
    // The end points fill args 0 to 3 and the width is args[4]. The second colour slot stays at
    // its default, as it does in each method without a fill.
    calls.push_back(Call{QStringLiteral("DrawLine2D"), {a.x, a.y, b.x, b.y, width}, colour, {}});
}

void RecordingDisplayDraw::DrawRect2D(const float rect[4], const RGBA& colour, float width)
{
    calls.push_back(
        Call{QStringLiteral("DrawRect2D"), {rect[0], rect[1], rect[2], rect[3], width}, colour, {}});
}

void RecordingDisplayDraw::FillRect2D(const float rect[4], const RGBA& colour)
{
    calls.push_back(Call{QStringLiteral("FillRect2D"), {rect[0], rect[1], rect[2], rect[3]}, colour, {}});
}

// Coordinates of later calls are recorded as passed, not multiplied by this matrix. To find where
// something would appear, combine them with the last SetTransform record before it.
void RecordingDisplayDraw::SetTransform(const Matrix& model)
{
    transform = model;
    // The range constructor copies all 16 matrix elements in storage order.
    calls.push_back(Call{QStringLiteral("SetTransform"), std::vector<float>(model.m, model.m + 16), {}, {}});
}

void RecordingDisplayDraw::ClearDepth()
{
    calls.push_back(Call{QStringLiteral("ClearDepth"), {}, {}, {}});
}

// Stores 3 * count + 1 floats with the width last. Two points give 7 floats and the width at index
// 6; a count of zero leaves only the width.
void RecordingDisplayDraw::DrawLines3D(const TVec3<float>* points, int count, const RGBA& colour, float width)
{
    Call call{QStringLiteral("DrawLines3D"), {}, colour, {}};
    for (int i = 0; i < count; ++i)
        Push(call.args, points[i]);
    call.args.push_back(width);
    calls.push_back(call);
}

void RecordingDisplayDraw::DrawLine3D(const TVec3<float>& a, const TVec3<float>& b, const RGBA& colour,
                                      float width)
{
    Call call{QStringLiteral("DrawLine3D"), {}, colour, {}};
    Push(call.args, a);
    Push(call.args, b);
    call.args.push_back(width);
    calls.push_back(call);
}

void RecordingDisplayDraw::DrawBoxWire(const TBBox<float>& box, const RGBA& colour, float width)
{
    Call call{QStringLiteral("DrawBoxWire"), {}, colour, {}};
    Push(call.args, box);
    call.args.push_back(width);
    calls.push_back(call);
}

// The radius is args[3] and the width args[4], although the colour comes before both in the
// parameter list.
void RecordingDisplayDraw::DrawSphereWire(const TVec3<float>& centre, const RGBA& colour, float radius,
                                          float width)
{
    Call call{QStringLiteral("DrawSphereWire"), {}, colour, {}};
    Push(call.args, centre);
    call.args.push_back(radius);
    call.args.push_back(width);
    calls.push_back(call);
}

// The one method that fills both colour slots: line first, fill second. Its nine floats are centre
// (0 to 2), normal (3 to 5), the two radii (6 and 7) and the width (8).
void RecordingDisplayDraw::DrawDisc3D(const TVec3<float>& centre, const TVec3<float>& normal,
                                      const RGBA& line, const RGBA& fill, float radius1, float radius2,
                                      float width)
{
    Call call{QStringLiteral("DrawDisc3D"), {}, line, fill};
    Push(call.args, centre);
    Push(call.args, normal);
    call.args.push_back(radius1);
    call.args.push_back(radius2);
    call.args.push_back(width);
    calls.push_back(call);
}

// Nine floats with no width: the origin, then the two edges as given, not the four corners.
void RecordingDisplayDraw::DrawQuad3D(const TVec3<float>& origin, const TVec3<float>& edgeU,
                                      const TVec3<float>& edgeV, const RGBA& colour)
{
    Call call{QStringLiteral("DrawQuad3D"), {}, colour, {}};
    Push(call.args, origin);
    Push(call.args, edgeU);
    Push(call.args, edgeV);
    calls.push_back(call);
}

void RecordingDisplayDraw::DrawBox(const TBBox<float>& box, const RGBA& colour)
{
    Call call{QStringLiteral("DrawBox"), {}, colour, {}};
    Push(call.args, box);
    calls.push_back(call);
}

void RecordingDisplayDraw::DrawSphere(const TVec3<float>& centre, const RGBA& colour, float radius)
{
    Call call{QStringLiteral("DrawSphere"), {}, colour, {}};
    Push(call.args, centre);
    call.args.push_back(radius);
    calls.push_back(call);
}

// Base, tip and radius give seven floats, with the radius at index 6.
void RecordingDisplayDraw::DrawCone(const TVec3<float>& base, const TVec3<float>& tip, const RGBA& colour,
                                    float radius)
{
    Call call{QStringLiteral("DrawCone"), {}, colour, {}};
    Push(call.args, base);
    Push(call.args, tip);
    call.args.push_back(radius);
    calls.push_back(call);
}

// Returns copies in call order, so the result stays usable while further calls are recorded. The
// name must match exactly, including case.
std::vector<RecordingDisplayDraw::Call> RecordingDisplayDraw::CallsOf(const QString& name) const
{
    std::vector<Call> result;
    for (const Call& c : calls) {
        if (c.name == name)
            result.push_back(c);
    }
    return result;
}

int RecordingDisplayDraw::Count(const QString& name) const
{
    return static_cast<int>(CallsOf(name).size());
}
