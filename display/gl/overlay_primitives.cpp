/*
 * Draws simple 2D and 3D shapes with immediate-mode OpenGL, using the fixed-function matrices and
 * the current colour. Each drawing call sets blending and its own matrices first, then the colour,
 * then sends vertices between glBegin and glEnd, so 2D and 3D calls can be mixed freely while
 * there is a camera. The 3D calls share one stored model matrix, which stays in force until it is
 * replaced. Solids get their lighting on the CPU: a colour is computed from each normal and sent
 * ahead of the vertices it applies to.
 */
#include "overlay_primitives.h"

#include "render_camera.h"

#include <cmath>

namespace vistagl {
namespace {

const float kPi = 3.14159265358979f;
// Very nearly unit length, so the dot product with a unit normal stays within about -1 to 1.
const TVec3<float> kLightDirection{0.5773f, 0.5773f, 0.5773f};

// (0, 0) at the top-left of the viewport, (1, 1) at the bottom-right; the same set-up as the
// display's screen quads, kept here so that other views can compile this file alone.
void ScreenOrtho()
{
    // Column by column this gives x' = 2x - 1 and y' = 1 - 2y, so (0.5, 0.25) lands at (0, 0.5).
    // The z of 0 that glVertex2f supplies becomes -1, which puts 2D shapes on the near plane.
    static const GLfloat screen[16] = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -2, 0, -1, 1, -1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(screen);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Smoothed lines fade their edges through alpha, so blending has to be on, which the set-up calls
// see to. It must run before glBegin, because GL rejects these state changes inside a primitive.
void BeginLines(float width)
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(width);
}

void EndLines()
{
    // The line width is not put back; each line-drawing method sets its own.
    glDisable(GL_LINE_SMOOTH);
}

void Colour(const RGBA& c)
{
    glColor4ub(c.r, c.g, c.b, c.a);
}

void Vertex(const TVec3<float>& p)
{
    glVertex3f(p.x, p.y, p.z);
}

// Normalised, a zero vector staying zero.
TVec3<float> Unit(const TVec3<float>& v)
{
    return Normalized(v);
}

} // namespace

OverlayDraw::OverlayDraw()
{
    Matrix::Identity(drawTransform_);
}

RGBA OverlayDraw::Shade(const RGBA& colour, const TVec3<float>& n)
{
    // Runs from 0.30 facing away from the light to 1.0 facing it. A +z normal gives about 0.852,
    // turning a channel of 200 into 170; a -z normal gives about 0.448, turning it into 89. Alpha
    // passes through unshaded.
    const float shade = 0.65f + 0.35f * Dot(n, kLightDirection);
    auto channel = [shade](uchar value) {
        const float v = float(value) * shade;
        return static_cast<uchar>(v <= 0.0f ? 0 : (v >= 255.0f ? 255 : int(v)));
    };
    return RGBA{channel(colour.r), channel(colour.g), channel(colour.b), colour.a};
}

// Each pair of points is one separate segment, so the result suits GL_LINES and corners are
// repeated. The caller must provide room for all 24 points.
void OverlayDraw::BoxWirePoints(const TBBox<float>& box, TVec3<float> points[24])
{
    const float x0 = box.min.x, y0 = box.min.y, z0 = box.min.z;
    const float x1 = box.max.x, y1 = box.max.y, z1 = box.max.z;
    int i = 0;
    auto edge = [&](const TVec3<float>& a, const TVec3<float>& b) {
        points[i++] = a;
        points[i++] = b;
    };
    // Along x, then y, then z; each from its minimum end.
    edge({x0, y0, z0}, {x1, y0, z0});
    edge({x0, y1, z0}, {x1, y1, z0});
    edge({x0, y0, z1}, {x1, y0, z1});
    edge({x0, y1, z1}, {x1, y1, z1});
    edge({x0, y0, z0}, {x0, y1, z0});
    edge({x1, y0, z0}, {x1, y1, z0});
    edge({x0, y0, z1}, {x0, y1, z1});
    edge({x1, y0, z1}, {x1, y1, z1});
    edge({x0, y0, z0}, {x0, y0, z1});
    edge({x1, y0, z0}, {x1, y0, z1});
    edge({x0, y1, z0}, {x0, y1, z1});
    edge({x1, y1, z0}, {x1, y1, z1});
}

void OverlayDraw::Setup2D() const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ScreenOrtho();
}

void OverlayDraw::Setup3D() const
{
    const RenderCamera* camera = OverlayCamera();
    // Without a camera neither the matrices nor the blend state are touched, so after a 2D call
    // the screen matrices would still be loaded.
    if (!camera) {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera->Projection().m);
    Matrix modelView;
    // Model and view are folded into the single fixed-function modelview matrix. It is rebuilt on
    // each call, so a new transform or a moved camera takes effect with the next primitive.
    Matrix::Multiply(modelView, drawTransform_, camera->View());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
}

void OverlayDraw::DrawLine2D(const TVec2<float>& a, const TVec2<float>& b, const RGBA& colour, float width)
{
    Setup2D();
    BeginLines(width);
    Colour(colour);
    glBegin(GL_LINES);
    glVertex2f(a.x, a.y);
    glVertex2f(b.x, b.y);
    glEnd();
    EndLines();
}

// The rectangle holds two opposite corners as x0, y0, x1, y1, not a corner and a size.
void OverlayDraw::DrawRect2D(const float rect[4], const RGBA& colour, float width)
{
    const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    Setup2D();
    BeginLines(width);
    Colour(colour);
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glVertex2f(x0, y1);
    glVertex2f(x0, y0);
    glEnd();
    EndLines();
}

void OverlayDraw::FillRect2D(const float rect[4], const RGBA& colour)
{
    Setup2D();
    Colour(colour);
    glBegin(GL_QUADS);
    glVertex2f(rect[0], rect[1]);
    glVertex2f(rect[2], rect[1]);
    glVertex2f(rect[2], rect[3]);
    glVertex2f(rect[0], rect[3]);
    glEnd();
}

void OverlayDraw::SetTransform(const Matrix& model)
{
    // Affects later 3D calls only; 2D shapes ignore it. A caller that wants world coordinates
    // again must set the identity.
    drawTransform_ = model;
}

void OverlayDraw::ClearDepth()
{
    // Lets what follows draw over the scene already there, whose colours are kept. GL applies the
    // clear only where depth writes and the scissor allow it.
    glClear(GL_DEPTH_BUFFER_BIT);
}

// The count is of points, two per segment; GL drops an unpaired last point. Null points or a count
// of zero draw nothing, though the matrices and blend state are still set.
void OverlayDraw::DrawLines3D(const TVec3<float>* points, int count, const RGBA& colour, float width)
{
    Setup3D();
    BeginLines(width);
    Colour(colour);
    glBegin(GL_LINES);
    for (int i = 0; points && i < count; ++i) {
        Vertex(points[i]);
    }
    glEnd();
    EndLines();
}

void OverlayDraw::DrawLine3D(const TVec3<float>& a, const TVec3<float>& b, const RGBA& colour, float width)
{
    const TVec3<float> points[2] = {a, b};
    DrawLines3D(points, 2, colour, width);
}

void OverlayDraw::DrawBoxWire(const TBBox<float>& box, const RGBA& colour, float width)
{
    TVec3<float> points[24];
    BoxWirePoints(box, points);
    DrawLines3D(points, 24, colour, width);
}

void OverlayDraw::DrawSphereWire(const TVec3<float>& centre, const RGBA& colour, float radius, float width)
{
    // One step is 11.25 degrees: 16 steps lead from pole to pole and 32 go once round.
    const float s = kPi / 16.0f;
    auto point = [&](float theta, float phi) {
        return centre + radius * TVec3<float>{std::sin(theta) * std::cos(phi),
                                              std::sin(theta) * std::sin(phi), std::cos(theta)};
    };
    Setup3D();
    BeginLines(width);
    Colour(colour);
    // Rings 0 and 16 are left out because they would shrink to the poles; ring 8 is the equator.
    for (int i = 1; i <= 15; ++i) {
        glBegin(GL_LINE_LOOP);
        for (int j = 0; j < 32; ++j) {
            Vertex(point(float(i) * s, float(j) * s));
        }
        glEnd();
    }
    for (int j = 0; j < 32; ++j) {
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= 16; ++k) {
            Vertex(point(float(k) * s, float(j) * s));
        }
        glEnd();
    }
    EndLines();
}

void OverlayDraw::DrawDisc3D(const TVec3<float>& centre, const TVec3<float>& normal, const RGBA& line,
                             const RGBA& fill, float radius1, float radius2, float width)
{
    TVec3<float> u = normal;
    AnyPerpendicular(u);
    // The normal must have unit length: w is as long as the normal times u, so any other length
    // would stretch the rings into ellipses.
    const TVec3<float> w = Cross(normal, u);
    TVec3<float> ring1[64], ring2[64];
    for (int k = 0; k < 64; ++k) {
        const float a = float(k) * kPi / 32.0f;
        const TVec3<float> d = std::cos(a) * u + std::sin(a) * w;
        ring1[k] = centre + radius1 * d;
        ring2[k] = centre + radius2 * d;
    }
    Setup3D();
    // With equal radii the band has no area and both outlines coincide, so the fill and the second
    // outline are skipped.
    const bool band = radius1 != radius2;
    if (fill.a != 0 && band) {
        // The band has to show from both sides. Culling is switched on again afterwards, whatever
        // it was before.
        glDisable(GL_CULL_FACE);
        Colour(fill);
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k <= 64; ++k) {
            // At k = 64 the index wraps to 0, repeating the first pair to close the strip.
            Vertex(ring1[k % 64]);
            Vertex(ring2[k % 64]);
        }
        glEnd();
        glEnable(GL_CULL_FACE);
    }
    if (line.a != 0) {
        BeginLines(width);
        Colour(line);
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k <= 64; ++k) {
            Vertex(ring1[k % 64]);
        }
        glEnd();
        if (band) {
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k <= 64; ++k) {
                Vertex(ring2[k % 64]);
            }
            glEnd();
        }
        EndLines();
    }
}

void OverlayDraw::DrawQuad3D(const TVec3<float>& origin, const TVec3<float>& edgeU, const TVec3<float>& edgeV,
                             const RGBA& colour)
{
    Setup3D();
    glDisable(GL_CULL_FACE);
    Colour(colour);
    glBegin(GL_QUADS);
    Vertex(origin);
    Vertex(origin + edgeU);
    // The far corner comes third so that the vertices go round the outline; another order would
    // cross the edges.
    Vertex(origin + edgeU + edgeV);
    Vertex(origin + edgeV);
    glEnd();
    glEnable(GL_CULL_FACE);
}

void OverlayDraw::DrawBox(const TBBox<float>& box, const RGBA& colour)
{
    const TVec3<float> lo = box.min, hi = box.max;
    // Each index picks the low (0) or high (1) bound of its axis: 1, 0, 1 gives hi.x, lo.y, hi.z.
    auto corner = [&](int i, int j, int k) {
        return TVec3<float>{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z};
    };
    struct Face
    {
        int c[4][3];
        TVec3<float> normal;
    };
    // Clockwise seen from outside, in the order -x, +x, -y, +y, -z, +z.
    static const Face faces[6] = {
        {{{0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}}, {-1, 0, 0}},
        {{{1, 0, 1}, {1, 1, 1}, {1, 1, 0}, {1, 0, 0}}, {1, 0, 0}},
        {{{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}}, {0, -1, 0}},
        {{{1, 1, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 0}},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, -1}},
        {{{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}, {0, 0, 1}},
    };
    Setup3D();
    glBegin(GL_QUADS);
    for (const Face& face : faces) {
        // One colour per face gives flat shading. The normal is not turned by the model matrix, so
        // the light turns with the box.
        Colour(Shade(colour, face.normal));
        for (const auto& c : face.c) {
            Vertex(corner(c[0], c[1], c[2]));
        }
    }
    glEnd();
}

void OverlayDraw::DrawSphere(const TVec3<float>& centre, const RGBA& colour, float radius)
{
    // a * a + b * b is 1, so each corner is a unit vector and serves as both position and normal.
    const float a = 0.618034f, b = 0.786151f;
    static const int faces[20][3] = {{1, 4, 6},  {0, 6, 4},  {0, 2, 10}, {0, 8, 2},   {1, 3, 9},
                                     {1, 11, 3}, {2, 5, 7},  {3, 7, 5},  {6, 10, 11}, {7, 11, 10},
                                     {4, 9, 8},  {5, 8, 9},  {0, 10, 6}, {0, 4, 8},   {1, 6, 11},
                                     {1, 9, 4},  {3, 11, 7}, {3, 5, 9},  {2, 7, 10},  {2, 8, 5}};
    const TVec3<float> v[12] = {{0, a, b},  {0, a, -b},  {0, -a, b}, {0, -a, -b}, {a, b, 0},  {a, -b, 0},
                                {-a, b, 0}, {-a, -b, 0}, {b, 0, a},  {b, 0, -a},  {-b, 0, a}, {-b, 0, -a}};
    auto shaded = [&](const TVec3<float>& n) {
        Colour(Shade(colour, n));
        Vertex(centre + radius * n);
    };
    Setup3D();
    glBegin(GL_TRIANGLES);
    for (const auto& f : faces) {
        const TVec3<float>& p = v[f[0]];
        const TVec3<float>& q = v[f[1]];
        const TVec3<float>& r = v[f[2]];
        // Scaling the midpoints back to unit length rounds the shape, as 20 faces become 80.
        // Neighbouring faces compute the same midpoint for a shared edge, so no gaps open.
        const TVec3<float> pq = Unit((p + q) * 0.5f);
        const TVec3<float> qr = Unit((q + r) * 0.5f);
        const TVec3<float> rp = Unit((r + p) * 0.5f);
        // Three corner triangles and the middle one, all keeping the winding of the parent face.
        const TVec3<float> triangles[4][3] = {{p, pq, rp}, {q, qr, pq}, {r, rp, qr}, {pq, qr, rp}};
        for (const auto& t : triangles) {
            shaded(t[0]);
            shaded(t[1]);
            shaded(t[2]);
        }
    }
    glEnd();
}

void OverlayDraw::DrawCone(const TVec3<float>& base, const TVec3<float>& tip, const RGBA& colour,
                           float radius)
{
    TVec3<float> axis = tip - base;
    const float h = Length(axis);
    if (h != 0.0f) {
        axis /= h;
    }
    TVec3<float> u = axis;
    AnyPerpendicular(u);
    const TVec3<float> w = Cross(axis, u);
    const float slant = std::sqrt(radius * radius + h * h);
    // These weights tilt the side normal to stand square to the slope. With radius 3 and height 4
    // the slant is 5, giving 0.8 outward and 0.6 along the axis.
    const float kh = slant > 0.0f ? h / slant : 0.0f;
    const float kr = slant > 0.0f ? radius / slant : 0.0f;
    const RGBA baseColour = Shade(colour, -axis);
    Setup3D();
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 32; ++i) {
        const float t0 = float(i) * kPi / 16.0f;
        const float t1 = float(i + 1) * kPi / 16.0f;
        const TVec3<float> d0 = std::cos(t0) * u + std::sin(t0) * w;
        const TVec3<float> d1 = std::cos(t1) * u + std::sin(t1) * w;
        const TVec3<float> r0 = base + radius * d0;
        const TVec3<float> r1 = base + radius * d1;
        const TVec3<float> n0 = d0 * kh + axis * kr;
        const TVec3<float> n1 = d1 * kh + axis * kr;
        Colour(baseColour);
        Vertex(base);
        Vertex(r0);
        Vertex(r1);
        // The tip has no single normal, so each slice uses the mean of its two edge normals there.
        Colour(Shade(colour, Unit(n0 + n1)));
        Vertex(tip);
        Colour(Shade(colour, n1));
        // The rim runs backwards here compared with the base triangle, so that both have the same
        // winding seen from outside.
        Vertex(r1);
        Colour(Shade(colour, n0));
        Vertex(r0);
    }
    glEnd();
}

} // namespace vistagl
