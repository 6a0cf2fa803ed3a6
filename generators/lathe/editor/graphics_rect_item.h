// A small square of the curve editor that the user drags: an end point shared by the segments
// that meet there, or the handle of one segment's inner control point.
#pragma once

#include <QColor>
#include <QGraphicsRectItem>
#include <QObject>

class EditorGrid;
class GraphicsPathItem;

class GraphicsRectItem : public QObject, public QGraphicsRectItem
{
    Q_OBJECT

public:
    enum
    {
        Type = UserType + 102
    };

    // The rectangle in item coordinates, the item at (0, 0); point type 0 corner, 1 smooth.
    GraphicsRectItem(qreal x, qreal y, qreal width, qreal height, const QColor& normal,
                     const QColor& selected, int pointType, EditorGrid* grid,
                     QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }

    int pointType() const { return type_; }
    void setPointType(int type) { type_ = type; }
    // The segment that starts here, the one that ends here, and for a handle its segment.
    GraphicsPathItem* nextPath() const { return next; }
    void setNextPath(GraphicsPathItem* path) { next = path; }
    GraphicsPathItem* prevPath() const { return prev; }
    void setPrevPath(GraphicsPathItem* path) { prev = path; }
    GraphicsPathItem* ownerPath() const { return owner; }
    void setOwnerPath(GraphicsPathItem* path) { owner = path; }

    // The rectangle's centre in the scene.
    QPointF sceneCenter() const;
    void notifyPos();
    void applyPos(const QPointF& pos, const QPointF& point);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void fireCurvePos(const QPointF& pos);
    void fireShowCurves();
    void fireHideCurves();

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // An end point reports its centre, a handle the mouse that drives it.
    QPointF Centre(QGraphicsSceneMouseEvent* event) const;

    QColor normal;
    QColor selected;
    QPointF pressPosition;
    QPointF pressCentre;
    EditorGrid* grid;
    GraphicsPathItem* next = nullptr;
    GraphicsPathItem* prev = nullptr;
    GraphicsPathItem* owner = nullptr;
    int type_;
};
