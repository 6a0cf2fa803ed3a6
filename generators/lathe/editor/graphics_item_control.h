// The editing rules of the curve editor: tool modes, selection and handle display, dragging,
// moving a point by numbers, joints, names and flags of segments, replacing the whole profile,
// inserting and deleting points, and keeping items at one size on screen while zooming. Every
// change goes through a command on the canvas's undo stack, which calls back the apply
// operations here.
#pragma once

#include "../bezier_segment.h"
#include "../lathe_curve.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <vector>

class EditorGrid;
class GraphicsPathItem;
class GraphicsRectItem;
class QGraphicsItem;

class GraphicsItemControl : public QObject
{
    Q_OBJECT

public:
    explicit GraphicsItemControl(EditorGrid* grid);

    bool isAddMode() const { return addMode_; }
    bool isDeleteMode() const { return deleteMode_; }

    // Millimetres of the profile (x = 0 on the axis, y upwards) and scene units.
    QPointF toScene(const QPointF& mm) const;
    QPointF toMillimetres(const QPointF& scene) const;

    void setPointPos(const QPointF& mm);
    void setPointSmooth(bool smooth);
    void setPathMaterial(const QString& name);
    void setDoubleSided(bool on);
    void replaceCurves(const std::vector<sCurve>& curves, bool undoable);

    // The first live point without a segment ending at it, or null.
    GraphicsRectItem* startPoint() const;
    // Every segment of the profile: each run of the chain from its start, runs in list order.
    std::vector<GraphicsPathItem*> chainSegments() const;
    bool hitTest(const QGraphicsItem* item, const QPointF& pos, QPointF& nearest) const;
    bool hoverTest(const QGraphicsItem* item, const QPointF& pos, QPointF& nearest) const;
    GraphicsPathItem* pathAt(const QPointF& pos) const;
    GraphicsRectItem* pointAt(const QPointF& pos) const;

    void scalePoints(double factor);
    void scalePoint(GraphicsRectItem* point, double factor);
    static QRectF scaledRect(double factor, const QRectF& rect);

    // Apply operations of the commands.
    void applyPointMove(GraphicsRectItem* item, const QPointF& pos, const QPointF& centre);
    void applyJoint(GraphicsRectItem* point, int type, GraphicsPathItem* prev,
                    const BezierSegment& prevGeometry, GraphicsPathItem* next,
                    const BezierSegment& nextGeometry);
    void applyPathMaterial(GraphicsPathItem* segment, const QString& name);
    void applyDoubleSided(GraphicsPathItem* segment, bool on);
    void installPoints(const QVector<GraphicsRectItem*>& points, const QVector<GraphicsRectItem*>& removed);
    void takePoints(QVector<GraphicsRectItem*>& points, QVector<GraphicsRectItem*>& removed);

    GraphicsRectItem* selectedPoint() const;
    GraphicsPathItem* adjacentPath(GraphicsRectItem* item, bool next) const;
    void selectOnly(QGraphicsItem* item);
    void selectPath(QGraphicsItem* item);
    void showSelectedPointCurves();
    void updatePointTypes();

    // Points added and deleted.
    void clickAt(const QPointF& pos);
    bool deleteSelectedPoint();
    void removeInnerPoint(GraphicsRectItem* point, const BezierSegment& merged);
    void restoreInnerPoint(GraphicsRectItem* point, GraphicsRectItem* end, GraphicsPathItem* prev,
                           const BezierSegment& prevGeometry, const BezierSegment& nextGeometry);
    void removeEndPoint(GraphicsRectItem* point);
    void restoreEndPoint(GraphicsRectItem* point, GraphicsRectItem* prevEnd, GraphicsRectItem* nextEnd);
    void retirePoint(GraphicsRectItem* point);
    void revivePoint(GraphicsRectItem* point);
    // Deletes an added point with its segment, for good. Does nothing once the canvas is being
    // torn down: the canvas frees every item itself then, and the added points' segments may be
    // shared by the chain in ways no single command can tell.
    void removePoint(GraphicsRectItem* point);
    void beginTeardown() { tearingDown = true; }

signals:
    void posSelPoint(const QPointF& mm);
    void selPath(bool selected, const QString& name, bool doubleSided);
    void selMode(bool on);
    void addMode(bool on);
    void delMode(bool on);
    void replaceMaterials();

public slots:
    void onSelectMode(bool on);
    void onAddMode(bool on);
    void onDeleteMode(bool on);
    void onCurvePos(const QPointF& pos);
    void onShowCurves();
    void onHideCurves();
    void onAddPoint(const QPointF& pos);
    void onDeletePoint(GraphicsRectItem* point);
    void onPathSelected(bool selected);

private:
    void hideOtherHandles(GraphicsPathItem* next, GraphicsPathItem* prev);
    void emitMode();
    // The point's rectangle placed in the scene.
    static QRectF sceneRect(const GraphicsRectItem* point);
    // A point and its handles at the size of the current zoom.
    void fitToZoom(GraphicsRectItem* point);

    EditorGrid* grid;
    bool deleteMode_ = false;
    bool addMode_ = false;
    bool tearingDown = false;
};
