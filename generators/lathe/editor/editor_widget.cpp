/*
 * Lays out a corner piece, two rulers and the grid view in two rows and two columns, and ties them
 * together. Ticks go from the grid view to the rulers, while reports from the view and its
 * controller are passed on as this widget's own signals. The slots and setters hold no editing
 * state: zoom requests go to the view, the others to the controller.
 */
#include "editor_widget.h"

#include "editor_grid.h"
#include "graphics_item_control.h"
#include "ruler_widget.h"

#include <QGridLayout>
#include <QSizeGrip>

EditorWidget::EditorWidget(const std::vector<sCurve>& curves, QWidget* parent) : QFrame(parent)
{
    QGridLayout* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The view must exist before the controller is fetched from it, and the controller before its
    // signals are connected. The controller is a child of the view, so this widget only borrows
    // it.
    gridView = new EditorGrid(curves, this);
    // Antialiasing off; Qt 5's default pen is already non-cosmetic and its high-quality
    // antialiasing hint is gone, so only the pixmap hint remains.
    gridView->setRenderHints(QPainter::SmoothPixmapTransform);
    // Without saved painter state, whatever the view or its items draw has to restore the painter
    // itself, as EditorGrid::drawBackground does.
    gridView->setOptimizationFlags(QGraphicsView::DontSavePainterState |
                                   QGraphicsView::DontAdjustForAntialiasing);
    gridView->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    gridView->setFrameShape(QFrame::NoFrame);
    gridView->setDragMode(QGraphicsView::ScrollHandDrag);
    gridView->setCornerWidget(new QSizeGrip(this));
    control = gridView->control();

    hRuler = new RulerWidget(0, this);
    vRuler = new RulerWidget(1, this);
    hRuler->setEdges(false, false, false, true);
    vRuler->setEdges(false, false, true, false);

    layout->addWidget(new TopLeftWodget(this), 0, 0);
    layout->addWidget(hRuler, 0, 1);
    layout->addWidget(vRuler, 1, 0);
    layout->addWidget(gridView, 1, 1);

    connect(gridView, &EditorGrid::visibleHUnits, hRuler, &RulerWidget::onVisibleUnits);
    connect(gridView, &EditorGrid::visibleVUnits, vRuler, &RulerWidget::onVisibleUnits);
    connect(control, &GraphicsItemControl::selMode, this, &EditorWidget::selMode);
    connect(control, &GraphicsItemControl::addMode, this, &EditorWidget::addMode);
    connect(control, &GraphicsItemControl::delMode, this, &EditorWidget::delMode);
    connect(control, &GraphicsItemControl::posSelPoint, this, &EditorWidget::posSelPoint);
    connect(control, &GraphicsItemControl::selPath, this, &EditorWidget::selPath);
    connect(control, &GraphicsItemControl::replaceMaterials, this, &EditorWidget::replaceMaterials);
    connect(gridView, &EditorGrid::pathPointSelected, this, &EditorWidget::pathPointSelected);
    connect(gridView, &EditorGrid::zoom, this, &EditorWidget::zoom);
}

std::vector<sCurve> EditorWidget::curves() const
{
    return gridView->curves();
}

// If a handle is selected, the point it belongs to is moved; with no selection the call has no
// effect.
void EditorWidget::setPointPos(double x, double y)
{
    control->setPointPos(QPointF(x, y));
}

double EditorWidget::sceneWidth() const
{
    return gridView->sceneWidth();
}

double EditorWidget::sceneHeight() const
{
    return gridView->sceneHeight();
}

void EditorWidget::onIncreaseScale()
{
    gridView->zoomIn();
}

void EditorWidget::onDecreaseScale()
{
    gridView->zoomOut();
}

void EditorWidget::onSelMode()
{
    control->onSelectMode(true);
}

void EditorWidget::onDelMode()
{
    control->onDeleteMode(true);
}

void EditorWidget::onAddMode()
{
    control->onAddMode(true);
}

void EditorWidget::onDeletePoint()
{
    control->deleteSelectedPoint();
}

void EditorWidget::onMakeSimple()
{
    control->setPointSmooth(false);
}

void EditorWidget::onMakeSmooth()
{
    control->setPointSmooth(true);
}

// Changes the first selected segment whose name differs, so repeating the current name adds no
// undo step.
void EditorWidget::onPathMaterial(const QString& name)
{
    control->setPathMaterial(name);
}

// The curves are in units of 10 mm, the same as curves() returns, and the replacement is one undo
// step.
void EditorWidget::onReplaceCurves(const std::vector<sCurve>& curves)
{
    control->replaceCurves(curves, true);
}

void EditorWidget::onMakeDoubleSidedOn()
{
    control->setDoubleSided(true);
}

void EditorWidget::onMakeDoubleSidedOff()
{
    control->setDoubleSided(false);
}
