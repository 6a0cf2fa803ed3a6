// 3D views, overlay drawing and the events of a view.
#pragma once

#include <vorta/Common.h>

#include <QList>
#include <QPair>
#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>

class QMimeData;
class IScene;
class ILogger;
class IImage;
class IDisplayEvents;

// Implemented by the QGLWidget views, created by id.
class VORTA_EXPORT IDisplayDriver
{
public:
    virtual ~IDisplayDriver() = default;
    // Called once before the view is shown.
    virtual void Attach(IScene* scene, IDisplayEvents* events, ILogger* logger) = 0;
    // The centred frame of the camera aspect, one reference.
    virtual IImage* GrabImage() = 0;
};

class VORTA_EXPORT IDisplayDriversRegistry
{
public:
    virtual ~IDisplayDriversRegistry() = default;
    // The lowest order is the default view of new windows.
    virtual void RegisterDisplayDriver(const QString& id, const QString& title, int order) = 0;
    // (id, title) sorted by order.
    virtual QList<QPair<QString, QString>> Drivers() const = 0;
};

// Overlay primitives (answered by class name). 2D coordinates run from (0, 0) top-left to
// (1, 1) bottom-right; 3D coordinates are world coordinates under the SetTransform matrix.
class VORTA_EXPORT IDisplayDraw
{
public:
    virtual ~IDisplayDraw() = default;

    virtual void DrawLine2D(const TVec2<float>& a, const TVec2<float>& b, const RGBA& colour,
                            float width) = 0;
    // rect: x0, y0, x1, y1.
    virtual void DrawRect2D(const float rect[4], const RGBA& colour, float width) = 0;
    virtual void FillRect2D(const float rect[4], const RGBA& colour) = 0;
    virtual void SetTransform(const Matrix& model) = 0;
    virtual void ClearDepth() = 0;
    // Segments from pairs of points.
    virtual void DrawLines3D(const TVec3<float>* points, int count, const RGBA& colour, float width) = 0;
    virtual void DrawLine3D(const TVec3<float>& a, const TVec3<float>& b, const RGBA& colour,
                            float width) = 0;
    virtual void DrawBoxWire(const TBBox<float>& box, const RGBA& colour, float width) = 0;
    virtual void DrawSphereWire(const TVec3<float>& centre, const RGBA& colour, float radius,
                                float width) = 0;
    virtual void DrawDisc3D(const TVec3<float>& centre, const TVec3<float>& normal, const RGBA& line,
                            const RGBA& fill, float radius1, float radius2, float width) = 0;
    virtual void DrawQuad3D(const TVec3<float>& origin, const TVec3<float>& edgeU, const TVec3<float>& edgeV,
                            const RGBA& colour) = 0;
    virtual void DrawBox(const TBBox<float>& box, const RGBA& colour) = 0;
    virtual void DrawSphere(const TVec3<float>& centre, const RGBA& colour, float radius) = 0;
    virtual void DrawCone(const TVec3<float>& base, const TVec3<float>& tip, const RGBA& colour,
                          float radius) = 0;

    // Older spellings of the same primitives, forwarding.
    void DrawLine3D(const TVec3<float>* points, int count, const RGBA& colour, float width)
    {
        DrawLines3D(points, count, colour, width);
    }
    void DrawLine3DTransformed(const TVec3<float>& from, const TVec3<float>& to, const RGBA& colour,
                               float width)
    {
        DrawLine3D(from, to, colour, width);
    }
    void DrawPolyline3D(const TBBox<float>& box, const RGBA& colour, float width)
    {
        DrawBoxWire(box, colour, width);
    }
    void DrawCircle3D(const TVec3<float>& centre, const RGBA& colour, float radius, float width)
    {
        DrawSphereWire(centre, colour, radius, width);
    }
};

class IDisplayDriver;
class IDisplayEventsListener;

// The event hub of one view.
class VORTA_EXPORT IDisplayEvents
{
public:
    virtual ~IDisplayEvents() = default;
    // The view this hub serves, or null.
    virtual IDisplayDriver* GetDisplayDriver() = 0;
    virtual void AddEventsListener(IDisplayEventsListener* listener) = 0;
    virtual void RemoveEventsListener(IDisplayEventsListener* listener) = 0;
    // Asks the view for a new frame.
    virtual void Update() = 0;
    // Called by the view after each frame; every listener's OnDraw in increasing priority.
    virtual void DrawOverlays(IDisplayDraw* draw) = 0;
};

// Listeners are asked in increasing GetPriority order. Buttons are Qt's values.
class VORTA_EXPORT IDisplayEventsListener
{
public:
    virtual ~IDisplayEventsListener() = default;

    virtual int GetPriority() const = 0;
    virtual void OnResize(const QSize& size) { Q_UNUSED(size); }
    virtual bool OnClick(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
    {
        Q_UNUSED(button);
        Q_UNUSED(pos);
        Q_UNUSED(modifiers);
        return false;
    }
    virtual bool OnDoubleClick(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
    {
        Q_UNUSED(button);
        Q_UNUSED(pos);
        Q_UNUSED(modifiers);
        return false;
    }
    virtual void OnHover(const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
    {
        Q_UNUSED(pos);
        Q_UNUSED(modifiers);
    }
    // True takes the drag: that listener alone receives its moves and release.
    virtual bool OnMousePress(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
    {
        Q_UNUSED(button);
        Q_UNUSED(pos);
        Q_UNUSED(modifiers);
        return false;
    }
    virtual void OnMouseMove(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
    {
        Q_UNUSED(buttons);
        Q_UNUSED(pos);
        Q_UNUSED(modifiers);
    }
    virtual void OnMouseRelease(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
    {
        Q_UNUSED(button);
        Q_UNUSED(pos);
        Q_UNUSED(modifiers);
    }
    // delta in eighths of a degree (120 a notch).
    virtual bool OnWheel(int delta, const QPoint& pos, const Qt::KeyboardModifiers& modifiers)
    {
        Q_UNUSED(delta);
        Q_UNUSED(pos);
        Q_UNUSED(modifiers);
        return false;
    }
    virtual bool OnDragMove(const QMimeData* data)
    {
        Q_UNUSED(data);
        return false;
    }
    // Inactive listeners are skipped.
    virtual bool IsActive() const { return true; }
    virtual bool OnDrop(const QPoint& pos, const QMimeData* data)
    {
        Q_UNUSED(pos);
        Q_UNUSED(data);
        return false;
    }
    virtual void OnDraw(IDisplayDraw* draw) { Q_UNUSED(draw); }
};

Q_DECLARE_INTERFACE(IDisplayDriver, "com.quorvex.cartana.IDisplayDriver")
