// One segment of the profile chain in the curve editor's scene, or its mirror twin drawn on the
// other side of the axis. A segment owns its two handle lines and knows its handle items and
// end-point items.
#pragma once

#include "../bezier_segment.h"

#include <QColor>
#include <QGraphicsPathItem>
#include <QObject>
#include <QPainterPath>
#include <QString>

class GraphicsItemControl;
class GraphicsRectItem;
class QGraphicsLineItem;

class GraphicsPathItem : public QObject, public QGraphicsPathItem
{
    Q_OBJECT

public:
    enum
    {
        Type = UserType + 101
    };

    // The path is a move-to followed by one cubic-to: its elements are the control points.
    GraphicsPathItem(const QPainterPath& path, const QPen& pen, bool mirror, GraphicsItemControl* control,
                     QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }

    bool isMirror() const { return mirror; }
    double mirrorAxis() const { return axis; }
    void setMirrorAxis(double x) { axis = x; }
    GraphicsRectItem* firstRect() const { return first; }
    void setFirstRect(GraphicsRectItem* point) { first = point; }
    GraphicsRectItem* lastRect() const { return last; }
    void setLastRect(GraphicsRectItem* point) { last = point; }
    GraphicsRectItem* firstCurveRect() const { return firstHandle; }
    GraphicsRectItem* lastCurveRect() const { return lastHandle; }
    void curveRects(GraphicsRectItem*& firstOut, GraphicsRectItem*& lastOut) const;
    QGraphicsLineItem* firstLine() const { return firstHandleLine; }
    QGraphicsLineItem* lastLine() const { return lastHandleLine; }
    QColor selectedColor() const { return selected; }
    void setSelectedColor(const QColor& color) { selected = color; }
    QColor normalColor() const { return normal; }
    void setNormalColor(const QColor& color) { normal = color; }
    // Changed in place by the controller; updatePath shows the change.
    BezierSegment& segment() { return geometry; }
    const BezierSegment& segment() const { return geometry; }
    QString name() const { return segmentName; }
    void setName(const QString& name) { segmentName = name; }
    bool isDoubleSided() const { return doubleSided; }
    void setDoubleSided(bool on) { doubleSided = on; }

    // Both stored hidden.
    void setLines(QGraphicsLineItem* firstLine, QGraphicsLineItem* lastLine);
    void setCurveRects(GraphicsRectItem* firstHandle, GraphicsRectItem* lastHandle);

    // Redraws the segment, its handle lines and places the handles on c1 and c2.
    void updatePath();
    // Redraws after a handle moved; the lines keep their ends on the end points.
    void updateCurves();
    void showFirstCurve(bool show);
    void showLastCurve(bool show);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void newPath(const QPainterPath& path);
    void firePathSelected(bool selected);

public slots:
    void onFirstPos(const QPointF& pos);
    void onLastPos(const QPointF& pos);
    void onFirstCurvePos(const QPointF& pos);
    void onLastCurvePos(const QPointF& pos);
    // The twin: the segment's path reflected about the mirror axis.
    void onFlipAndSetPath(const QPainterPath& path);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPainterPath SegmentPath() const;
    // Near the stroke (not inside the area of the open path) and not in add mode.
    bool TakesMouse(QGraphicsSceneMouseEvent* event) const;

    QGraphicsLineItem* firstHandleLine = nullptr;
    QGraphicsLineItem* lastHandleLine = nullptr;
    QColor selected;
    QColor normal;
    GraphicsRectItem* firstHandle = nullptr;
    GraphicsRectItem* lastHandle = nullptr;
    GraphicsRectItem* first = nullptr;
    GraphicsRectItem* last = nullptr;
    GraphicsItemControl* control;
    double axis = 0.0;
    bool mirror;
    BezierSegment geometry;
    QString segmentName;
    bool doubleSided = false;
};
