// The curve editor's own undo history: every change to the profile while the editor is open.
// The commands keep what they need both ways and let the controller do the work; they point at
// items without owning them, except that an added point dies with its command.
#pragma once

#include "../bezier_segment.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVector>

class GraphicsItemControl;
class GraphicsPathItem;
class GraphicsRectItem;

class UndoStack : public QUndoStack
{
    Q_OBJECT

public:
    using QUndoStack::QUndoStack;
};

// Corner or smooth at a point: its type and both adjacent segments' geometry.
class BezierCurveCmd : public QUndoCommand
{
public:
    BezierCurveCmd(GraphicsItemControl* control, GraphicsRectItem* point, int oldType, int newType,
                   GraphicsPathItem* prev, const BezierSegment& oldPrev, const BezierSegment& newPrev,
                   GraphicsPathItem* next, const BezierSegment& oldNext, const BezierSegment& newNext);
    void undo() override;
    void redo() override;

private:
    GraphicsItemControl* control;
    GraphicsRectItem* point;
    int oldType;
    int newType;
    GraphicsPathItem* prev;
    GraphicsPathItem* next;
    BezierSegment oldPrev;
    BezierSegment newPrev;
    BezierSegment oldNext;
    BezierSegment newNext;
};

// A whole new profile (a preset or a file): the old items are taken out and kept for undo.
// The lists are guarded: a removed point that an added point's command took with it (the undo
// stack drops that command only after this one's first redo) is left out instead of dangling.
class ReplaceCurvesCmd : public QUndoCommand
{
public:
    using Points = QVector<QPointer<GraphicsRectItem>>;

    ReplaceCurvesCmd(GraphicsItemControl* control, const QVector<GraphicsRectItem*>& newPoints,
                     const QVector<GraphicsRectItem*>& newRemoved);
    void undo() override;
    void redo() override;

private:
    void Swap(Points& takenPoints, Points& takenRemoved, const Points& points, const Points& removed);

    GraphicsItemControl* control;
    Points newPoints;
    Points newRemoved;
    Points oldPoints;
    Points oldRemoved;
};

// A point inserted by splitting a segment. Dropping the command deletes the point's items.
class AddPointCmd : public QUndoCommand
{
public:
    AddPointCmd(GraphicsItemControl* control, GraphicsPathItem* split, GraphicsRectItem* newPoint,
                const BezierSegment& oldGeometry, const BezierSegment& first, const BezierSegment& second);
    ~AddPointCmd() override;
    void undo() override;
    void redo() override;

private:
    GraphicsItemControl* control;
    GraphicsRectItem* newPoint;
    GraphicsRectItem* endPoint;
    GraphicsPathItem* split;
    BezierSegment oldGeometry;
    BezierSegment first;
    BezierSegment second;
};

// An end point removed with the one segment attached to it.
class DelHalfPathPointCmd : public QUndoCommand
{
public:
    DelHalfPathPointCmd(GraphicsItemControl* control, GraphicsRectItem* point);
    void undo() override;
    void redo() override;

private:
    GraphicsItemControl* control;
    GraphicsRectItem* point;
    GraphicsRectItem* nextEnd;
    GraphicsRectItem* prevEnd;
};

// An inner point removed by merging its two segments.
class DelPointCmd : public QUndoCommand
{
public:
    DelPointCmd(GraphicsItemControl* control, GraphicsRectItem* point, const BezierSegment& prevGeometry,
                const BezierSegment& nextGeometry, const BezierSegment& merged);
    void undo() override;
    void redo() override;

private:
    GraphicsItemControl* control;
    GraphicsRectItem* point;
    GraphicsRectItem* endPoint;
    GraphicsPathItem* prevSegment;
    BezierSegment prevGeometry;
    BezierSegment nextGeometry;
    BezierSegment merged;
};

// A point or handle moved: its position and the centre that drives the segments.
class RectCmd : public QUndoCommand
{
public:
    RectCmd(GraphicsRectItem* item, const QPointF& newPosition, const QPointF& oldPosition,
            const QPointF& newCentre, const QPointF& oldCentre, GraphicsItemControl* control);
    void undo() override;
    void redo() override;

private:
    GraphicsRectItem* item;
    QPointF newPosition;
    QPointF oldPosition;
    QPointF newCentre;
    QPointF oldCentre;
    GraphicsItemControl* control;
};

class DoubleSidedPathCmd : public QUndoCommand
{
public:
    DoubleSidedPathCmd(GraphicsItemControl* control, GraphicsPathItem* segment, bool oldFlag, bool newFlag);
    void undo() override;
    void redo() override;

private:
    GraphicsItemControl* control;
    GraphicsPathItem* segment;
    bool oldFlag;
    bool newFlag;
};

class PathMaterialCmd : public QUndoCommand
{
public:
    PathMaterialCmd(GraphicsItemControl* control, GraphicsPathItem* segment, const QString& newName,
                    const QString& oldName);
    void undo() override;
    void redo() override;

private:
    GraphicsItemControl* control;
    GraphicsPathItem* segment;
    QString newName;
    QString oldName;
};
