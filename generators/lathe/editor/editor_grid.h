// The graphics view on which the curve editor shows and edits the profile, on a millimetre grid
// from -1000 to +1000 mm around the axis. It owns the scene, the editor's undo stack, the
// controller and the lists of point items; it converts between millimetres and the scene, builds
// the items of a profile and reads the profile back, zooms, and routes clicks and keys.
#pragma once

#include "../lathe_curve.h"
#include "editor_commands.h"
#include "ruler_widget.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QList>
#include <QPen>
#include <QPointer>
#include <QVector>
#include <vector>

class GraphicsItemControl;
class GraphicsPathItem;
class GraphicsRectItem;

class EditorGrid : public QGraphicsView
{
    Q_OBJECT

public:
    EditorGrid(const std::vector<sCurve>& curves, QWidget* parent = nullptr);
    ~EditorGrid() override;

    GraphicsItemControl* control() const { return controller; }
    QVector<GraphicsRectItem*>& points() { return livePoints; }
    void setPoints(const QVector<GraphicsRectItem*>& points) { livePoints = points; }
    QVector<GraphicsRectItem*>& removedPoints() { return removed; }
    void setRemovedPoints(const QVector<GraphicsRectItem*>& points) { removed = points; }
    UndoStack& undoStack() { return stack; }
    double pixelSize() const { return pixel; }
    double dpiX() const { return physicalX; }
    double dpiY() const { return physicalY; }
    double sceneWidth() const { return width; }
    double sceneHeight() const { return height; }
    QGraphicsScene* editorScene() const { return graphicsScene; }
    QGraphicsRectItem& marker() { return addMarker; }

    // The profile read back from the items, in units of 10 mm.
    std::vector<sCurve> curves() const;
    // Point items, with their segments, for curves in millimetres; nothing enters the scene.
    QVector<GraphicsRectItem*> buildItems(const std::vector<sCurve>& curvesMm);
    // A new segment with its twin and start point, in the scene; the caller links its end.
    GraphicsPathItem* addSegment(const QPointF& c0, const QPointF& c1, const QPointF& c2, const QPointF& c3);

    void zoomIn();
    void zoomOut();
    void zoomBy(double factor);
    // The ruler ticks are rebuilt and sent at the next background paint.
    void invalidateUnits();
    void emitUnits();
    // Grid step for the current zoom, in millimetres and in scene pixels.
    double gridStepMm() const;
    double gridStepPixelsX() const;
    double gridStepPixelsY() const;

    const QColor outerColor{7, 64, 131};
    const QColor areaColor{9, 76, 157};
    const QColor normalColor{255, 255, 255};
    const QColor selectedColor{255, 121, 0};
    QPen majorLinePen;
    QPen minorLinePen;
    QPen axisPen;
    QPen segmentPen;
    QPen twinPen;

signals:
    void visibleHUnits(const QVector<CoordUnit>& ticks);
    void visibleVUnits(const QVector<CoordUnit>& ticks);
    void pathPointSelected(bool pointSelected, bool smooth);
    void zoom(qreal percent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    GraphicsPathItem* makePathItem(const QPointF& c0, const QPointF& c1, const QPointF& c2, const QPointF& c3,
                                   bool twin);
    void decoratePathItem(GraphicsPathItem* item);
    GraphicsRectItem* makePointItem(double x, double y, double size);
    void addTwin(GraphicsPathItem* segment);
    sCurve curveFromPath(const GraphicsPathItem* segment) const;
    void showArrowCursor();
    // Drops the arrow this view set, unless the cursor is the open hand of a pan.
    void releaseArrowCursor();

    void drawVerticalLines(QPainter* painter, double step, double sceneRectWidth, double dpi, double range);
    void drawHorizontalLines(QPainter* painter, double step, double sceneRectHeight, double dpi,
                             double range);
    void drawGridLine(QPainter* painter, int k, const QLineF& line, double value);
    void addUnit(const QLineF& line, bool major, double value);
    void addXEdgeUnit(const CoordUnit& tick, double delta, double dpi);
    void addYEdgeUnit(const CoordUnit& tick, double delta, double dpi);

    QGraphicsScene* graphicsScene = nullptr;
    double width = 0;
    double height = 0;
    double pixel = 1.0;
    const double wheelDeltaUnit = double(1.0f / 120.0f);
    const double wheelZoomStep = double(0.05f);
    const double buttonZoomStep = double(0.1f);
    int physicalX = 0;
    int physicalY = 0;
    bool unitsDirty = true;
    bool clickWithoutDrag = true;
    QVector<CoordUnit> verticalRulerUnits;
    QVector<CoordUnit> horizontalRulerUnits;
    QVector<GraphicsRectItem*> livePoints;
    QVector<GraphicsRectItem*> removed;
    QGraphicsRectItem addMarker;
    UndoStack stack;
    GraphicsItemControl* controller = nullptr;
    // Every top-level item made for a profile, so that items kept only by commands are freed.
    QList<QPointer<QObject>> madeItems;
    bool arrowCursorSet = false;
};
